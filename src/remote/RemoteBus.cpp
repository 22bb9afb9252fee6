/*
 * Builds the bus in one of three forms: libftdi, a single tty device offered under the box's
 * description, or a simulation whose SimFtdiApi lists one device under simulatedSerial, backed by
 * the simulated box.
 */
#include "remote/RemoteBus.h"

#include "app/ProgramFolder.h"
#include "link/LibFtdiApi.h"
#include "sim/SimMemoryFile.h"
#include "link/TtyFtdiApi.h"
#include "remote/BlackBoxPort.h"
#include "sim/SimBlackBox.h"
#include "sim/SimFtdiApi.h"
#include "sim/SimRemoteCommunicator.h"

RemoteBus::RemoteBus() : api_(std::make_unique<LibFtdiApi>()) {}

RemoteBus::RemoteBus(const QString &devicePath)
    : api_(std::make_unique<TtyFtdiApi>(devicePath, BlackBoxPort::Description))
{
}

// Members are initialized in declaration order, so communicator_ exists before box_ is given a
// reference to it, and memory_ exists before the body loads into it.
RemoteBus::RemoteBus(Clock &clock, SimKind model)
    : communicator_(std::make_unique<SimRemoteCommunicator>(model)),
      box_(std::make_unique<SimBlackBox>(clock, *communicator_)),
      memory_(std::make_unique<SimMemoryFile>(ProgramFolder::path()
                                              + QStringLiteral("Simulator-Remote-%1.bin").arg(simKindName(model))))
{
    // The communicator's current memory is passed to load, and whatever load returns replaces it.
    communicator_->memory = memory_->load(communicator_->memory);
    auto bus = std::make_unique<SimFtdiApi>(clock);
    bus->devices = {{simulatedSerial, BlackBoxPort::Description, box_.get()}};
    simBus_ = bus.get();
    api_ = std::move(bus);
}

SimBlackBox *RemoteBus::blackBox() const
{
    if (simBus_)
        simBus_->settle();
    return box_.get();
}

RemoteBus::~RemoteBus() = default;

bool RemoteBus::keepSimMemory(QString *error)
{
    // Returns true at once on a real bus; otherwise the result comes from the store.
    return !communicator_ || memory_->store(communicator_->memory, error);
}

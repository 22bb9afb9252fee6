// Reads and writes of the parameter blocks over the local cable.

#include "RandomValues.h"
#include "Soak.h"
#include "UsbRig.h"

#include "params/Catalogue.h"
#include "protocol/DeviceBlock.h"

namespace {

constexpr Nanos exchangeLimit = std::chrono::minutes(5);

CommunicatorModel modelOf(SimKind kind)
{
    switch (kind) {
    case SimKind::TkvC: return CommunicatorModel::TkvC;
    case SimKind::TkvC3: return CommunicatorModel::TkvC3;
    default: return CommunicatorModel::TkvC2;
    }
}

QString deviceTypeOf(SimKind kind)
{
    switch (kind) {
    case SimKind::Option: return QStringLiteral("Option");
    case SimKind::Switch: return QStringLiteral("Switch");
    default: return QStringLiteral("Alarm");
    }
}

qint64 struckSince(const SimFaultPlan &plan, const SimFaultPlan::Counts &before)
{
    return plan.counts().struck() - before.struck();
}

qsizetype firstDifference(const QByteArray &a, const QByteArray &b)
{
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return i;
}

int differingBytes(const QByteArray &a, const QByteArray &b)
{
    int count = int(std::abs(a.size() - b.size()));
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
        count += a[i] != b[i];
    return count;
}

QString countsText(const SimFaultPlan::Counts &now, const SimFaultPlan::Counts &before)
{
    return QStringLiteral("%1 lost, %2 changed, %3 late")
        .arg(now.losses - before.losses)
        .arg(now.corruptions - before.corruptions)
        .arg(now.delays - before.delays);
}

// What struck the rig's lines since the counts were taken, for the notes.
QString faultsText(LocalRig &rig, const SimFaultPlan::Counts &toDevice, const SimFaultPlan::Counts &fromDevice)
{
    const SimFaults &faults = rig.device().faults;
    return QStringLiteral(" (to the device %1; from it %2)")
        .arg(countsText(faults.toDevice.counts(), toDevice), countsText(faults.fromDevice.counts(), fromDevice));
}

// Empty when the device heard exactly the bytes of the exchange since the mark, the
// program handed the cable no others and the chip lost none; else what went wrong.
QString undelivered(LocalRig &rig, const DeliveryMark &since, const QByteArray &wanted)
{
    const QByteArray sent = rig.sent().mid(since.sent);
    if (sent != wanted)
        return QStringLiteral("the program sent %1 bytes for the %2 of the exchange")
            .arg(sent.size())
            .arg(wanted.size());
    return deliveryProblem(rig.device().received.mid(since.heard), wanted, rig.bytesLost() - since.lost);
}

DeliveryMark markOf(LocalRig &rig)
{
    return {rig.sent().size(), rig.device().received.size(), rig.bytesLost()};
}

bool runToIdle(LocalRig &rig)
{
    return rig.clock.runUntil([&rig] { return rig.exchange.isIdle() && !rig.exchange.isActive(); }, exchangeLimit);
}

const SimKind localKinds[] = {SimKind::TkvC, SimKind::TkvC2, SimKind::TkvC3, SimKind::Option, SimKind::Switch};

}  // namespace

LocalRig::LocalRig(SimKind kind, bool usb, quint64 seed, const SoakOptions &options)
    : kind(kind), model(modelOf(kind)), deviceType(deviceTypeOf(kind)), link(makeLink(usb)),
      exchange(link, clock, messages, texts, nullptr, view, *this)
{
    SimDevice &simulated = device();
    simulated.faults.toDevice = SimFaultPlan(seed * 2 + 1, {});
    simulated.faults.fromDevice = SimFaultPlan(seed * 2 + 2, {});
    if (!options.receiveTimeout)
        simulated.receiveTimeout = Nanos(0);
    link.open();
    exchange.setLinkReady(true);
    applyDefaults(set, status, model);
}

LinkPort &LocalRig::makeLink(bool usb)
{
    if (usb) {
        cable = std::make_unique<SimServiceCable>(clock, kind);
        bus = std::make_unique<KeptFtdiApi>(cable->bus());
        usbCable = std::make_unique<UsbCable>(*bus, clock);
        return *usbCable;
    }
    rawDevice = std::make_unique<SimDevice>(kind);
    rawLink = std::make_unique<SimLink>(clock, *rawDevice, false);
    return *rawLink;
}

void LocalRig::blockRead(const QString &type, const QByteArray &block)
{
    ++blocksRead;
    lastBlock = block;
    lastDecode = decodeParameterBlock(type, block, model, set, status);
}

QByteArray LocalRig::blockToWrite(const QString &type)
{
    return encodeParameterBlock(type, set, status, model);
}

LocalRig &Soak::localRig()
{
    if (localRigs_.empty()) {
        quint64 seed = options_.seed * 1000;
        for (const bool usb : {true, false})
            for (const SimKind kind : localKinds)
                localRigs_.push_back(std::make_unique<LocalRig>(kind, usb, ++seed, options_));
    }
    return *localRigs_[size_t(random_.below(int(localRigs_.size())))];
}

void Soak::setLocalFaults(LocalRig &rig)
{
    const FaultStrength strength = randomStrength(random_);
    SimFaults &faults = rig.device().faults;
    faults.toDevice.setChances(randomChances(random_, strength));
    faults.fromDevice.setChances(randomChances(random_, strength));
    // Now and then the USB-LNK cable was released, as the end of an identification
    // leaves it, and the transfer reopens it (which resets the chip).
    if (rig.isUsb() && random_.chance(30))
        rig.link.close();
}

// A read must hand over exactly what the device holds; a failed one changes nothing.
// One that says success must have reached the device whole: "R", "P" and nothing else.
void Soak::localRead(LocalRig &rig)
{
    const Operation operation = rig.isUsb() ? Operation::LocalReadUsb : Operation::LocalReadCom;
    setLocalFaults(rig);
    const ParameterSet before = rig.set;
    const ParameterStatus statusBefore = rig.status;
    SimDevice &device = rig.device();
    const QByteArray memory = device.memory();
    const SimFaultPlan::Counts toDevice = device.faults.toDevice.counts();
    const SimFaultPlan::Counts fromDevice = device.faults.fromDevice.counts();
    const bool lateAtStart = device.unpromptedReplyDelay().has_value();
    const DeliveryMark mark = markOf(rig);
    rig.blocksRead = 0;
    rig.messages.messages.clear();

    rig.exchange.readParameters(rig.deviceType);
    const bool ended = runToIdle(rig);
    const SimFaults &faults = rig.device().faults;
    const qint64 struck = struckSince(faults.toDevice, toDevice) + struckSince(faults.fromDevice, fromDevice);
    const QString &where = rig.deviceType;
    if (!ended) {
        record(operation, Outcome::CutOff, struck, where + QStringLiteral(": the exchange never ended"));
        return;
    }
    if (rig.exchange.lastResult() != ExchangeResult::Completed) {
        if (rig.blocksRead > 0 || rig.set != before || rig.status != statusBefore)
            halfApplied(operation, where + QStringLiteral(": a failed read changed the values"));
        record(operation, rig.messages.messages.isEmpty() ? Outcome::Unreported : Outcome::Reported, struck,
               where + QStringLiteral(": failed without a message"));
        return;
    }
    if (rig.blocksRead != 1) {
        record(operation, Outcome::Unreported, struck,
               where + QStringLiteral(": completed with %1 blocks").arg(rig.blocksRead));
        return;
    }
    if (const QString problem = undelivered(rig, mark, QByteArrayLiteral("RP")); !problem.isEmpty()) {
        record(operation, Outcome::Unreported, struck,
               where + QStringLiteral(": completed, but ") + problem + faultsText(rig, toDevice, fromDevice));
        return;
    }
    if (!rig.lastDecode.ok()) {
        // The block came whole but is no sound image: the decoder says so.
        record(operation, Outcome::Reported, struck);
        return;
    }
    if (rig.lastBlock == memory) {
        record(operation, Outcome::Succeeded, struck);
        return;
    }
    // The cable carries no check and no framing: a block of the right length is all
    // the exchange can see, whatever was changed, lost or late on the way to it (a
    // changed request brings another answer, an identification for a read).
    const int differing = differingBytes(rig.lastBlock, memory);
    if (struck > 0 || lateAtStart)
        record(operation, Outcome::Unchecked, struck);
    else
        record(operation, Outcome::Unreported, struck,
               where + QStringLiteral(": %1 bytes differ from the device's, with no fault on the cable; got %2, "
                                      "the device holds %3")
                           .arg(differing)
                           .arg(QString::fromLatin1(rig.lastBlock.left(16).toHex()),
                                QString::fromLatin1(memory.left(16).toHex()))
                   + faultsText(rig, toDevice, fromDevice));
}

// A write must leave the device holding the block, and must have reached it whole:
// "W", "P" and the block's bytes, nothing else. A failed one leaves the device with
// the block's first bytes and its own after them (it stores each byte as it takes
// it), and neither changes the program's values.
void Soak::localWrite(LocalRig &rig)
{
    const Operation operation = rig.isUsb() ? Operation::LocalWriteUsb : Operation::LocalWriteCom;
    changeSomeValues(random_, rig.set, rig.model);
    setLocalFaults(rig);
    const ParameterSet intendedSet = rig.set;
    const ParameterStatus intendedStatus = rig.status;
    const QByteArray intended = encodeParameterBlock(rig.deviceType, rig.set, rig.status, rig.model);
    SimDevice &device = rig.device();
    const QByteArray memory = device.memory();
    const int length = device.writeLength();
    const SimFaultPlan::Counts toDevice = device.faults.toDevice.counts();
    const SimFaultPlan::Counts fromDevice = device.faults.fromDevice.counts();
    const DeliveryMark mark = markOf(rig);
    rig.messages.messages.clear();

    rig.exchange.writeParameters(rig.deviceType);
    const bool ended = runToIdle(rig);
    const SimFaults &faults = rig.device().faults;
    const qint64 struck = struckSince(faults.toDevice, toDevice) + struckSince(faults.fromDevice, fromDevice);
    const qint64 changedOnTheWay = faults.toDevice.counts().corruptions - toDevice.corruptions;
    const QString &where = rig.deviceType;
    if (rig.set != intendedSet || rig.status != intendedStatus)
        halfApplied(operation, where + QStringLiteral(": a write changed the program's values"));
    if (!ended) {
        record(operation, Outcome::CutOff, struck, where + QStringLiteral(": the exchange never ended"));
        return;
    }
    const QByteArray after = rig.device().memory();
    const QByteArray wanted = intended.left(length) + memory.mid(length);
    if (rig.exchange.lastResult() == ExchangeResult::Completed) {
        if (const QString problem = undelivered(rig, mark, QByteArrayLiteral("WP") + intended.left(length));
            !problem.isEmpty()) {
            record(operation, Outcome::Unreported, struck,
                   where + QStringLiteral(": completed, but ") + problem + faultsText(rig, toDevice, fromDevice));
        } else if (after == wanted) {
            record(operation, Outcome::Succeeded, struck);
        } else {
            const int differing = differingBytes(after, wanted);
            if (differing <= changedOnTheWay)
                record(operation, Outcome::Unchecked, struck);
            else
                record(operation, Outcome::Unreported, struck,
                       where + QStringLiteral(": %1 bytes differ from the block, the first at %2")
                                   .arg(differing)
                                   .arg(firstDifference(after, wanted))
                           + faultsText(rig, toDevice, fromDevice));
        }
        return;
    }
    // Stored so far: the block's bytes up to the first that differs, the old ones after.
    qsizetype taken = 0;
    while (taken < length && after[taken] == intended[taken])
        ++taken;
    if (after.mid(taken) != memory.mid(taken) && changedOnTheWay == 0)
        halfApplied(operation,
                    where + QStringLiteral(": after %1 bytes of the block the device holds neither block").arg(taken));
    record(operation, rig.messages.messages.isEmpty() ? Outcome::Unreported : Outcome::Reported, struck,
           where + QStringLiteral(": failed without a message"));
}

/*
 * Turns a port text into a live cable and works out which port text the saved configuration names.
 * create() builds one of three chains and keeps, in a member, each object the link refers to. The
 * link is reset first whenever the chain changes, so it never outlives those objects.
 * storedPorts() and configuredPort() derive the port text that create() then receives.
 */
#include "app/PortConnection.h"

#include "app/AppConfig.h"
#include "app/ProgramFolder.h"
#include "link/ComLink.h"
#include "link/ComPort.h"
#include "link/LibFtdiApi.h"
#include "link/SerialPortList.h"
#include "link/UsbCable.h"
#include "sim/SimServiceCable.h"

#include <QFile>

PortConnection::PortConnection(Clock &clock) : clock_(clock) {}

PortConnection::~PortConnection() = default;

bool PortConnection::create(const QString &port, QString *error)
{
    // Example: "sim:ABC" looks up the kind "ABC" after the four-character prefix; an unknown name
    // fails before the current link is touched.
    const bool simulated = port.startsWith(QLatin1String("sim:"));
    const auto kind = simulated ? simKindFromName(port.mid(4)) : std::nullopt;
    if (simulated && !kind) {
        *error = QStringLiteral("unknown simulated device \"%1\" in the configured cable").arg(port.mid(4));
        return false;
    }
    // The old link goes first: it may still use the cable objects replaced below.
    link_.reset();
    // The simulated cable goes on every create(); comPort_ and ftdi_ are replaced only when their
    // own kind is created again.
    simCable_.reset();
    if (simulated) {
        simCable_ = std::make_unique<SimServiceCable>(
            clock_, *kind, ProgramFolder::path() + QStringLiteral("Simulator-%1.bin").arg(simKindName(*kind)));
        link_ = std::make_unique<UsbCable>(simCable_->bus(), clock_);
    } else if (port == QLatin1String("usb")) {
        ftdi_ = std::make_unique<LibFtdiApi>();
        link_ = std::make_unique<UsbCable>(*ftdi_, clock_);
    } else {
        comPort_ = std::make_unique<ComPort>();
        // The number shows in the status bar ("COM3: OK"); 0 for a port outside the list.
        comPort_->setComNumber(SerialPortList().numberOf(port), port);
        link_ = std::make_unique<ComLink>(*comPort_);
    }
    return true;
}

void PortConnection::release()
{
    // The link is reset before the objects it uses.
    link_.reset();
    simCable_.reset();
    comPort_.reset();
    ftdi_.reset();
}

bool PortConnection::keepSimMemory(QString *error)
{
    // True when there is no simulated cable, so callers can call it for any connection.
    return !simCable_ || simCable_->keepMemory(error);
}

SimDevice *PortConnection::simDevice() const
{
    return simCable_ ? &simCable_->device() : nullptr;
}

QStringList storedPorts(const AppConfig &config)
{
    QStringList ports;
    // A stored device path wins over a COM number; the number becomes a path only through the
    // current port list and is dropped when that list has no such port.
    if (!config.comPath.isEmpty()) {
        ports << config.comPath;
    } else if (config.com > 0) {
        const QString path = SerialPortList().devicePathOf(config.com);
        if (!path.isEmpty())
            ports << path;
    }
    if (config.usb == 1)
        ports << QStringLiteral("usb");
    // The simulator is never what a real cable falls back to.
    if (ports.isEmpty() && !config.sim.isEmpty())
        ports << QStringLiteral("sim:") + config.sim;
    return ports;
}

QString storedPort(const AppConfig &config)
{
    return storedPorts(config).value(0);
}

QString configuredPort(const QString &defaultSimKind)
{
    const QString folder = ProgramFolder::path();
    // Without Config.ini the simulator is chosen without loading any configuration.
    if (!QFile::exists(AppConfig::filePath(folder)))
        return QStringLiteral("sim:") + defaultSimKind;
    AppConfig config;
    config.load(folder);
    const QString port = storedPort(config);
    return port.isEmpty() ? QStringLiteral("sim:") + defaultSimKind : port;
}

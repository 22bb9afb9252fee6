#pragma once

#include "app/Clock.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

class ComPort;
struct AppConfig;
class FtdiApi;
class LinkPort;
class SimDevice;
class SimServiceCable;

// The cable named by a port text, with everything it needs alive: "usb" (USB-LNK
// through libftdi), a serial device path (COM-port cable) or "sim:KIND" (the built-in
// simulator: a simulated device on a simulated USB-LNK cable, driven by the same cable
// driver as a real one; its memory is kept in the program folder between runs).
class PortConnection {
public:
    explicit PortConnection(Clock &clock);
    ~PortConnection();

    // Creates the link (not yet opened). Returns false with *error set for an unknown
    // simulated device.
    bool create(const QString &port, QString *error);
    // No cable any more: the link and everything it needs go.
    void release();
    LinkPort *link() const { return link_.get(); }
    // The simulated device, brought up to now (null on a real cable).
    SimDevice *simDevice() const;

    // Stores the simulated device's memory when it changed; false with *error set when
    // it could not be written. Does nothing for a real cable.
    bool keepSimMemory(QString *error);

private:
    Clock &clock_;
    std::unique_ptr<FtdiApi> ftdi_;
    std::unique_ptr<ComPort> comPort_;
    std::unique_ptr<SimServiceCable> simCable_;
    std::unique_ptr<LinkPort> link_;
};

// The cables a configuration names, as port texts, in the order start-up tries them:
// a COM port first (it wins when both it and the USB-LNK are stored), then the
// USB-LNK, then the simulator. Empty when it names none.
QStringList storedPorts(const AppConfig &config);
// The cable a configuration names first (see storedPorts), as a port text; empty when
// it names none.
QString storedPort(const AppConfig &config);
// The cable the program was last set to in Config.ini, as a port text; the simulator
// of defaultSimKind when there is no Config.ini or it names no cable.
QString configuredPort(const QString &defaultSimKind);

#pragma once

#include "sim/SimDevice.h"
#include "sim/SimDeviceLine.h"
#include "sim/SimFtdiApi.h"
#include "sim/SimMemoryFile.h"

#include <QString>
#include <optional>

// A simulated device on a simulated USB-LNK service cable: the device, its line, the
// FTDI chip the cable is (serial number "ZEDA-USB") and the USB bus it is found on.
// The program drives it through its own cable driver (UsbCable on the bus), exactly as
// it drives a real cable. With a memory file, the device keeps its memory there
// between runs.
class SimServiceCable {
public:
    static constexpr const char *serialNumber = "ZEDA-USB";
    static constexpr const char *description = "USB-LNK";

    SimServiceCable(Clock &clock, SimKind kind, const QString &memoryPath = QString());
    SimServiceCable(const SimServiceCable &) = delete;
    SimServiceCable &operator=(const SimServiceCable &) = delete;

    FtdiApi &bus() { return bus_; }
    SimFtdiChip &chip() { return *chip_; }
    SimDeviceLine &line() { return line_; }
    // The device, with the line brought up to now: it has heard every byte due.
    SimDevice &device();

    // Stores the device's memory when it changed; false with *error set when it could
    // not be written. Does nothing without a memory file.
    bool keepMemory(QString *error);

private:
    SimDevice device_;
    SimDeviceLine line_;
    SimFtdiApi bus_;
    SimFtdiChip *chip_;
    std::optional<SimMemoryFile> memory_;
};

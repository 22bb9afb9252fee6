#pragma once

#include "link/FtdiApi.h"
#include "sim/SimFtdiChip.h"

#include <map>
#include <memory>
#include <vector>

// FTDI devices on a simulated USB bus, listed and opened like real ones: each is a
// simulated chip (SimFtdiChip) with a device at the far end of its line, a BlackBox or
// a communicator on the service cable.
class SimFtdiApi final : public FtdiApi {
public:
    struct Device {
        QByteArray serialNumber;
        QByteArray description;
        SimSerialPeer *peer = nullptr;  // none: a device that cannot be opened
    };

    explicit SimFtdiApi(Clock &clock) : clock_(clock) {}

    // The devices on the bus. A chip is made for a device when it is first used; a
    // device pulled from the bus (chip(...)->unplug()) is no longer listed.
    std::vector<Device> devices;
    // The chip of the device with this serial number (made on first use); null when
    // no such device can be opened.
    SimFtdiChip *chip(const QByteArray &serialNumber);
    // Brings every chip's line up to now, so that each device has heard what reached it.
    void settle();

    FtStatus open(const QString &serialNumber) override;
    void close() override;
    FtStatus setBitMode(quint8, quint8) override { return openChipControl(); }
    FtStatus setDtr(bool) override { return openChipControl(); }
    FtStatus setRts(bool) override { return openChipControl(); }
    FtStatus setBaudRate(int rate) override;
    FtStatus setLatencyTimer(int milliseconds) override;
    FtStatus read(quint8 *buffer, int capacity, int &count) override;
    FtStatus write(const quint8 *data, int size, int &written) override;

    FtStatus deviceCount(quint32 &count) override;
    FtStatus serialNumber(quint32 index, QByteArray &text) override;
    FtStatus description(quint32 index, QByteArray &text) override;
    QString errorText() const override { return {}; }

private:
    std::vector<const Device *> present();
    FtStatus openChipControl() const;

    Clock &clock_;
    std::map<SimSerialPeer *, std::unique_ptr<SimFtdiChip>> chips_;
    SimFtdiChip *open_ = nullptr;
};

/*
 * Lists and opens simulated FTDI devices. Chips are made on first use, one per peer, and kept in
 * chips_. At most one chip is open, and each port call goes to it or is answered DeviceNotOpened.
 * The enumeration calls index only the devices present at that moment.
 */
#include "sim/SimFtdiApi.h"

#include <algorithm>

SimFtdiChip *SimFtdiApi::chip(const QByteArray &serialNumber)
{
    const auto found = std::find_if(devices.begin(), devices.end(),
                                    [&](const Device &device) { return device.serialNumber == serialNumber; });
    if (found == devices.end() || !found->peer)
        return nullptr;
    // Chips are keyed by peer, so two listed devices with the same peer share one chip.
    std::unique_ptr<SimFtdiChip> &chip = chips_[found->peer];
    if (!chip)
        chip = std::make_unique<SimFtdiChip>(clock_, *found->peer);
    return chip.get();
}

void SimFtdiApi::settle()
{
    for (const auto &chip : chips_)
        chip.second->settle();
}

// A device without a peer is always listed, and one with a peer only while its chip is plugged.
// Listing makes chips for every device that can be opened, and indices shift when a device is
// unplugged.
std::vector<const SimFtdiApi::Device *> SimFtdiApi::present()
{
    std::vector<const Device *> listed;
    for (const Device &device : devices) {
        const SimFtdiChip *deviceChip = device.peer ? chip(device.serialNumber) : nullptr;
        if (!deviceChip || deviceChip->isPlugged())
            listed.push_back(&device);
    }
    return listed;
}

FtStatus SimFtdiApi::open(const QString &serialNumber)
{
    // The previous device is closed even when this open then fails.
    close();
    SimFtdiChip *found = chip(serialNumber.toLatin1());
    if (!found) {
        // Listed but not ours to open, or not there at all.
        const bool listed = std::any_of(devices.begin(), devices.end(), [&](const Device &device) {
            return device.serialNumber == serialNumber.toLatin1();
        });
        // A device listed without a peer gives DeviceNotOpened, and an unknown serial gives
        // DeviceNotFound.
        return listed ? FtStatus::DeviceNotOpened : FtStatus::DeviceNotFound;
    }
    const FtStatus status = found->open();
    if (status == FtStatus::Ok)
        open_ = found;
    return status;
}

void SimFtdiApi::close()
{
    if (open_)
        open_->close();
    open_ = nullptr;
}

FtStatus SimFtdiApi::openChipControl() const
{
    return open_ ? open_->control() : FtStatus::DeviceNotOpened;
}

FtStatus SimFtdiApi::setBaudRate(int rate)
{
    return open_ ? open_->setBaudRate(rate) : FtStatus::DeviceNotOpened;
}

FtStatus SimFtdiApi::setLatencyTimer(int milliseconds)
{
    return open_ ? open_->setLatencyTimer(milliseconds) : FtStatus::DeviceNotOpened;
}

FtStatus SimFtdiApi::read(quint8 *buffer, int capacity, int &count)
{
    // Zeroed first so that a caller with nothing open sees no bytes.
    count = 0;
    return open_ ? open_->read(buffer, capacity, count) : FtStatus::DeviceNotOpened;
}

FtStatus SimFtdiApi::write(const quint8 *data, int size, int &written)
{
    written = 0;
    return open_ ? open_->write(data, size, written) : FtStatus::DeviceNotOpened;
}

FtStatus SimFtdiApi::deviceCount(quint32 &count)
{
    count = quint32(present().size());
    return FtStatus::Ok;
}

FtStatus SimFtdiApi::serialNumber(quint32 index, QByteArray &text)
{
    const auto listed = present();
    // Indexes only the devices present, matching deviceCount at the same moment.
    if (index >= listed.size())
        return FtStatus::DeviceNotFound;
    text = listed[index]->serialNumber;
    return FtStatus::Ok;
}

FtStatus SimFtdiApi::description(quint32 index, QByteArray &text)
{
    const auto listed = present();
    if (index >= listed.size())
        return FtStatus::DeviceNotFound;
    text = listed[index]->description;
    return FtStatus::Ok;
}

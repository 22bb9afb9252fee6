#include "sim/SimFtdiChip.h"

#include <algorithm>

SimFtdiChip::SimFtdiChip(Clock &clock, SimSerialPeer &peer, int lineBaudRate)
    : clock_(clock), peer_(peer), lineBaudRate_(lineBaudRate)
{
}

Nanos SimFtdiChip::byteTime() const
{
    // Ten bits a byte: start, eight data bits, stop.
    return Nanos(std::chrono::seconds(10)) / baudRate_;
}

FtStatus SimFtdiChip::transferStatus() const
{
    // libusb's "no device" once pulled; libftdi's "no device open" when closed: the
    // driver tells both as a device that is not open.
    return plugged_ && open_ ? FtStatus::Ok : FtStatus::DeviceNotOpened;
}

FtStatus SimFtdiChip::control() const
{
    if (!plugged_)
        return FtStatus::IoError;  // the control transfer fails
    return open_ ? FtStatus::Ok : FtStatus::DeviceNotOpened;
}

void SimFtdiChip::settle()
{
    const Nanos now = clock_.now();
    if (!plugged_) {
        // Nobody listens: what the device says is lost.
        (void)peer_.takeSent(now);
        return;
    }
    const bool sameRate = baudRate_ == lineBaudRate_;
    while (!toDevice_.empty() && toDevice_.front().at <= now) {
        const SimTimedByte byte = toDevice_.front();
        toDevice_.pop_front();
        if (sameRate) {
            peer_.receive(quint8(byte.byte), byte.at);
            ++delivered_;
        } else {
            ++lost_;
        }
    }
    for (const SimTimedByte &byte : peer_.takeSent(now)) {
        if (!sameRate)
            continue;
        if (fromDevice_.size() >= size_t(receiveBufferSize)) {
            ++overrun_;
            continue;
        }
        fromDevice_.push_back(byte);
    }
}

void SimFtdiChip::purge()
{
    lost_ += qint64(toDevice_.size());
    toDevice_.clear();
    fromDevice_.clear();
}

FtStatus SimFtdiChip::open()
{
    if (!plugged_)
        return FtStatus::DeviceNotFound;
    clock_.sleep(openTime);
    settle();
    purge();
    const Nanos now = clock_.now();
    latency_ = defaultLatency;
    latencyStart_ = now;
    baudRate_ = defaultBaudRate;
    lineFree_ = now;
    open_ = true;
    return FtStatus::Ok;
}

void SimFtdiChip::close()
{
    if (!open_)
        return;
    settle();
    open_ = false;
    clock_.sleep(closeTime);
}

void SimFtdiChip::unplug()
{
    settle();
    purge();
    plugged_ = false;
    open_ = false;
}

void SimFtdiChip::plug()
{
    settle();
    plugged_ = true;
}

FtStatus SimFtdiChip::setLatencyTimer(int milliseconds)
{
    if (const FtStatus status = control(); status != FtStatus::Ok)
        return status;
    if (milliseconds < 1 || milliseconds > 255)
        return FtStatus::InvalidParameter;
    settle();
    latency_ = Millis(milliseconds);
    latencyStart_ = clock_.now();
    return FtStatus::Ok;
}

FtStatus SimFtdiChip::setBaudRate(int rate)
{
    if (const FtStatus status = control(); status != FtStatus::Ok)
        return status;
    if (rate <= 0)
        return FtStatus::InvalidParameter;
    settle();
    baudRate_ = rate;
    return FtStatus::Ok;
}

int SimFtdiChip::bytesInTransmitBuffer(Nanos now) const
{
    // The byte on the line has left the buffer.
    const Nanos time = byteTime();
    return int(std::count_if(toDevice_.begin(), toDevice_.end(),
                             [&](const SimTimedByte &byte) { return byte.at - time > now; }));
}

FtStatus SimFtdiChip::write(const quint8 *data, int size, int &written)
{
    written = 0;
    if (const FtStatus status = transferStatus(); status != FtStatus::Ok)
        return status;
    settle();
    const Nanos deadline = clock_.now() + writeTimeout;
    while (written < size) {
        const Nanos now = clock_.now();
        if (bytesInTransmitBuffer(now) >= transmitBufferSize) {
            // The chip takes no more until the next byte goes onto the line.
            const auto waiting = std::find_if(toDevice_.begin(), toDevice_.end(), [&](const SimTimedByte &byte) {
                return byte.at - byteTime() > now;
            });
            const Nanos room = waiting->at - byteTime();
            if (room > deadline)
                return FtStatus::IoError;  // the USB transfer timed out
            clock_.sleep(room - now);
            settle();
            continue;
        }
        const Nanos start = std::max(now, lineFree_);
        lineFree_ = start + byteTime();
        toDevice_.push_back({lineFree_, char(data[written])});
        ++written;
    }
    return FtStatus::Ok;
}

Nanos SimFtdiChip::latencyTick(Nanos at) const
{
    const Nanos period = std::max<Nanos>(latency_, latencyFloor);
    if (at <= latencyStart_)
        return latencyStart_;
    const auto ticks = (at - latencyStart_ + period - Nanos(1)) / period;
    return latencyStart_ + ticks * period;
}

size_t SimFtdiChip::handedOver(Nanos now) const
{
    // What came before the latency timer last ran out goes in a short packet...
    size_t count = 0;
    while (count < fromDevice_.size() && latencyTick(fromDevice_[count].at) <= now)
        ++count;
    // ...and what has filled whole packets since goes at once.
    while (fromDevice_.size() - count >= size_t(packetData))
        count += size_t(packetData);
    return count;
}

FtStatus SimFtdiChip::read(quint8 *buffer, int capacity, int &count)
{
    count = 0;
    if (const FtStatus status = transferStatus(); status != FtStatus::Ok)
        return status;
    if (capacity <= 0)
        return FtStatus::Ok;
    settle();
    size_t ready = handedOver(clock_.now());
    if (ready == 0) {
        // The chip answers the read when its latency timer runs out, with what has
        // come by then (often nothing).
        const Nanos now = clock_.now();
        Nanos tick = latencyTick(now);
        if (tick <= now)
            tick += std::max<Nanos>(latency_, latencyFloor);
        clock_.sleep(tick - now);
        settle();
        ready = handedOver(clock_.now());
    }
    count = int(std::min(ready, size_t(capacity)));
    for (int i = 0; i < count; ++i) {
        buffer[i] = quint8(fromDevice_.front().byte);
        fromDevice_.pop_front();
    }
    return FtStatus::Ok;
}

#pragma once

#include "app/Clock.h"
#include "link/FtdiApi.h"
#include "sim/SimSerialPeer.h"

#include <deque>

// An FTDI USB-serial chip as the PC's driver sees it, with a device at the far end of
// its serial line, in whatever time the clock keeps (simulated in tests, real in the
// window's "Simulator" cable). Everything runs when the driver calls in: the line is
// brought up to the clock's time first, so the device hears each byte when it has
// arrived and its answers come in at their own pace.
//
// Like the real chip:
// - a write returns once the chip's transmit buffer has taken the bytes (it waits for
//   room when the buffer is full); they leave on the line at its rate;
// - bytes from the line reach the PC in USB packets: a full one as soon as it holds 62
//   bytes, else what has come each time the latency timer runs out (16 ms unless the
//   driver sets it); a read with nothing to hand over returns after the latency time;
//   what the PC does not fetch piles up in the receive buffer, and what does not fit
//   is lost;
// - opening resets it: both buffers are emptied (bytes written and not yet sent are
//   lost), the latency timer and the rate go back to their defaults;
// - closing leaves it running: what it holds still goes out until the next open;
// - pulled from the bus, it answers as libusb does, and everything it held is lost.
class SimFtdiChip {
public:
    static constexpr int transmitBufferSize = 128;
    static constexpr int receiveBufferSize = 256;
    static constexpr int packetData = 62;  // a 64-byte USB packet less its two status bytes
    static constexpr Millis defaultLatency{16};
    static constexpr int defaultBaudRate = 9600;
    static constexpr Nanos openTime = std::chrono::milliseconds(2);  // finding, claiming, resetting
    static constexpr Nanos closeTime = std::chrono::microseconds(500);
    static constexpr Millis writeTimeout{200};  // a write waits this long for room at most

    // The device at the far end runs at lineBaudRate; bytes sent at another rate are
    // noise to it, and it to the PC.
    SimFtdiChip(Clock &clock, SimSerialPeer &peer, int lineBaudRate = defaultBaudRate);
    SimFtdiChip(const SimFtdiChip &) = delete;
    SimFtdiChip &operator=(const SimFtdiChip &) = delete;

    SimSerialPeer &peer() { return peer_; }

    // The driver's side.
    FtStatus open();
    void close();
    bool isOpen() const { return open_; }
    FtStatus setLatencyTimer(int milliseconds);
    FtStatus setBaudRate(int rate);
    // Bit mode, DTR and RTS: taken, with no bearing on the line.
    FtStatus control() const;
    FtStatus read(quint8 *buffer, int capacity, int &count);
    FtStatus write(const quint8 *data, int size, int &written);

    // On the bus (plugged) or pulled from it.
    bool isPlugged() const { return plugged_; }
    void unplug();
    void plug();

    // The least latency the chip runs with, whatever the driver sets: a chip (or a
    // driver) that keeps its 16 ms.
    Millis latencyFloor{1};
    // Brings the line up to now: bytes due reach the device, its answers come in.
    void settle();

    // What the device was sent: bytes that reached it, and bytes lost on the way (left in
    // the chip at a reset or when it was pulled, or sent at a rate the device does not run at).
    qint64 bytesDelivered() const { return delivered_; }
    qint64 bytesLost() const { return lost_; }
    // Bytes from the device lost because the receive buffer was full.
    qint64 bytesOverrun() const { return overrun_; }

private:
    Nanos byteTime() const;
    int bytesInTransmitBuffer(Nanos now) const;
    // When the latency timer next runs out at or after the time.
    Nanos latencyTick(Nanos at) const;
    // How many of the received bytes the PC can have by now.
    size_t handedOver(Nanos now) const;
    FtStatus transferStatus() const;
    void purge();

    Clock &clock_;
    SimSerialPeer &peer_;
    int lineBaudRate_;
    bool plugged_ = true;
    bool open_ = false;
    Millis latency_ = defaultLatency;
    Nanos latencyStart_{0};
    int baudRate_ = defaultBaudRate;
    std::deque<SimTimedByte> toDevice_;  // with the time each has arrived at the device
    Nanos lineFree_{0};
    std::deque<SimTimedByte> fromDevice_;  // with the time each has arrived at the chip
    qint64 delivered_ = 0;
    qint64 lost_ = 0;
    qint64 overrun_ = 0;
};

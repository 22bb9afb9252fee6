#pragma once

#include "sim/SimSerialPeer.h"

#include <QByteArray>
#include <deque>

class SimDevice;

// A simulated device at the far end of a 9600-baud line: it hears each byte when the
// byte has arrived, answers after its reaction time, and its answers take their line
// time back. What it says unprompted (a voice module's first request, an answer made
// late by a line fault) goes out once nothing has reached it for the delay it names.
class SimDeviceLine final : public SimSerialPeer {
public:
    static constexpr Nanos byteTime{1'041'667};  // 10 bits at 9600 baud

    explicit SimDeviceLine(SimDevice &device) : device_(device) {}

    SimDevice &device() { return device_; }
    // From a byte's arrival to the first byte of its answer: a prompt device by
    // default; tests make it a slow one.
    Nanos reactionTime{300'000};

    void receive(quint8 byte, Nanos at) override;
    std::vector<SimTimedByte> takeSent(Nanos until) override;
    // What the device has said by now, and all that is still on its way, is lost
    // (the cable was pulled or the chip reset).
    void dropSent(Nanos now);
    // Bytes moved on the line in both directions, for the benchmarks.
    qint64 lineBytes() const { return lineBytes_; }

private:
    // Lets the device say what it sends unprompted by the given time.
    void hear(Nanos until);
    void transmit(Nanos readyAt, const QByteArray &reply);

    SimDevice &device_;
    Nanos lineFree_{0};     // when the device's line is free for its next byte
    Nanos lastArrival_{0};  // when the last byte from the PC reached the device
    std::deque<SimTimedByte> inFlight_;
    qint64 lineBytes_ = 0;
};

#pragma once

#include "app/Clock.h"
#include "link/LinkPort.h"
#include "sim/SimDeviceLine.h"

#include <deque>

class SimDevice;

// A raw-byte cable to a simulated device with no driver under it, in whatever time the
// clock keeps. It is for tests that need nothing but bytes: ones that set exactly how
// replies are handed over (in pieces, all at once), and ones that imitate a COM-port
// cable's arrival events in simulated time. The program's own cables, the window's
// "Simulator" among them, run the real drivers: UsbCable over a simulated FTDI chip,
// ComPort over a pseudo-terminal.
// It behaves as the cable kind it imitates: polled and released after identification
// like the USB-LNK cable, or announcing arrivals like a COM-port cable.
class SimLink : public LinkPort {
public:
    static constexpr Nanos byteTime = SimDeviceLine::byteTime;
    static constexpr Nanos reannounceInterval{200'000'000};
    // A piece shorter than the piece size is handed over once the line has been quiet
    // this long, as a UART's receive buffer does.
    static constexpr Nanos quietGap = 4 * byteTime;

    SimLink(Clock &clock, SimDevice &device, bool polled);

    LinkKind kind() const override { return polled_ ? LinkKind::UsbCable : LinkKind::ComPort; }
    bool isPolled() const override { return polled_; }
    void setArrivalHandler(std::function<void(int count)> handler) override;

    bool open() override;
    bool isOpen() const override { return open_; }
    int bytesWaiting() override;
    QByteArray readAll() override;
    std::optional<quint8> readByte() override;
    bool writeByte(quint8 byte) override;
    bool writeText(const QByteArray &text) override;
    int bytesPending() override { return 0; }
    bool drain() override;
    void close() override;

    // Replies reach the PC in pieces of this many bytes (0: each byte as it completes
    // on the wire; a large number: each reply all at once).
    void setPieceSize(int bytes) { pieceSize_ = bytes; }
    // The cable is pulled (true) or plugged back (false).
    void setUnplugged(bool unplugged);
    // Total bytes moved on the wire in both directions, for the benchmark.
    qint64 wireBytes() const { return line_.lineBytes(); }

private:
    void collectArrivals();
    void announceArrivals();

    Clock &clock_;
    SimDeviceLine line_;
    bool polled_;
    bool open_ = false;
    bool unplugged_ = false;
    int pieceSize_ = 0;
    Nanos pcLineFree_{0};
    Nanos lastAnnouncement_{0};
    std::deque<SimTimedByte> arriving_;  // arrived, not yet handed over
    QByteArray received_;
    std::function<void(int)> arrivalHandler_;
    std::unique_ptr<TickTimer> arrivalTimer_;
};

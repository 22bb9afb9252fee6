#pragma once

#include "app/Clock.h"
#include "link/FtdiApi.h"

#include <cstdio>

// The USB bus as the cable driver sees it, timing the driver's calls into the chip:
// a read with nothing to hand over returns only when the chip's latency timer runs
// out, a write waits for room in the chip's transmit buffer. What the benchmarks
// print beside their figures, to tell the chip's time from the engine's own waits.
class TimedBus final : public FtdiApi {
public:
    TimedBus(FtdiApi &bus, Clock &clock) : bus_(bus), clock_(clock) {}

    struct Figures {
        qint64 reads = 0;
        qint64 emptyReads = 0;  // handed nothing over
        Nanos readTime{0};
        Nanos emptyReadTime{0};
        Nanos writeTime{0};
    };
    const Figures &figures() const { return figures_; }
    void restart() { figures_ = {}; }

    FtStatus open(const QString &serialNumber) override { return bus_.open(serialNumber); }
    void close() override { bus_.close(); }
    FtStatus setBitMode(quint8 mask, quint8 mode) override { return bus_.setBitMode(mask, mode); }
    FtStatus setDtr(bool on) override { return bus_.setDtr(on); }
    FtStatus setRts(bool on) override { return bus_.setRts(on); }
    FtStatus setBaudRate(int rate) override { return bus_.setBaudRate(rate); }
    FtStatus setLatencyTimer(int milliseconds) override { return bus_.setLatencyTimer(milliseconds); }
    FtStatus read(quint8 *buffer, int capacity, int &count) override
    {
        const Nanos start = clock_.now();
        const FtStatus status = bus_.read(buffer, capacity, count);
        const Nanos spent = clock_.now() - start;
        ++figures_.reads;
        figures_.readTime += spent;
        if (count <= 0) {
            ++figures_.emptyReads;
            figures_.emptyReadTime += spent;
        }
        return status;
    }
    FtStatus write(const quint8 *data, int size, int &written) override
    {
        const Nanos start = clock_.now();
        const FtStatus status = bus_.write(data, size, written);
        figures_.writeTime += clock_.now() - start;
        return status;
    }
    FtStatus deviceCount(quint32 &count) override { return bus_.deviceCount(count); }
    FtStatus serialNumber(quint32 index, QByteArray &text) override { return bus_.serialNumber(index, text); }
    FtStatus description(quint32 index, QByteArray &text) override { return bus_.description(index, text); }
    QString errorText() const override { return bus_.errorText(); }

private:
    FtdiApi &bus_;
    Clock &clock_;
    Figures figures_;
};

// One line of the figures, for a benchmark's own report.
inline void printBusFigures(const TimedBus::Figures &f)
{
    const auto seconds = [](Nanos n) { return std::chrono::duration<double>(n).count(); };
    std::printf("    USB reads %lld, %lld of them empty (%.3f s in them, %.3f s in all reads); "
                "%.3f s in writes waiting for room\n",
                static_cast<long long>(f.reads), static_cast<long long>(f.emptyReads), seconds(f.emptyReadTime),
                seconds(f.readTime), seconds(f.writeTime));
}

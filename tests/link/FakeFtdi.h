/*
 * Test doubles for the FTDI link that write into one shared Journal, so a test can check device
 * calls and waits in one ordered list, such as "dtr on" followed by "wait 20". RecordingClock
 * moves its own time only when wait or sleep is called and logs each call. Its timers never fire.
 * FakeFtdiApi logs opens, closes, mode and line settings and every write. It answers each call
 * with the status field the test set, serves reads from arrived and collects accepted writes in
 * written. Device listing comes from devices, unless listResult says otherwise.
 */
#pragma once

// A scripted FTDI device and a clock that only records, sharing one journal so that
// tests see device calls and waits in the order they happened.

#include "app/Clock.h"
#include "link/FtdiApi.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <deque>
#include <vector>

struct Journal {
    QStringList entries;
    void add(const QString &entry) { entries.append(entry); }
};

class RecordingClock final : public Clock {
public:
    explicit RecordingClock(Journal &journal) : journal_(journal) {}

    // Starts at zero and moves only through wait and sleep, never on its own.
    Nanos now() const override { return now_; }
    void wait(Millis duration) override
    {
        journal_.add(QStringLiteral("wait %1").arg(duration.count()));
        now_ += duration;
    }
    void sleep(Nanos duration) override
    {
        // The log shows whole milliseconds, truncated: a 1.9 ms sleep logs "sleep 1", while now
        // still moves by the full 1.9 ms.
        journal_.add(QStringLiteral("sleep %1").arg(std::chrono::duration_cast<Millis>(duration).count()));
        now_ += duration;
    }
    // Interval and callback are dropped. The timer only records whether it was started, so code
    // waiting on ticks never runs under this clock.
    std::unique_ptr<TickTimer> createTimer(Millis, std::function<void()>) override
    {
        return std::make_unique<IdleTimer>();
    }

private:
    class IdleTimer final : public TickTimer {
    public:
        void start() override { active_ = true; }
        void stop() override { active_ = false; }
        bool isActive() const override { return active_; }

    private:
        bool active_ = false;
    };

    Journal &journal_;
    Nanos now_{0};
};

struct ListedDevice {
    QByteArray serialNumber;
    QByteArray description;
};

class FakeFtdiApi final : public FtdiApi {
public:
    explicit FakeFtdiApi(Journal &journal) : journal_(journal) {}

    // Script. Opens answer from openResults in turn, then with openDefault.
    std::deque<FtStatus> openResults;
    FtStatus openDefault = FtStatus::Ok;
    FtStatus bitModeResult = FtStatus::Ok;
    FtStatus dtrResult = FtStatus::Ok;
    FtStatus rtsResult = FtStatus::Ok;
    FtStatus baudRateResult = FtStatus::Ok;
    FtStatus latencyResult = FtStatus::Ok;
    QByteArray arrived;                  // bytes the device has for us
    FtStatus readResult = FtStatus::Ok;  // a failing read moves nothing
    int writesAccepted = -1;             // bytes taken before refusing; -1 = all
    QByteArray written;
    std::vector<ListedDevice> devices;
    FtStatus listResult = FtStatus::Ok;

    FtStatus open(const QString &serialNumber) override
    {
        journal_.add(QStringLiteral("open ") + serialNumber);
        if (openResults.empty())
            return openDefault;
        // Scripted results are used once each, front first. After that every open gets
        // openDefault.
        const FtStatus result = openResults.front();
        openResults.pop_front();
        return result;
    }
    void close() override { journal_.add(QStringLiteral("close")); }
    FtStatus setBitMode(quint8 mask, quint8 mode) override
    {
        journal_.add(QStringLiteral("bitmode %1 %2").arg(mask).arg(mode));
        return bitModeResult;
    }
    FtStatus setDtr(bool on) override
    {
        journal_.add(QStringLiteral("dtr %1").arg(on ? "on" : "off"));
        return dtrResult;
    }
    FtStatus setRts(bool on) override
    {
        journal_.add(QStringLiteral("rts %1").arg(on ? "on" : "off"));
        return rtsResult;
    }
    FtStatus setBaudRate(int rate) override
    {
        journal_.add(QStringLiteral("baud %1").arg(rate));
        return baudRateResult;
    }
    FtStatus setLatencyTimer(int milliseconds) override
    {
        journal_.add(QStringLiteral("latency %1").arg(milliseconds));
        return latencyResult;
    }
    FtStatus read(quint8 *buffer, int capacity, int &count) override
    {
        count = 0;
        if (readResult != FtStatus::Ok)
            return readResult;
        // Reads at most capacity bytes and removes them from the front of arrived. With 5 bytes
        // waiting and capacity 3, this call returns 3 and the next returns 2.
        count = int(std::min<qsizetype>(capacity, arrived.size()));
        std::copy_n(arrived.constData(), count, reinterpret_cast<char *>(buffer));
        arrived.remove(0, count);
        return FtStatus::Ok;
    }
    FtStatus write(const quint8 *data, int size, int &count) override
    {
        count = 0;
        journal_.add(QStringLiteral("write"));
        // "write" is logged even when refused. writesAccepted drops once per call whatever the
        // size, so with 2 the first two writes succeed whole and the third returns IoError with
        // count 0.
        if (writesAccepted == 0)
            return FtStatus::IoError;
        if (writesAccepted > 0)
            --writesAccepted;
        written.append(reinterpret_cast<const char *>(data), size);
        count = size;
        return FtStatus::Ok;
    }
    // On failure count is left as the caller passed it.
    FtStatus deviceCount(quint32 &count) override
    {
        if (listResult == FtStatus::Ok)
            count = quint32(devices.size());
        return listResult;
    }
    FtStatus serialNumber(quint32 index, QByteArray &text) override
    {
        return listed(index, &ListedDevice::serialNumber, text);
    }
    FtStatus description(quint32 index, QByteArray &text) override
    {
        return listed(index, &ListedDevice::description, text);
    }
    QString errorText() const override { return {}; }

private:
    // The member pointer picks which field to copy. A failing listResult is returned before the
    // range check, and an index past the end gives DeviceNotFound. In both cases text is left
    // unchanged.
    FtStatus listed(quint32 index, QByteArray ListedDevice::*field, QByteArray &text) const
    {
        if (listResult != FtStatus::Ok)
            return listResult;
        if (index >= devices.size())
            return FtStatus::DeviceNotFound;
        text = devices[index].*field;
        return FtStatus::Ok;
    }

    Journal &journal_;
};

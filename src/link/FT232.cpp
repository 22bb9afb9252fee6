#include "link/FT232.h"

#include "app/Clock.h"

#include <algorithm>
#include <array>

namespace {

constexpr Millis CloseSettle{10};
constexpr int LineBaudRate = 9600;
constexpr int ReadLatencyMs = 1;

// Room for all the driver can hold at once (libftdi's read chunk), so that one fetch
// takes everything that has arrived.
constexpr int FetchSize = 4096;

}  // namespace

FT232::FT232(FtdiApi &api, Clock &clock, const QString &serialNumber)
    : api_(api), clock_(clock)
{
    lastStatus_ = api_.open(serialNumber);
    // Received bytes are handed over after at most a millisecond, not the chip's 16.
    if (lastStatus_ == FtStatus::Ok) {
        lastStatus_ = api_.setLatencyTimer(ReadLatencyMs);
        if (lastStatus_ != FtStatus::Ok)
            api_.close();
    }
    if (lastStatus_ != FtStatus::Ok)
        throw FT232Error(QStringLiteral("Device ") + serialNumber + QStringLiteral(" can not open"));
}

FT232::~FT232()
{
    drain();
    api_.close();
    clock_.sleep(CloseSettle);
}

FtStatus FT232::setBaudRate(int rate)
{
    const FtStatus status = api_.setBaudRate(rate);
    if (status == FtStatus::Ok && rate > 0)
        baudRate_ = rate;
    return status;
}

Nanos FT232::byteTime() const
{
    // Ten bits a byte: start, eight data bits, stop.
    return Nanos(std::chrono::seconds(10)) / baudRate_;
}

int FT232::bytesPending() const
{
    const Nanos left = lineFreeAt_ - clock_.now();
    return left > Nanos(0) ? int((left + byteTime() - Nanos(1)) / byteTime()) : 0;
}

bool FT232::drain()
{
    const Nanos left = lineFreeAt_ - clock_.now();
    if (left > Nanos(0))
        clock_.sleep(left + drainMargin);
    return !deviceGone_;
}

FtStatus FT232::setDtr(bool on)
{
    return api_.setDtr(on);
}

FtStatus FT232::setRts(bool on)
{
    return api_.setRts(on);
}

bool FT232::setBitMode(quint8 mask, quint8 mode)
{
    lastStatus_ = api_.setBitMode(mask, mode);
    return lastStatus_ == FtStatus::Ok;
}

bool FT232::applyLineSettings()
{
    return setBitMode(0, 0) && setDtr(true) == FtStatus::Ok && setRts(false) == FtStatus::Ok
        && setBaudRate(LineBaudRate) == FtStatus::Ok;
}

void FT232::fetchArrived()
{
    // Bytes fetched within the latency time are still what the chip has to give: a
    // new read would find nothing and only wait out the chip's latency timer.
    if (!received_.empty() && fetchedAt_ && clock_.now() - *fetchedAt_ < Millis(ReadLatencyMs))
        return;
    std::array<quint8, FetchSize> buffer;
    int count = 0;
    const FtStatus status = api_.read(buffer.data(), FetchSize, count);
    fetchedAt_ = clock_.now();
    readFailed_ = status != FtStatus::Ok;
    deviceGone_ = deviceGone_ || status == FtStatus::DeviceNotOpened;
    received_.insert(received_.end(), buffer.begin(), buffer.begin() + std::clamp(count, 0, FetchSize));
}

std::optional<quint8> FT232::readByte()
{
    if (received_.empty())
        fetchArrived();
    if (received_.empty())
        return std::nullopt;
    const quint8 byte = received_.front();
    received_.pop_front();
    return byte;
}

bool FT232::writeByte(quint8 byte)
{
    int written = 0;
    const FtStatus status = api_.write(&byte, 1, written);
    deviceGone_ = deviceGone_ || status == FtStatus::DeviceNotOpened;
    const bool taken = status == FtStatus::Ok && written == 1;
    if (taken)
        lineFreeAt_ = std::max(lineFreeAt_, clock_.now()) + byteTime();
    return taken;
}

int FT232::bytesWaiting()
{
    fetchArrived();
    return int(received_.size());
}

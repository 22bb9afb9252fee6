/*
 * Drives the USB-LNK cable through an FT232 device made over the shared FtdiApi. An open builds
 * the FT232 for the cable's serial number, waits to settle, applies the line settings, and only
 * then stores the device and marks the cable open. Reads and writes go to that device. After each
 * one, a device found gone clears the open flag. readAll() and readByte() reopen the cable after a
 * read failure. close() releases the device, and statusText_ records how the last open or switch
 * went.
 */
#include "link/UsbCable.h"

namespace {

const QString SerialNumber = QStringLiteral("ZEDA-USB");
const QString OpenText = QStringLiteral("OK-Alarm");
const QString FailedText = QStringLiteral("------------");
const QString SwitchedAwayText = QStringLiteral("--");

constexpr Millis FirstAttemptSettle{5};
constexpr Millis SecondAttemptSettle{1};

}  // namespace

UsbCable::UsbCable(FtdiApi &api, Clock &clock) : api_(api), clock_(clock) {}

bool UsbCable::attemptOpen(Millis settle)
{
    // Kept local so a failed attempt leaves device_ empty; open() and reopen() have already
    // released it.
    std::unique_ptr<FT232> device;
    try {
        device = std::make_unique<FT232>(api_, clock_, SerialNumber);
    } catch (const FT232Error &) {
        statusText_ = FailedText;
        return false;
    }
    clock_.sleep(settle);
    if (!device->applyLineSettings()) {
        // A device that refuses its line settings is no working cable.
        statusText_ = FailedText;
        return false;
    }
    device_ = std::move(device);
    open_ = true;
    statusText_ = OpenText;
    clock_.sleep(settle);
    return true;
}

bool UsbCable::open()
{
    close();
    // The second attempt runs only when the first fails.
    return attemptOpen(FirstAttemptSettle) || attemptOpen(SecondAttemptSettle);
}

void UsbCable::reopen()
{
    close();
    attemptOpen(FirstAttemptSettle);
}

void UsbCable::close()
{
    // Closing lets the written bytes leave and settles; nothing else runs meanwhile.
    const std::unique_ptr<FT232> released = std::move(device_);
    // The FT232 is destroyed when this method returns, after the cable already counts as not open.
    open_ = false;
}

bool UsbCable::drain()
{
    // With no device nothing is queued, so drain reports success.
    return !device_ || device_->drain();
}

void UsbCable::markSwitchedAway()
{
    open_ = false;
    statusText_ = SwitchedAwayText;
}

int UsbCable::bytesWaiting()
{
    if (!device_)
        return 0;
    const int waiting = device_->bytesWaiting();
    noticeGoneDevice();
    return waiting;
}

// A pulled cable shows as not open at once, so that a transfer ends now rather than
// waiting for its time-out; the next open or readAll() tries again.
void UsbCable::noticeGoneDevice()
{
    // open_ is set only together with device_, so device_ is non-null here.
    if (open_ && device_->deviceGone()) {
        open_ = false;
        statusText_ = FailedText;
    }
}

QByteArray UsbCable::readAll()
{
    QByteArray result;
    const int waiting = bytesWaiting();
    // With nothing waiting, allRead stays false, so a released or failed cable is reopened even
    // when no byte was read.
    bool allRead = waiting > 0;
    for (int i = 0; i < waiting; ++i) {
        const std::optional<quint8> byte = device_->readByte();
        if (!byte) {
            allRead = false;
            break;
        }
        result.append(char(*byte));
    }
    if (!allRead && (!open_ || device_->readFailed()))
        reopen();
    return result;
}

std::optional<quint8> UsbCable::readByte()
{
    if (!device_)
        return std::nullopt;
    // Unlike bytesWaiting(), this does not check for a pulled cable.
    if (device_->bytesWaiting() > 0)
        return device_->readByte();
    if (device_->readFailed())
        reopen();
    return std::nullopt;
}

bool UsbCable::writeByte(quint8 byte)
{
    if (!device_)
        return false;
    const bool written = device_->writeByte(byte);
    noticeGoneDevice();
    return written;
}

bool UsbCable::writeText(const QByteArray &text)
{
    if (text.isEmpty())
        return false;
    for (const char byte : text) {
        // Stops at the first refused byte; earlier bytes stay written.
        if (!writeByte(quint8(byte)))
            return false;
    }
    return true;
}

int UsbCable::bytesPending()
{
    return device_ ? device_->bytesPending() : 0;
}

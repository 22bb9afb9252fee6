#pragma once

#include "app/Clock.h"
#include "link/FtdiApi.h"

#include <QString>
#include <deque>
#include <optional>
#include <stdexcept>


// Raised when an FTDI device cannot be opened.
class FT232Error : public std::runtime_error {
public:
    explicit FT232Error(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// One open FTDI device, from construction to destruction.
//
// The chip's receive queue cannot be asked for its size, so every "bytes waiting"
// fetches what has arrived into a queue of our own and answers from it; reads take
// from that queue first.
class FT232 {
public:
    // Opens the device with this USB serial number; throws FT232Error
    // ("Device <serial> can not open") when it cannot.
    FT232(FtdiApi &api, Clock &clock, const QString &serialNumber);
    // Lets what was written leave (drain()), closes the device and gives it 10 ms
    // before anyone opens it again; nothing else runs meanwhile.
    ~FT232();
    FT232(const FT232 &) = delete;
    FT232 &operator=(const FT232 &) = delete;

    FtStatus setBaudRate(int rate);
    FtStatus setDtr(bool on);
    FtStatus setRts(bool on);
    // True when the device took the mode; the status is kept as lastStatus().
    bool setBitMode(quint8 mask, quint8 mode);
    // The line every device of ours runs on: bit mode reset to plain serial, DTR on,
    // RTS off, 9600 baud. Stops at the first call the device refuses; true when all
    // four succeeded.
    bool applyLineSettings();

    std::optional<quint8> readByte();
    bool writeByte(quint8 byte);
    int bytesWaiting();
    // Bytes written that have not yet left the chip for the device. The chip cannot be
    // asked: a write returns as soon as its buffer has taken the bytes, which then
    // leave at the line's rate; so this is what their line time says is still there.
    int bytesPending() const;
    // Sleeps until what was written has left the chip: its line time from now, plus
    // drainMargin for the USB transfer and the chip's own handling. Reopening the chip
    // resets it, which would throw away whatever it still holds. False when the
    // device is gone.
    bool drain();
    static constexpr Millis drainMargin{5};

    // Status of the open or of the last bit-mode call.
    FtStatus lastStatus() const { return lastStatus_; }
    // True when the last attempt to fetch bytes from the device failed: the
    // connection can no longer be read.
    bool readFailed() const { return readFailed_; }
    // True when a read or write found the device gone (cable pulled).
    bool deviceGone() const { return deviceGone_; }

private:
    void fetchArrived();
    Nanos byteTime() const;

    FtdiApi &api_;
    Clock &clock_;
    FtStatus lastStatus_ = FtStatus::Ok;
    bool readFailed_ = false;
    bool deviceGone_ = false;
    std::deque<quint8> received_;
    std::optional<Nanos> fetchedAt_;  // when the chip was last asked for what has arrived
    int baudRate_ = 9600;
    Nanos lineFreeAt_{0};  // when the last byte written will have left the chip
};

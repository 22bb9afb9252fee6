/*
 * Carries raw bytes between the PC side and a SimDeviceLine in the clock's time. Each write is
 * stamped with the time the byte would finish on the wire and handed to the line at once. Reads
 * first move what the line has sent by now into arriving_, then into received_, either in whole
 * pieces or once the line has gone quiet. A polled link is read by its caller; the other kind runs
 * a 1 ms timer that announces arrivals through the handler given to setArrivalHandler.
 */
#include "sim/SimLink.h"

#include <algorithm>

SimLink::SimLink(Clock &clock, SimDevice &device, bool polled)
    : clock_(clock), line_(device), polled_(polled)
{
    // Only the COM-port kind gets a timer; a polled link leaves arrivalTimer_ empty, so open and
    // close check it before use.
    if (!polled_)
        arrivalTimer_ = clock_.createTimer(Millis(1), [this] { announceArrivals(); });
}

void SimLink::setArrivalHandler(std::function<void(int)> handler)
{
    arrivalHandler_ = std::move(handler);
}

bool SimLink::open()
{
    if (unplugged_)
        return false;
    // Opening a link that is already open keeps its buffered bytes; only a closed one starts
    // afresh.
    if (!open_) {
        open_ = true;
        // Whatever the device said while the cable was away is lost.
        line_.dropSent(clock_.now());
        arriving_.clear();
        received_.clear();
        if (arrivalTimer_)
            arrivalTimer_->start();
    }
    return true;
}

void SimLink::close()
{
    open_ = false;
    line_.dropSent(clock_.now());
    arriving_.clear();
    received_.clear();
    if (arrivalTimer_)
        arrivalTimer_->stop();
}

void SimLink::setUnplugged(bool unplugged)
{
    unplugged_ = unplugged;
    // Pulling the cable closes the link; plugging it back does not reopen it, and open refuses
    // while unplugged.
    if (unplugged_)
        close();
}

void SimLink::collectArrivals()
{
    const Nanos now = clock_.now();
    for (const SimTimedByte &arrived : line_.takeSent(now))
        arriving_.push_back(arrived);
    const auto handOver = [this](size_t count) {
        for (size_t i = 0; i < count; ++i) {
            received_.append(arriving_.front().byte);
            arriving_.pop_front();
        }
    };
    // A piece size of 0 or less hands every arrived byte over at once. With piece size 16 and 40
    // bytes arrived, two pieces of 16 go over; the last 8 wait until the newest of them is
    // quietGap (four byte times) old.
    if (pieceSize_ <= 0) {
        handOver(arriving_.size());
        return;
    }
    while (arriving_.size() >= size_t(pieceSize_))
        handOver(size_t(pieceSize_));
    if (!arriving_.empty() && now - arriving_.back().at >= quietGap)
        handOver(arriving_.size());
}

void SimLink::announceArrivals()
{
    // Like a COM port: new bytes are announced at once, bytes left waiting again
    // every 200 ms.
    const auto before = received_.size();
    collectArrivals();
    const Nanos now = clock_.now();
    const bool arrived = received_.size() != before;
    // Bytes still in received_ are announced again only once reannounceInterval has passed since
    // the last announcement.
    const bool stillWaiting = !received_.isEmpty() && now - lastAnnouncement_ >= reannounceInterval;
    if ((arrived || stillWaiting) && arrivalHandler_) {
        lastAnnouncement_ = now;
        arrivalHandler_(int(received_.size()));
    }
}

int SimLink::bytesWaiting()
{
    if (!open_)
        return 0;
    collectArrivals();
    return int(received_.size());
}

QByteArray SimLink::readAll()
{
    if (!open_) {
        // Like the USB-LNK cable, reading a released connection reopens it.
        if (polled_)
            open();
        // Even after reopening, this read returns nothing, and open has dropped what the device
        // sent meanwhile.
        return {};
    }
    collectArrivals();
    // received_ is left empty, so the next read returns only later bytes.
    return std::exchange(received_, QByteArray());
}

std::optional<quint8> SimLink::readByte()
{
    // bytesWaiting returns 0 on a closed link and collects arrivals first, so received_ is current
    // here.
    if (bytesWaiting() == 0)
        return std::nullopt;
    const quint8 byte = quint8(received_.front());
    received_.remove(0, 1);
    return byte;
}

bool SimLink::writeByte(quint8 byte)
{
    if (!open_)
        return false;
    // A byte starts at now or when the line is free, whichever is later. Three bytes written at
    // time 0 arrive at 1, 2 and 3 byte times.
    const Nanos atDevice = std::max(clock_.now(), pcLineFree_) + byteTime;
    pcLineFree_ = atDevice;
    line_.receive(byte, atDevice);
    return true;
}

bool SimLink::writeText(const QByteArray &text)
{
    // An empty text counts as a failed write; a failing byte stops the rest, and the bytes before
    // it have already gone.
    if (text.isEmpty())
        return false;
    for (char c : text)
        if (!writeByte(quint8(c)))
            return false;
    return true;
}

bool SimLink::drain()
{
    // The bytes written are on the wire until pcLineFree_.
    clock_.sleep(std::max(Nanos(0), pcLineFree_ - clock_.now()));
    return true;
}

#pragma once

#include "link/LinkPort.h"

// A link that hands everything to another and keeps account of drains: how many
// bytes were written since the last drain that succeeded. Whether drains succeed is
// the test's to say, as a port whose bytes cannot leave would answer.
class DrainWatchLink : public LinkPort {
public:
    explicit DrainWatchLink(LinkPort &inner) : inner_(inner) {}

    LinkKind kind() const override { return inner_.kind(); }
    bool isPolled() const override { return inner_.isPolled(); }
    void setArrivalHandler(std::function<void(int count)> handler) override // NOLINT(performance-unnecessary-value-param)
    {
        inner_.setArrivalHandler(std::move(handler));
    }
    bool open() override { return inner_.open(); }
    bool isOpen() const override { return inner_.isOpen(); }
    int bytesWaiting() override { return inner_.bytesWaiting(); }
    QByteArray readAll() override { return inner_.readAll(); }
    std::optional<quint8> readByte() override { return inner_.readByte(); }
    bool writeByte(quint8 byte) override
    {
        const bool written = inner_.writeByte(byte);
        if (written)
            ++undrained_;
        return written;
    }
    bool writeText(const QByteArray &text) override
    {
        if (text.isEmpty())
            return false;
        for (const char c : text)
            if (!writeByte(quint8(c)))
                return false;
        return true;
    }
    int bytesPending() override { return inner_.bytesPending(); }
    bool drain() override
    {
        ++drains_;
        const bool drained = inner_.drain() && drainSucceeds;
        if (drained)
            undrained_ = 0;
        return drained;
    }
    void close() override { inner_.close(); }

    // Bytes written since the last drain that succeeded.
    int undrained() const { return undrained_; }
    int drains() const { return drains_; }
    bool drainSucceeds = true;

private:
    LinkPort &inner_;
    int undrained_ = 0;
    int drains_ = 0;
};

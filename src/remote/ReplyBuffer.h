#pragma once

#include <QByteArray>
#include <optional>

// What the box has sent and the exchange has not yet taken. Every line ended by
// CR LF is one reply, taken in the order it came; two lines read together are two
// replies, and a line still without its CR LF waits for the rest.
//
// A line is bounded: a box that floods the line without ever ending it yields an
// overflowing reply, which the exchange judges as a wrong reply.
class ReplyBuffer {
public:
    // Longer than any reply the box gives (32 DTMF digits and "OK" at most).
    static constexpr qsizetype MaxLength = 256;

    struct Reply {
        QByteArray text;  // without its CR LF
        bool overflow = false;

        // As it came on the wire, for the report.
        QByteArray line() const { return overflow ? text : text + "\r\n"; }
    };

    void append(const QByteArray &bytes) { text_.append(bytes); }
    void clear() { text_.clear(); }
    // Everything not yet taken: complete lines and the start of the next.
    const QByteArray &text() const { return text_; }

    // The first reply waiting, if there is one, without taking it.
    std::optional<Reply> reply() const;
    // Takes the first reply waiting; the lines after it stay.
    std::optional<Reply> take();

private:
    QByteArray text_;
};

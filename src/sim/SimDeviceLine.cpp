/*
 * Times a SimDevice's traffic on a serial line. Each byte received first lets any pending
 * unprompted output go out, then queues the device's answer after the reaction time. transmit
 * stamps every outgoing byte on a line that carries one byte at a time.
 */
#include "sim/SimDeviceLine.h"

#include "sim/SimDevice.h"

#include <algorithm>

void SimDeviceLine::receive(quint8 byte, Nanos at)
{
    ++lineBytes_;
    // What the device had to say before this byte came goes out first.
    hear(at);
    // Set only after hear, so a pending unprompted reply is timed from the previous byte.
    lastArrival_ = at;
    transmit(at + reactionTime, device_.receive(byte, at));
}

std::vector<SimTimedByte> SimDeviceLine::takeSent(Nanos until)
{
    hear(until);
    std::vector<SimTimedByte> sent;
    while (!inFlight_.empty() && inFlight_.front().at <= until) {
        sent.push_back(inFlight_.front());
        inFlight_.pop_front();
    }
    return sent;
}

void SimDeviceLine::dropSent(Nanos now)
{
    hear(now);
    inFlight_.clear();
}

void SimDeviceLine::hear(Nanos until)
{
    const auto delay = device_.unpromptedReplyDelay();
    if (!delay || lastArrival_ + *delay > until)
        return;
    transmit(lastArrival_ + *delay, device_.takeUnpromptedReply());
}

void SimDeviceLine::transmit(Nanos readyAt, const QByteArray &reply)
{
    // The reply leaves the device byte after byte.
    Nanos departure = std::max(readyAt, lineFree_);
    // Two bytes ready at t on a free line arrive at t + 1,041,667 ns and t + 2,083,334 ns.
    for (const char byte : reply) {
        departure += byteTime;
        inFlight_.push_back({departure, byte});
    }
    lineFree_ = departure;
    lineBytes_ += reply.size();
}

/*
 * Simulates the BlackBox for tests. Bytes from the PC build up command lines, and each line runs
 * when its CR LF arrives; replies go into a queue of timed bytes for the PC. DTMF traffic becomes
 * time-keyed events in a multimap, which runLine carries out whenever advanceTo moves the box's
 * present forward. Every public entry point calls advanceTo first, so line events already due take
 * effect before the new input is handled. Fault plans are drawn from per command line, per reply
 * byte, per burst and per answer digit.
 */
#include "sim/SimBlackBox.h"

#include "sim/SimFault.h"

#include <algorithm>

namespace {

const QByteArray Ok = QByteArrayLiteral("OK");
const QByteArray Err = QByteArrayLiteral("ERR");
// A command line longer than this is line noise; the box forgets it.
constexpr qsizetype MaxCommandLength = 64;

}  // namespace

SimBlackBox::SimBlackBox(Clock &clock, SimRemoteCommunicator &communicator)
    : clock_(clock), communicator_(communicator)
{
}

void SimBlackBox::receive(quint8 byte)
{
    receive(byte, clock_.now());
}

void SimBlackBox::receive(quint8 byte, Nanos at)
{
    // Bringing the line up to date first means digits heard before this byte completes an
    // "AT@RECN" are already in collected_.
    advanceTo(at);
    line_.append(char(byte));
    if (line_.endsWith("\r\n")) {
        const QByteArray command = line_.chopped(2);
        line_.clear();
        // The command is recorded even if a fault later drops it, so tests see every line the PC
        // sent.
        commands.append(command);
        execute(command);
    } else if (line_.size() > MaxCommandLength) {
        line_.clear();
    }
}

QByteArray SimBlackBox::takeArrived(int capacity)
{
    advanceTo(clock_.now());
    QByteArray bytes;
    // Only bytes whose arrival time has passed leave the queue, in order and at most capacity of
    // them; the rest wait.
    while (!toPc_.empty() && toPc_.front().first <= now_ && bytes.size() < capacity) {
        bytes.append(toPc_.front().second);
        toPc_.pop_front();
    }
    return bytes;
}

std::vector<SimTimedByte> SimBlackBox::takeSent(Nanos until)
{
    advanceTo(until);
    std::vector<SimTimedByte> sent;
    while (!toPc_.empty() && toPc_.front().first <= until) {
        sent.push_back({toPc_.front().first, toPc_.front().second});
        toPc_.pop_front();
    }
    return sent;
}

void SimBlackBox::advanceTo(Nanos time)
{
    now_ = std::max(now_, time);
    runLine();
}

void SimBlackBox::inject(const QByteArray &bytes)
{
    advanceTo(clock_.now());
    queue(bytes, false);
}

void SimBlackBox::queue(const QByteArray &bytes, bool withFaults)
{
    // Reply bytes line up behind pcLineFree_, so replies never overlap. At byteTime each, "OK\r\n"
    // on a free line starting at t has fully arrived by t+4.17 ms.
    Nanos at = std::max(now_, pcLineFree_);
    for (const char byte : bytes) {
        char sent = byte;
        const SimFaultPlan::Strike strike = withFaults ? faults.replyBytes.next() : SimFaultPlan::Strike::None;
        // A lost byte takes no line time.
        if (strike == SimFaultPlan::Strike::Loss || strike == SimFaultPlan::Strike::Silence)
            continue;
        if (strike == SimFaultPlan::Strike::Corruption)
            sent = char(faults.replyBytes.corrupt(quint8(byte)));
        else if (strike == SimFaultPlan::Strike::Delay)
            at += faults.replyBytes.delay();
        if (!answersAtOnce)
            at += faults.slowReplies ? slowByteTime : byteTime;
        toPc_.emplace_back(at, sent);
    }
    pcLineFree_ = at;
}

void SimBlackBox::reply(const QByteArray &text, Nanos from)
{
    // The start is moved back so that from + commandDelay is no later than now_, and the reply is
    // due at once.
    if (answersAtOnce)
        from = std::min(from, now_) - commandDelay;
    pcLineFree_ = std::max(pcLineFree_, from + commandDelay);
    queue(text + "\r\n", true);
}

void SimBlackBox::remoteHangUp()
{
    advanceTo(clock_.now());
    communicator_.hangUp();
    // A Dead call makes runLine skip every line event until resetLine sets the call back to None.
    if (call_ != Call::None)
        call_ = Call::Dead;
}


void SimBlackBox::resetLine()
{
    offHook_ = false;
    call_ = Call::None;
    communicator_.hangUp();
    lineEvents_.clear();
    dtmfFree_ = now_;
    listening_ = false;
    collected_.clear();
}

void SimBlackBox::execute(const QByteArray &command)
{
    // The command gets no reply at all, but it is already recorded in commands.
    if (faults.silent || takeFault(faults.unanswered))
        return;
    const Nanos now = now_;
    switch (faults.commandLines.next()) {
    case SimFaultPlan::Strike::Loss:
    case SimFaultPlan::Strike::Silence:
        return;
    case SimFaultPlan::Strike::Corruption:
        reply(Err, now);
        return;
    case SimFaultPlan::Strike::Delay:
    // A Delay strike on a command line lets it run normally.
    case SimFaultPlan::Strike::None:
        break;
    }
    if (takeFault(faults.errReplies)) {
        reply(Err, now);
        return;
    }
    if (command == "AT@RESET") {
        resetLine();
        reply(QByteArrayLiteral("RESET"), now + resetTime);
    } else if (command == "AT@DEFAULT" || command == "AT@NORM" || command == "AT@BASIC") {
        reply(Ok, now);
    } else if (command == "ATA") {
        offHook_ = true;
        reply(Ok, now);
    } else if (command == "ATH") {
        resetLine();
        reply(Ok, now);
    } else if (command.startsWith("ATDE") && offHook_) {
        sendDigits(command.mid(4));
        // "OK" is timed from dtmfFree_, so it comes only after the digits have finished playing.
        reply(Ok, dtmfFree_);
    } else if (command == "AT@RECE") {
        // Listening already: what was heard stays for the next fetch.
        if (!listening_)
            collected_.clear();
        listening_ = true;
        reply(Ok, now);
    } else if (command == "AT@RECN") {
        fetchCollected(now);
    } else {
        reply(Err, now);
    }
}

void SimBlackBox::fetchCollected(Nanos now)
{
    auto inLongAnswer = [](const auto &event) {
        return event.second.kind != LineEvent::ToCommunicator && event.second.kind != LineEvent::PickUp
               && event.second.partOfLongAnswer;
    };
    // The answer is "NA" only while connected with digits of a multi-digit answer (or its end
    // marker) still pending; those events are erased.
    if (call_ == Call::Connected && std::any_of(lineEvents_.begin(), lineEvents_.end(), inLongAnswer)) {
        std::erase_if(lineEvents_, inLongAnswer);
        listening_ = false;
        reply(QByteArrayLiteral("NA"), now);
    } else {
        // The reply is the heard digits followed by "OK", for example "12OK". The collection is
        // emptied in both branches.
        reply(collected_ + Ok, now);
    }
    collected_.clear();
}

void SimBlackBox::sendDigits(const QByteArray &digits)
{
    // The box cannot hear while it sends tones.
    listening_ = false;
    // Tones start when the earlier tones end; a 5-digit burst holds the line for 500 ms.
    const Nanos start = std::max(now_, dtmfFree_);
    dtmfFree_ = start + digitTime * digits.size();
    // The first burst is the dialled number. It schedules the pick-up 1 s after dialling ends and
    // does not count in lineDigits.
    if (call_ == Call::None) {
        // The first digits after taking the line are the telephone number.
        call_ = Call::Ringing;
        lineEvents_.emplace(dtmfFree_ + pickUpDelay, Event{LineEvent::PickUp, {}});
        return;
    }
    lineDigits += digits.size();
    QByteArray heard = digits;
    // A noisy digit becomes '0' if it was 'D', and 'D' otherwise.
    for (char &digit : heard)
        if (takeFault(faults.noisyDigits))
            digit = digit == 'D' ? '0' : 'D';
    Nanos heardAt = dtmfFree_;
    switch (faults.bursts.next()) {
    case SimFaultPlan::Strike::Loss:
    case SimFaultPlan::Strike::Silence:
    case SimFaultPlan::Strike::Corruption:
        // The box has still answered "OK", but the communicator hears nothing.
        return;
    case SimFaultPlan::Strike::Delay:
        heardAt += faults.bursts.delay();
        break;
    case SimFaultPlan::Strike::None:
        break;
    }
    // A late burst is still heard before the bursts sent after it.
    heardAt = std::max(heardAt, lastBurstHeard_);
    lastBurstHeard_ = heardAt;
    lineEvents_.emplace(heardAt, Event{LineEvent::ToCommunicator, heard});
}

void SimBlackBox::answer(Nanos heardAt, const SimAnswer &answer)
{
    // Digit i arrives digitTime*(i+1) after begin. For a 3-digit answer heard at t these are
    // t+250, t+350 and t+450 ms when answer.delay is zero; any delay also pushes back every later
    // digit.
    const Nanos begin = heardAt + answerDelay + answer.delay;
    const qsizetype length = answer.digits.size();
    Nanos late{0};
    for (qsizetype i = 0; i < length; ++i) {
        QByteArray digit = answer.digits.mid(i, 1);
        const SimFaultPlan::Strike strike = faults.answerDigits.next();
        if (strike == SimFaultPlan::Strike::Loss || strike == SimFaultPlan::Strike::Silence)
            continue;
        if (strike == SimFaultPlan::Strike::Corruption)
            digit[0] = faults.answerDigits.corruptWithin(digit[0], "D1234567890*#ABC");
        else if (strike == SimFaultPlan::Strike::Delay)
            late += faults.answerDigits.delay();
        lineEvents_.emplace(begin + late + digitTime * (i + 1), Event{LineEvent::ToBox, digit, length > 1});
    }
    // The end marker shares the last digit's time. The multimap keeps equal keys in insertion
    // order, so the marker follows that digit.
    if (length >= blockAnswerDigits)
        lineEvents_.emplace(begin + late + digitTime * length, Event{LineEvent::AnswerEnd, {}, true});
}

// Carries out, in time order, what has happened on the telephone line by now.
void SimBlackBox::runLine()
{
    const Nanos now = now_;
    // Events run in time order, and same-time events run in insertion order. An extracted event is
    // gone even if it is then skipped.
    while (!lineEvents_.empty() && lineEvents_.begin()->first <= now) {
        const auto node = lineEvents_.extract(lineEvents_.begin());
        const Nanos at = node.key();
        const Event &event = node.mapped();
        if (event.kind == LineEvent::PickUp) {
            if (call_ == Call::Ringing) {
                call_ = Call::Connected;
                communicator_.pickUp();
            }
            continue;
        }
        if (call_ != Call::Connected)
            continue;
        if (event.kind == LineEvent::ToCommunicator) {
            answer(at, communicator_.hear(event.digits));
        } else if (event.kind == LineEvent::AnswerEnd) {
            if (listening_)
                reply(QByteArrayLiteral("FULL"), at);
        } else {
            // Answer digits count toward lineDigits even when they are lost or the box is not
            // listening.
            ++lineDigits;
            if (takeFault(faults.lostAnswers) || !listening_)
                continue;
            const char digit = event.digits[0];
            collected_.append(takeFault(faults.noisyAnswers) ? (digit == 'D' ? '0' : 'D') : digit);
        }
    }
}

/*
 * Reads the communicator's parameter memory over a borrowed remote link, one block at a time.
 * start() borrows the link and sends the first block request; each 80 ms tick then runs one step
 * chosen by state_. In WaitingForData a "FULL" line leads to fetching the block's digits, storing
 * them in the working image and asking for the box's checksum, while an "OK" arms the box once per
 * block. In WaitingForChecksum the fetched checksum is compared with the computed one: a match
 * moves to the next block, decoding the image when a phase's blocks are all read, and a mismatch,
 * "NA" or a time-out asks for the same block again. close() ends the reading and gives the link
 * back when it was borrowed.
 */
#include "remote/RemoteRead.h"

#include "app/LanguageTable.h"
#include "app/MessagePresenter.h"
#include "protocol/AlarmImageCodec.h"
#include "remote/RemoteLink.h"

namespace {

enum ReadText {
    ErrorWord = 35,
    CommunicationError = 36,
    NothingSelected = 45,
};

const QByteArray AnyLine;
const QByteArray ChecksumRequest = QByteArrayLiteral("ATDE8**\r\n");

// A block is asked for again after the reply time-out and this many ticks more:
// 135 ticks of 80 ms (about 11 s), 275 with a GSM connection.
constexpr int TimeoutMargin = 25;
constexpr int WrongReplyLimit = 10;
// 100 passes, each paused at least the link's 16 ms minimum, so a short poll lasts at least about
// 1.6 s.
constexpr int ShortPoll = 100;
// 1000 passes of at least 16 ms each: the checksum request's OK is awaited for at least about 16
// s.
constexpr int ChecksumPoll = 1000;

constexpr Millis StartPause{100};
constexpr Millis ChecksumRequestPause{300};
constexpr Millis ReceivePause{5};
constexpr Millis ArmPause{40};
constexpr Millis ChecksumWait{1500};
constexpr Millis GsmChecksumWait{5000};
constexpr Millis NextBlockPause{100};
constexpr Millis RequestPause{1000};

}  // namespace

RemoteRead::RemoteRead(RemoteLink &link, Clock &clock, MessagePresenter &messages, const LanguageTable &texts,
                       RemoteReadView &view, const ReadImages &images, ParameterSet &set, ParameterStatus &status,
                       CommunicatorModel model)
    : RemoteJob(link, clock, messages, texts, "Read report "), view_(view), images_(images), set_(set),
      status_(status), model_(model), timer_(clock.createTimer(tickInterval, [this] { tick(); }))
{
}

RemoteRead::~RemoteRead()
{
    // Stopped here so that no tick can reach a destroyed reading.
    timer_->stop();
}

ReadBlock RemoteRead::currentBlock() const
{
    const std::vector<ReadBlock> &blocks = phaseBlocks(phase_);
    // An index past the phase's blocks yields an empty block instead of reading out of range.
    return blockIndex_ < blocks.size() ? blocks[blockIndex_] : ReadBlock{};
}

bool RemoteRead::isTimerActive() const
{
    return timer_->isActive();
}

void RemoteRead::setProgress(int position)
{
    progress_ = position;
    view_.setProgress(progress_, progressMaximum_);
}

void RemoteRead::restartTimer()
{
    // A fail or close has already left the working states, so the timer then stays stopped.
    if (state_ == State::WaitingForData || state_ == State::WaitingForChecksum)
        timer_->start();
}

void RemoteRead::resetCounters()
{
    replyWaitTicks_ = 0;
    wrongReplies_ = 0;
    // Cleared so that the next block arms the box with the receive command again.
    receiveSent_ = false;
}

bool RemoteRead::start(const ReadChoices &choices, bool gsm)
{
    if (state_ != State::Ready)
        return false;
    if (!choices.any()) {
        messages_.showMessage(text(NothingSelected));
        return false;
    }
    // The guard marks a step as running, so a cancel asked for during the pauses below waits until
    // start() has unwound.
    const DeferredCancel::Step step(cancel_);
    choices_ = choices;
    gsm_ = gsm;
    progressMaximum_ = 1;
    setProgress(1);
    // lendLink may wait up to 10 s for a keep-alive exchange to finish.
    if (!link_.lendLink()) {
        // The connection ended while the keep-alive finished its exchange.
        close();
        return false;
    }
    resetCounters();
    digits_.clear();
    images_.working = baselineAlarmImage(set_, status_, model_);
    images_.previous = images_.working;
    link_.receiveBuffer().clear();
    state_ = State::WaitingForData;
    // start() still returns true when a cancel arrived here: the link is already lent and state_
    // has left Ready, so close() gives it back.
    clock_.wait(StartPause);
    if (!mayGoOn())
        return true;
    phase_ = choices.first();
    blockIndex_ = 0;
    progressMaximum_ = choices.progressMaximum();
    setProgress(progress_);
    blockCounter_ = 0;
    view_.setBlockCounter(blockCounter_);
    sendRequest();
    return true;
}

void RemoteRead::sendRequest()
{
    const ReadBlock block = currentBlock();
    view_.setPosition(QStringLiteral("%1-%2-%3").arg(block.bank).arg(block.block).arg(int(phase_)));
    send(block.request());
    state_ = State::WaitingForData;
    timer_->start();
}

bool RemoteRead::timedOut() const
{
    // Counted in ticks, each tick adding one and each taken reply line resetting it to zero.
    return replyWaitTicks_ > replyTimeoutTicks(gsm_) + TimeoutMargin;
}

std::optional<QByteArray> RemoteRead::poll(const QByteArray &awaited, int passes, Millis each)
{
    // pollFor keeps the number of passes it made in wrongReplies_, so wrongReply() counts from
    // there.
    return link_.pollFor(awaited, passes, each, wrongReplies_);
}

bool RemoteRead::isWorking() const
{
    return state_ == State::WaitingForData || state_ == State::WaitingForChecksum;
}

void RemoteRead::tick()
{
    // The timer is stopped on entry and only restarted by the step, so ticks never overlap.
    timer_->stop();
    const DeferredCancel::Step step(cancel_);
    ++replyWaitTicks_;
    if (state_ == State::WaitingForData)
        dataStep();
    else if (state_ == State::WaitingForChecksum)
        checksumStep();
}

void RemoteRead::reRequest(const QByteArray &note)
{
    // Sending drops what is left of the old exchange, a piece of a line included.
    send(currentBlock().request(), note);
    // The progress bar falls back to position 2 for the repeated block.
    setProgress(2);
    resetCounters();
    digits_.clear();
    state_ = State::WaitingForData;
    restartTimer();
}

void RemoteRead::fail(int key, const QString &detail, bool closeDialog)
{
    state_ = State::Stopped;
    messages_.showMessage(text(key) + detail);
    if (closeDialog)
        close();
}

// The lines after the wrong one stay: they are the next replies.
void RemoteRead::wrongReply()
{
    // Pre-incremented: the eleventh wrong reply in a row fails and closes the dialog.
    if (++wrongReplies_ > WrongReplyLimit)
        fail(CommunicationError, QStringLiteral(" - 'RECE -> OK'"), true);
    else
        restartTimer();
}

// The next reply line, one a tick in the order the lines came. While a line is still
// arriving the timer runs on; after a time-out the block is asked for again with the
// note.
std::optional<ReplyBuffer::Reply> RemoteRead::nextReply(const QByteArray &timeoutNote)
{
    // The time-out is judged before reading, so a reply arriving in the same tick is dropped with
    // the old exchange.
    if (timedOut()) {
        reRequest(timeoutNote);
        return std::nullopt;
    }
    ReplyBuffer &buffer = link_.receiveBuffer();
    buffer.append(link_.blackBox().readBlackBox());
    // take() gives at most one whole line; the rest, a partial line included, stays in the buffer
    // for later ticks.
    std::optional<ReplyBuffer::Reply> reply = buffer.take();
    if (!reply) {
        restartTimer();
        return std::nullopt;
    }
    replyWaitTicks_ = 0;
    return reply;
}

void RemoteRead::dataStep()
{
    const std::optional<ReplyBuffer::Reply> reply = nextReply("   repeat time");
    if (!reply)
        return;
    // An overflowing line is wrong even when its text starts as expected.
    if (!reply->overflow && reply->text == "FULL")
        afterFull(*reply);
    else if (!reply->overflow && reply->text == OkReply)
        afterReceiveOk(*reply);
    else
        wrongReply();
}

void RemoteRead::afterFull(const ReplyBuffer::Reply &full)
{
    received(full.line());
    send(FetchCommand);
    const std::optional<QByteArray> fetched = poll(AnyLine, ShortPoll, Millis(1));
    if (!fetched) {
        fail(ErrorWord, QStringLiteral(" - RECN  not receive OK"), false);
        return;
    }
    received(*fetched);
    // The digits are the line without its "OK" and CR LF.
    digits_.append(fetched->left(std::max<qsizetype>(0, fetched->size() - 4)));
    const QByteArray bytes = decodeBlockDigits(digits_);
    // The block's decoded bytes overwrite readBlockLength bytes at its place in the image; the
    // checksum is later compared with this value.
    images_.working.replace(currentBlock().imageOffset(), readBlockLength, bytes);
    computedChecksum_ = blockChecksum(bytes);
    images_.fresh = images_.working;

    clock_.wait(ChecksumRequestPause);
    if (!mayGoOn())
        return;
    send(ChecksumRequest, "   checksum");
    setProgress(progress_ + 1);
    resetCounters();
    // The state changes before polling, so a restartTimer() after a failure or a wait resumes in
    // the checksum step.
    state_ = State::WaitingForChecksum;
    const std::optional<QByteArray> accepted = poll(OkReply, ChecksumPoll, Millis(2));
    if (!accepted) {
        fail(ErrorWord, QStringLiteral(" - 8**  not receive OK"), true);
        return;
    }
    received(*accepted);
    clock_.wait(ReceivePause);
    if (!mayGoOn())
        return;
    // Its "OK" is the reply the checksum step waits for.
    send(ReceiveCommand);
    clock_.wait(ArmPause);
    restartTimer();
}

void RemoteRead::afterReceiveOk(const ReplyBuffer::Reply &ok)
{
    received(ok.line());
    // Only the first OK of a block sends the receive command; later OKs just keep the timer
    // running.
    if (!receiveSent_) {
        receiveSent_ = true;
        send(ReceiveCommand);
        const std::optional<QByteArray> armed = poll(OkReply, ShortPoll, Millis(1));
        if (!armed) {
            fail(ErrorWord, QStringLiteral(" - RECE2   not receive OK"), true);
            return;
        }
        received(*armed);
    }
    restartTimer();
}

void RemoteRead::checksumStep()
{
    const std::optional<ReplyBuffer::Reply> reply = nextReply("   repeat timeout");
    if (!reply)
        return;
    // The box's "OK" to "AT@RECE": a line of two characters.
    if (reply->overflow || reply->text.size() != 2) {
        wrongReply();
        return;
    }
    received(reply->line());
    // A GSM connection waits 5 s before the fetch, others 1.5 s.
    clock_.wait(gsm_ ? GsmChecksumWait : ChecksumWait);
    if (!mayGoOn())
        return;
    send(FetchCommand);
    const std::optional<QByteArray> answer = poll(AnyLine, ShortPoll, Millis(1));
    if (!answer) {
        fail(ErrorWord, QStringLiteral(" - RECN    not receive OK"), false);
        return;
    }
    checksumReceived(*answer);
}

void RemoteRead::checksumReceived(const QByteArray &answer)
{
    received(answer);
    // The fetch waited: a re-request goes only from a reading still under way.
    if (!mayGoOn())
        return;
    // A reply starting with "NA" carries no checksum: the block is asked for again.
    if (answer.startsWith("NA")) {
        reRequest("   repeat timeout");
        return;
    }
    // A reply shorter than two bytes is compared with '\0' in place of each missing byte.
    const QString checksum = hexDigitOf(answer.size() > 0 ? answer[0] : '\0')
                             + hexDigitOf(answer.size() > 1 ? answer[1] : '\0');
    if (checksum != computedChecksum_) {
        reRequest("   repeat for checksum" + checksum.toUtf8() + " <> " + computedChecksum_.toUtf8());
        return;
    }
    nextBlock();
}

void RemoteRead::nextBlock()
{
    setProgress(progress_ + 1);
    resetCounters();
    digits_.clear();
    clock_.wait(NextBlockPause);
    view_.setBlockCounter(++blockCounter_);
    // The counter rises once per block and once more at each phase's end, after the phase was
    // decoded.
    if (++blockIndex_ >= phaseBlocks(phase_).size()) {
        decodePhase();
        view_.setBlockCounter(++blockCounter_);
        phase_ = choices_.after(phase_);
        blockIndex_ = 0;
        // No chosen phase remains: the reading has finished and closes, giving the link back.
        if (phase_ == ReadPhase::None) {
            state_ = State::Finished;
            close();
            return;
        }
    }
    if (!mayGoOn())
        return;
    clock_.wait(RequestPause);
    if (!mayGoOn())
        return;
    sendRequest();
}

// Decodes only a sound image: one whose marker byte did not arrive would reset every
// value to the model's defaults.
void RemoteRead::decodePhase()
{
    // Byte 15 of the image must hold the marker; decodeRefused_ then makes close() report the
    // reading as not finished.
    if (quint8(images_.working.at(15)) != imageMarker) {
        decodeRefused_ = true;
        messages_.showMessage(ImageDecodeResult{ImageFailure::Memory}.message(texts_));
        return;
    }
    decodeAlarmImage(images_.working, model_, set_, status_);
    view_.phaseDecoded(phase_);
}

void RemoteRead::close()
{
    // A second call, from a failure and then Cancel for instance, does nothing.
    if (state_ == State::Closed)
        return;
    timer_->stop();
    const bool finished = state_ == State::Finished && !decodeRefused_;
    // Only start() leaves Ready, and only after the link was lent, so any other state means the
    // link must be taken back.
    const bool lent = state_ != State::Ready;
    state_ = State::Closed;
    // The report is finished before the view learns the dialog closes.
    finishReport();
    view_.closed(finished);
    if (lent)
        link_.takeLinkBack();
}

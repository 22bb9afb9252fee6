/*
 * Drives one box over a telephone line: finding and opening a box, dialling a communicator through
 * a table of command steps, and then keeping the connection alive with a repeating table until it
 * is ended, lent to a read or write job, or taken back. One timer calls remoteTick, which
 * dispatches on connected_ and dialling_. Each tick reads the box into buffer_, judges at most one
 * reply against the current step, and restarts the timer only when the exchange goes on. Every
 * wait goes through pause, which reports whether a cancel or a change of exchange_ came during it;
 * the caller then returns without sending. Every cancel and disconnect ends in hangUpBlackBox.
 */
#include "remote/RemoteLink.h"

#include "app/CommLog.h"
#include "app/LanguageTable.h"
#include "app/MessagePresenter.h"
#include "remote/RemoteView.h"

#include <QDateTime>
#include <QLocale>

namespace {

const QString Section = QStringLiteral("Remote");
const QString EndedLine = QStringLiteral(">>> Remote programing ended <<<");
const QByteArray Err = QByteArrayLiteral("ERR");

// Texts of the Remote section used here.
enum RemoteText {
    NoBlackBox = 31,
    NoneSelected = 32,
    CannotConnect = 33,
    BlackBoxWord = 37,
    NotConnected = 38,
    UsbBlackBox = 39,
    NotReplied = 41,
    Connecting = 42,
    ErrTimeout = 43,
    RepeatTimeout = 44,
};

constexpr Millis ResetDelay{100};
constexpr Millis ConnectedDelay{1000};
constexpr Millis KeepAliveResend{500};
constexpr Millis FetchDelay{500};
constexpr Millis TakeBackDelay{2000};
constexpr Millis HangUpGap{1000};
constexpr Millis BasicModeSettle{500};

QByteArray timeText()
{
    return QLocale::system().toString(QTime::currentTime(), QLocale::LongFormat).toUtf8();
}

}  // namespace

RemoteLink::RemoteLink(FtdiApi &api, Clock &clock, MessagePresenter &messages, const LanguageTable &texts,
                       CommLog *log, RemoteView *view)
    : box_(api, clock), clock_(clock), messages_(messages), texts_(texts), log_(log),
      timer_(clock.createTimer(tickInterval, [this] { remoteTick(); })), cancel_([this] { actOnCancel(); })
{
    setView(view);
}

RemoteLink::~RemoteLink() = default;

void RemoteLink::setView(RemoteView *view)
{
    // With a null view, calls go to one shared default-constructed RemoteView, so view_ is never
    // null and no caller needs to check it.
    static RemoteView nowhere;
    view_ = view ? view : &nowhere;
}

bool RemoteLink::isTimerActive() const
{
    return timer_->isActive();
}

QString RemoteLink::text(int key) const
{
    return texts_.text(Section, key);
}

void RemoteLink::log(const QString &line)
{
    if (log_)
        log_->writeLine(line);
}

void RemoteLink::logEnded(const QString &line)
{
    log(line + CommLog::dateTimeText());
    log(EndedLine);
}

// --- Connect menu and dialog ---

bool RemoteLink::beginConnect()
{
    box_.listBlackBoxes();
    // Only entries counted by prefixedCount let the menu go on; with none, the remembered choice
    // goes back to the first entry.
    if (box_.prefixedCount() == 0) {
        selectedIndex_ = 0;
        view_->setBlackBoxCaption(QString());
        messages_.showMessage(text(NoBlackBox));
        return false;
    }
    log(QStringLiteral(">>> Remote programing <<<"));
    // The box chosen last time, as it is listed now.
    log(QStringLiteral("Blackbox: ") + box_.deviceList().value(selectedIndex_));
    return true;
}

bool RemoteLink::selectBlackBox(int index)
{
    const QString serial = box_.deviceList().value(index);
    selectedIndex_ = index;
    try {
        // openBlackBox releases any earlier box first. If the FT232 constructor throws, release
        // also clears the kept serial number, so readBlackBox does not keep trying to reopen a box
        // that never opened.
        box_.openBlackBox(serial);
    } catch (const FT232Error &) {
        box_.release();
        view_->setBlackBoxCaption(serial);
        messages_.showMessage(text(UsbBlackBox) + u' ' + serial + u' ' + text(NotConnected));
        return false;
    }
    view_->blackBoxSelected(serial);
    log(QStringLiteral("- connected BlackBox -  > in time: ") + CommLog::dateTimeText());
    return true;
}

void RemoteLink::startDialling(const DialParameters &dial)
{
    // The Step keeps this method marked as running on cancel_ until it returns, and clear discards
    // a cancel left over from before.
    const DeferredCancel::Step step(cancel_);
    cancel_.clear();
    beginExchange();
    table_ = buildDialTable(dial);
    gsm_ = dial.gsm;
    resetCounters();
    connected_ = false;
    step_ = 0;
    stepCount_ = DialStep::Count;
    view_->showDialStep(step_);
    buffer_.clear();
    // Dialling from here on, so that a cancel during the first pause hangs up.
    dialling_ = true;
    // If a cancel or a new exchange comes during this pause, nothing is sent and the timer is not
    // started.
    if (!pause(ResetDelay))
        return;
    sendStep();
    log(QStringLiteral("dial: ") + dial.telephoneNumber);
    restartTimer();
}

// Each way out stops the exchange first: the hang-up's pauses let timers run.
void RemoteLink::cancelBeforeSelect()
{
    beginExchange();
    view_->connectAbandoned();
    dialling_ = false;
    timer_->stop();
    hangUpBlackBox();
    // Only this way out releases the box; cancelAfterSelect leaves it open.
    if (box_.isOpen())
        box_.release();
    logEnded(QStringLiteral("close remote before connect communicator: "));
}

void RemoteLink::cancelAfterSelect()
{
    beginExchange();
    view_->connectAbandoned();
    dialling_ = false;
    timer_->stop();
    hangUpBlackBox();
    logEnded(QStringLiteral("disconnect Blackbox before connect communicator: "));
}

void RemoteLink::finishConnectDialog()
{
    // An open box after the dialog means one was chosen; otherwise the choice is reset and the
    // user is told that none was selected.
    if (box_.isOpen())
        return;
    selectedIndex_ = 0;
    view_->setBlackBoxCaption(QString());
    messages_.showMessage(text(NoneSelected));
}

// --- Ending ---

void RemoteLink::requestCancel()
{
    cancel_.request();
}

void RemoteLink::actOnCancel()
{
    // A cancel during a connection disconnects, during dialling it hangs up, and otherwise it does
    // nothing.
    if (remoteMode_)
        remoteDisconnect();
    else if (dialling_)
        cancelAfterSelect();
}

void RemoteLink::remoteDisconnect()
{
    beginExchange();
    dialling_ = false;
    connected_ = false;
    // With lent_ cleared, takeLinkBack from a job that still holds the link returns without
    // restarting the keep-alive.
    lent_ = false;
    timer_->stop();
    hangUpBlackBox();
    remoteMode_ = false;
    view_->remoteDisconnected();
    logEnded(QStringLiteral("disconnect Blackbox: "));
}

void RemoteLink::hangUpBlackBox()
{
    if (!box_.hasDevice())
        return;
    // Hanging up is how every way out ends: it runs to its end even when a cancel
    // comes meanwhile. No reply is judged; each command drops what came before it,
    // and the next command after the hang-up drops the box's answers to it.
    sendCommand(QByteArrayLiteral("ATDE9\r\n"));
    clock_.wait(HangUpGap);
    sendCommand(QByteArrayLiteral("ATDE9\r\n"));
    clock_.wait(HangUpGap);
    sendCommand(QByteArrayLiteral("ATH\r\n"));
    clock_.wait(HangUpGap);
    sendCommand(QByteArrayLiteral("AT@BASIC\r\n"));
    clock_.wait(BasicModeSettle);
}

void RemoteLink::hangUpOnExit()
{
    beginExchange();
    lent_ = false;
    timer_->stop();
    dialling_ = false;
    connected_ = false;
    // The window saying so is painted meanwhile.
    clock_.wait(Millis(100));
    hangUpBlackBox();
}

void RemoteLink::fail(const QString &reason)
{
    remoteDisconnect();
    messages_.showMessage(text(CannotConnect) + QStringLiteral(" '") + reason + u'\'');
}

// --- Lending to the read and write dialogs ---

bool RemoteLink::lendLink()
{
    const Nanos begin = clock_.now();
    // The loop waits in tick-sized steps, for at most lendWait, while a keep-alive cycle is in
    // progress, so the link is lent between cycles. A connection that ended meanwhile has
    // remoteMode_ false, and nothing is lent.
    while (connected_ && !idle_ && clock_.now() - begin < lendWait)
        clock_.wait(tickInterval);
    if (!remoteMode_)
        return false;
    beginExchange();
    connected_ = false;
    timer_->stop();
    lent_ = true;
    return true;
}

void RemoteLink::takeLinkBack()
{
    const DeferredCancel::Step step(cancel_);
    // A connection ended while it was lent has no keep-alive to go back to.
    if (!lent_)
        return;
    lent_ = false;
    beginExchange();
    // The keep-alive restarts at its first step after TakeBackDelay. Unlike remoteConnected, this
    // leaves connectionStart_ and keepAliveCycles_ as they were.
    table_ = buildKeepAliveTable();
    connected_ = true;
    dialling_ = false;
    resetCounters();
    step_ = 0;
    stepCount_ = KeepAliveStepCount;
    idle_ = false;
    buffer_.clear();
    if (!pause(TakeBackDelay))
        return;
    sendStep();
    cycleStart_ = clock_.now();
    restartTimer();
}

// Each pass waits at least pollPassMinimum, reads the box and takes every complete reply,
// gathering their lines. The gathered lines come back as soon as a reply that did not overflow
// ends with awaited, or with any such reply when awaited is empty. After maxPasses without a
// match, the result is empty and the taken lines are gone; passes tells the caller how many passes
// were used.
std::optional<QByteArray> RemoteLink::pollFor(const QByteArray &awaited, int maxPasses, Millis each, int &passes)
{
    QByteArray taken;
    passes = 0;
    while (passes < maxPasses) {
        clock_.wait(std::max(each, pollPassMinimum));
        ++passes;
        buffer_.append(box_.readBlackBox());
        while (const std::optional<ReplyBuffer::Reply> reply = buffer_.take()) {
            taken += reply->line();
            if (!reply->overflow && (awaited.isEmpty() || reply->text.endsWith(awaited)))
                return taken;
        }
    }
    return std::nullopt;
}

void RemoteLink::sendCommand(const QByteArray &command)
{
    (void)box_.readBlackBox();
    buffer_.clear();
    box_.sendBlackBox(command);
}

// --- The exchange ---

void RemoteLink::resetCounters()
{
    timeoutRepeats_ = 0;
    errRepeats_ = 0;
    wrongReplies_ = 0;
    replyWaitStart_ = clock_.now();
}

void RemoteLink::restartTimer()
{
    timer_->start();
}

bool RemoteLink::pause(Millis duration)
{
    const quint64 exchange = exchange_;
    clock_.wait(duration);
    // A false result means the caller must send nothing more, because the exchange it belongs to
    // has been cancelled or replaced.
    return !cancel_.requested() && exchange_ == exchange;
}

void RemoteLink::sendStep()
{
    // The caller keeps step_ below stepCount_: dialStepSucceeded returns before sending when the
    // last step is passed, and the keep-alive wraps step_ around.
    const QByteArray &command = table_[size_t(step_)].command;
    sendCommand(command);
    replyWaitStart_ = clock_.now();
    if (log_ && log_->isEnabled())
        log_->writeRaw("    > " + QByteArray::number(step_) + " send: " + command + "        /" + timeText() + '/');
}

void RemoteLink::readIntoBuffer()
{
    buffer_.append(box_.readBlackBox());
    // Buffers of two bytes or fewer are not logged.
    if (log_ && log_->isEnabled() && buffer_.text().size() > 2)
        log_->writeRaw("    > " + QByteArray::number(step_) + " receive: " + buffer_.text() + "         /" + timeText()
                       + '/');
}

void RemoteLink::remoteTick()
{
    // The timer is stopped on entry, and each path restarts it only when the exchange goes on, so
    // a branch that fails or disconnects leaves it stopped.
    timer_->stop();
    const DeferredCancel::Step step(cancel_);
    if (connected_)
        keepAliveTick();
    else if (dialling_)
        dialTick();
    else
        restartTimer();
}

void RemoteLink::dialTick()
{
    view_->showDialStep(step_);
    // On a time-out the step is sent again and the wait starts over. With a repeatLimit of r, the
    // time-out numbered r+1 in a row fails the connection.
    if (clock_.now() - replyWaitStart_ > replyTimeout) {
        sendStep();
        view_->setDialStatus(DialStatus::TimedOut);
        if (++timeoutRepeats_ > repeatLimit) {
            fail(text(RepeatTimeout));
            return;
        }
        restartTimer();
        return;
    }
    readIntoBuffer();
    // One reply a tick, in the order the lines came; the next waits for the next tick.
    const std::optional<ReplyBuffer::Reply> reply = buffer_.take();
    if (!reply) {
        restartTimer();
        return;
    }
    const ExchangeStep &current = table_[size_t(step_)];
    view_->traceReply(reply->text, current.command);
    // Any reply, even a wrong one, resets the time-out count and the reply clock.
    timeoutRepeats_ = 0;
    replyWaitStart_ = clock_.now();

    // ERR sends the step again and is counted apart from wrong replies; any other reply clears
    // that count.
    if (!reply->overflow && reply->text == Err) {
        sendStep();
        view_->setDialStatus(DialStatus::Refused);
        if (++errRepeats_ > repeatLimit)
            fail(text(ErrTimeout));
        else
            restartTimer();
        return;
    }
    errRepeats_ = 0;

    if (!reply->overflow && current.accepts(reply->text)) {
        wrongReplies_ = 0;
        view_->setDialStatus(DialStatus::Normal);
        if (current.replyIsSuffix)
            view_->setDialStatusText(text(Connecting));
        dialStepSucceeded();
        return;
    }
    // For a step whose accepted reply is a suffix, a reply that does not match only keeps the wait
    // going and is not counted as wrong.
    if (current.replyIsSuffix) {
        // The box is still starting up: wait for its reset line.
        view_->setDialStatus(DialStatus::NoReset);
        restartTimer();
        return;
    }
    if (step_ == DialStep::FetchA || step_ == DialStep::FetchB) {
        // The communicator did not answer: ask it again.
        step_ = step_ == DialStep::FetchA ? DialStep::SelectCommunicator : DialStep::KeepAliveProbe;
        view_->setDialStatus(DialStatus::Redialled);
        sendNextDialStep();
        return;
    }
    if (++wrongReplies_ > repeatLimit) {
        fail(text(NotReplied) + QString::fromLatin1(current.command));
        return;
    }
    restartTimer();
}

void RemoteLink::dialStepSucceeded()
{
    // Accepting the Dial step adds a wait that depends on gsm_ before the next step is sent.
    if (step_ == DialStep::Dial && !pause(dialWait(gsm_)))
        return;
    ++step_;
    // Passing the last dial step switches the link over to the keep-alive table.
    if (step_ == stepCount_) {
        remoteConnected();
        view_->setDialStatus(DialStatus::Connected);
        return;
    }
    sendNextDialStep();
}

void RemoteLink::sendNextDialStep()
{
    if (!pause(pauseBeforeDialStep(step_)))
        return;
    // The counters are cleared whenever the dial runs through an earlier step, so only rounds that
    // come straight back to the limited step add up.
    if (step_ < DialStep::SelectCommunicator)
        selectPasses_ = 0;
    if (step_ < DialStep::KeepAliveProbe)
        probePasses_ = 0;
    if (limitRedials(selectPasses_, DialStep::SelectCommunicator, QStringLiteral("'B -> A'"))
        || limitRedials(probePasses_, DialStep::KeepAliveProbe, QStringLiteral("'8A -> B'")))
        return;
    sendStep();
    restartTimer();
}

// The communicator is asked at most this often in a row to answer "A" (wrong
// parallel number) or "B" (wrong password); then the attempt ends as by the first
// Cancel. True when it ended.
bool RemoteLink::limitRedials(int &passes, int limitStep, const QString &failure)
{
    // With a redialLimit of r, sending limitStep for the time numbered r+1 in a row ends the
    // attempt; cancelBeforeSelect also releases the box.
    if (step_ != limitStep || ++passes <= redialLimit)
        return false;
    messages_.showMessage(text(CannotConnect) + failure);
    cancelBeforeSelect();
    return true;
}

void RemoteLink::remoteConnected()
{
    beginExchange();
    table_ = buildKeepAliveTable();
    connected_ = true;
    // Set only here: taking the link back keeps the start time and the cycle count of the first
    // connection.
    connectionStart_ = clock_.now();
    keepAliveCycles_ = 0;
    dialling_ = false;
    resetCounters();
    step_ = 0;
    stepCount_ = KeepAliveStepCount;
    idle_ = false;
    remoteMode_ = true;
    view_->remoteConnected();
    log(QStringLiteral("Connect to communicator remote"));
    log(QStringLiteral("  "));
    if (!pause(ConnectedDelay))
        return;
    sendStep();
    cycleStart_ = clock_.now();
    restartTimer();
}

void RemoteLink::keepAliveTick()
{
    if (idle_) {
        // Once idle for keepAliveIdle, a new cycle starts at step 0, because step_ wrapped to 0
        // when idle_ was set.
        if (clock_.now() - idleStart_ > keepAliveIdle) {
            idle_ = false;
            ++keepAliveCycles_;
            sendStep();
            cycleStart_ = clock_.now();
        }
        restartTimer();
        return;
    }
    readIntoBuffer();
    const std::optional<ReplyBuffer::Reply> reply = buffer_.take();
    if (reply) {
        judgeKeepAliveReply(*reply);
        return;
    }
    // The limit runs from the start of the cycle, so it covers the whole cycle and not a single
    // reply.
    if (clock_.now() - cycleStart_ > keepAliveLimit) {
        fail(text(RepeatTimeout));
        return;
    }
    restartTimer();
}

void RemoteLink::judgeKeepAliveReply(const ReplyBuffer::Reply &reply)
{
    if (!reply.overflow && reply.text == Err) {
        sendStep();
        if (++errRepeats_ > repeatLimit)
            fail(text(ErrTimeout));
        else
            restartTimer();
        return;
    }
    errRepeats_ = 0;
    // A wrong reply restarts the cycle at step 0 after KeepAliveResend. wrongReplies_ is cleared
    // only when the last step is accepted, so wrong replies add up across restarted cycles until
    // one completes.
    if (reply.overflow || !table_[size_t(step_)].accepts(reply.text)) {
        if (++wrongReplies_ > keepAliveWrongLimit) {
            remoteDisconnect();
            messages_.showMessage(text(CannotConnect) + QStringLiteral("'8A -> B'"));
            return;
        }
        step_ = 0;
        if (!pause(KeepAliveResend))
            return;
        sendStep();
        restartTimer();
        return;
    }
    if (step_ == KeepAliveStepCount - 1)
        wrongReplies_ = 0;
    // With a three-step table, for example, accepting step 1 moves to step 2, which is sent after
    // FetchDelay. Accepting step 2 wraps to 0, and the link then goes idle without sending.
    step_ = (step_ + 1) % stepCount_;
    if (step_ == KeepAliveStepCount - 1 && !pause(FetchDelay))
        return;
    if (step_ != 0) {
        sendStep();
    } else {
        idleStart_ = clock_.now();
        idle_ = true;
    }
    restartTimer();
}

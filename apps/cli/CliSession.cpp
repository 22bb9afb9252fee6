/*
 * Holds one command-line connection to a real or simulated device and runs the protocol's
 * asynchronous exchange until it finishes. connect must come first, since it creates the exchange
 * that identify, readBlock and writeBlock use. The session passes itself to the exchange as its
 * callback target. blockRead and blockToWrite move blocks through lastBlock_ and blockToWrite_,
 * and setProgress draws a terminal bar. Messages go to standard error.
 */
#include "CliSession.h"

#include "CliOutput.h"

#include "link/ComLink.h"
#include "protocol/DeviceBlock.h"
#include "protocol/WholeReply.h"
#include "sim/VirtualClock.h"

#include <cstdio>
#include <unistd.h>

void StderrPresenter::showMessage(const QString &text)
{
    printError(text);
}

namespace {

// The virtual clock is used only when simulated time is asked for and the port is "sim:"; every
// other port gets QtClock.
std::unique_ptr<Clock> sessionClock(const QString &port, bool simulatedTime)
{
    if (simulatedTime && port.startsWith(QLatin1String("sim:")))
        return std::make_unique<VirtualClock>();
    return std::make_unique<QtClock>();
}

}  // namespace

// Without a port option, the port configured for TKV-C2 is used. The communication log exists only
// when a log file is given, so identification_ may receive a null log.
CliSession::CliSession(const CliOptions &options, bool simulatedTime)
    : options_(options),
      port_(options.port.isEmpty() ? configuredPort(QStringLiteral("TKV-C2")) : options.port),
      clock_(sessionClock(port_, simulatedTime)),
      log_(options.logFile.isEmpty() ? nullptr : std::make_unique<CommLog>(options.logFile, &messages_)),
      connection_(*clock_),
      identification_(texts_, log_.get())
{
    if (log_)
        log_->begin(texts_.text(QStringLiteral("Info"), 1));
}

// The exchange is reset first, because it holds references to the link, the clock and the log; the
// simulator memory is then kept and the log stopped. A failure to keep the memory is printed.
CliSession::~CliSession()
{
    exchange_.reset();
    QString error;
    if (!connection_.keepSimMemory(&error))
        printError(error);
    if (log_ && log_->isEnabled())
        log_->stop();
}

bool CliSession::createLink()
{
    QString error;
    if (!connection_.create(port_, &error)) {
        printError(error);
        return false;
    }
    link_ = connection_.link();
    return true;
}

// Reports a failed open by the link kind: a USB cable gets one message, a COM link adds its last
// error. The exchange is created only after the link is open.
bool CliSession::connect()
{
    if (!createLink())
        return false;
    if (!link_->open()) {
        if (link_->kind() == LinkKind::UsbCable)
            printError(texts_.text(QStringLiteral("Communication"), 12));
        else if (auto *com = dynamic_cast<ComLink *>(link_))
            printError(texts_.text(QStringLiteral("Communication"), 13) + QStringLiteral(": ") + com->lastError());
        else
            printError(texts_.text(QStringLiteral("Communication"), 13));
        return false;
    }
    exchange_ = std::make_unique<CommandExchange>(*link_, *clock_, messages_, texts_, log_.get(), *this, *this);
    exchange_->setLinkReady(true);
    return true;
}

// Polls every 5 ms while the exchange is busy. It returns true only for ExchangeResult::Completed,
// and adds its own message only when the link has closed.
bool CliSession::runUntilIdle()
{
    while (!exchange_->isIdle() || exchange_->isActive())
        clock_->wait(Millis(5));
    if (exchange_->lastResult() == ExchangeResult::Completed)
        return true;
    if (!link_->isOpen())
        printError(QStringLiteral("the connection to the device was lost"));
    return false;
}

bool CliSession::identify()
{
    // With --model, identification goes through the exchange as the window does; without it, the
    // model is taken from the size of the whole reply.
    const bool identified = options_.model ? identifyAsWindow(*options_.model) : identifyByWholeReply();
    if (!identified)
        return false;
    if (deviceInfo().deviceType.isEmpty()) {
        printError(QStringLiteral("the device's identification could not be understood"));
        return false;
    }
    identification_.logConnectionSummary();
    return true;
}

bool CliSession::identifyAsWindow(CommunicatorModel model)
{
    identification_.modelFlags().select(model);
    // A reply that switches the model (a TKV-C3 answering "V") is followed by the
    // request of the new model, as the next device poll would send it.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const CommunicatorModel before = modelFlags().model();
        if (!exchange_->requestIdentification(modelFlags()) || !runUntilIdle())
            return false;
        if (modelFlags().model() == before || !modelFlags().tkvC3)
            return true;
    }
    return true;
}

bool CliSession::identifyByWholeReply()
{
    QByteArray reply = takeWholeReply(*link_, *clock_, 'V', CommandExchange::usbTimeout);
    // A 19-byte reply selects TkvC2 and a 13-byte reply selects TkvC. Any other size fails, and an
    // empty reply gets the "Message" 9 text.
    if (reply.size() != 13 && reply.size() != 19) {
        messages_.showMessage(reply.isEmpty() ? texts_.text(QStringLiteral("Message"), 9)
                                              : QStringLiteral("Unexpected identification reply of %1 bytes")
                                                    .arg(reply.size()));
        return false;
    }
    identification_.modelFlags().select(reply.size() == 19 ? CommunicatorModel::TkvC2 : CommunicatorModel::TkvC);
    identification_.parseIdentification(reply);
    // When parsing has set the tkvC3 flag, the 'v' reply must also be taken, and it must be
    // exactly 34 bytes.
    if (!modelFlags().tkvC3)
        return true;
    reply = takeWholeReply(*link_, *clock_, 'v', CommandExchange::usbTimeout);
    if (reply.size() != 34) {
        messages_.showMessage(QStringLiteral("Unexpected TKV-C3 identification reply of %1 bytes").arg(reply.size()));
        return false;
    }
    identification_.parseIdentification(reply);
    return true;
}

int CliSession::blockLength() const
{
    return parameterBlockLength(deviceInfo().deviceType);
}

// lastBlock_ is cleared, then filled by the blockRead callback while runUntilIdle waits. A failed
// exchange leaves block unchanged.
bool CliSession::readBlock(QByteArray &block)
{
    progressLabel_ = QStringLiteral("Reading");
    lastBlock_.clear();
    exchange_->readParameters(deviceInfo().deviceType);
    if (!runUntilIdle())
        return false;
    block = lastBlock_;
    return true;
}

bool CliSession::writeBlock(const QByteArray &block)
{
    progressLabel_ = QStringLiteral("Writing");
    // Stored before the exchange starts, because the exchange asks for it through blockToWrite.
    blockToWrite_ = block;
    exchange_->writeParameters(deviceInfo().deviceType);
    if (!runUntilIdle())
        return false;
    // Written means every byte has left the PC.
    if (!link_->drain()) {
        printError(QStringLiteral("the last bytes written did not leave the PC"));
        return false;
    }
    return true;
}

// Ends the bar's line only when a bar was actually drawn.
void CliSession::setProgressVisible(bool visible)
{
    if (!visible && progressShown_) {
        std::fputc('\n', stderr);
        progressShown_ = false;
    }
}

// Draws only on a terminal while a read or write label is set; values of 1 or less draw nothing.
// For example, 55 gives 55*40/100 = 22 '#' and " 55%"; values above 100 are shown as 100.
void CliSession::setProgress(int value)
{
    if (!isatty(STDERR_FILENO) || progressLabel_.isEmpty() || value <= 1)
        return;
    constexpr int width = 40;
    const int filled = std::min(value, 100) * width / 100;
    std::fprintf(stderr, "\r%s [%s%s] %3d%%", qPrintable(progressLabel_), QByteArray(filled, '#').constData(),
                 QByteArray(width - filled, ' ').constData(), std::min(value, 100));
    std::fflush(stderr);
    progressShown_ = true;
}

void CliSession::identificationReceived(const QByteArray &reply)
{
    identification_.parseIdentification(reply);
}

void CliSession::blockRead(const QString &, const QByteArray &block)
{
    lastBlock_ = block;
}

QByteArray CliSession::blockToWrite(const QString &)
{
    return blockToWrite_;
}

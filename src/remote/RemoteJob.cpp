/*
 * Gives the remote jobs their shared steps: sending through the borrowed link while reporting each
 * line, deciding between steps whether to go on, and telling the user when the report file could
 * not be written.
 */
#include "remote/RemoteJob.h"

#include "app/LanguageTable.h"
#include "app/MessagePresenter.h"
#include "remote/RemoteLink.h"

RemoteJob::RemoteJob(RemoteLink &link, Clock &clock, MessagePresenter &messages, const LanguageTable &texts,
                     const char *reportTitle)
    : link_(link), clock_(clock), messages_(messages), texts_(texts), cancel_([this] { close(); }),
      report_(reportTitle)
{
}

void RemoteJob::send(const QByteArray &command, const QByteArray &note)
{
    link_.sendCommand(command);
    report_.writeLine("> " + command + note);
}

bool RemoteJob::mayGoOn()
{
    // A pending cancel or a job that stopped meanwhile only ends the step; the cancel's own
    // callback does the closing.
    if (cancelRequested() || !isWorking())
        return false;
    // When the link is no longer lent, the connection has ended, so the job closes at once.
    if (!link_.isLent()) {
        close();
        return false;
    }
    return true;
}

void RemoteJob::received(const QByteArray &text)
{
    report_.writeLine("< " + text);
}

QString RemoteJob::text(int key) const
{
    return texts_.text(QStringLiteral("Remote"), key);
}

void RemoteJob::closeReport()
{
    checkReport(report_.closeQuietly());
}

void RemoteJob::finishReport()
{
    if (report_.isOpen())
        checkReport(report_.close());
}

void RemoteJob::checkReport(bool written)
{
    if (!written)
        messages_.showMessage(texts_.text(QStringLiteral("Extensions"), 27).arg(report_.fileName()));
}

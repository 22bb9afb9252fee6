/*
 * Runs the built command-line tool as a child process, optionally with OSTRAKEL_HOME pointing at a
 * test folder, and folds its result into a CliRun. Alongside it are helpers that write input files
 * into a folder and read back output files.
 */
#include "support/CliRunner.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

CliRun runCli(const QStringList &args, const QString &home, std::chrono::seconds limit)
{
    QProcess cli;
    if (!home.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("OSTRAKEL_HOME"), home);
        cli.setProcessEnvironment(environment);
    }
    cli.start(QStringLiteral(OSTRAKEL_CLI_EXE), args);
    // If the limit passes, the process is killed and waited for so it does not outlive the test.
    // The run is then reported as exit code -1 with the error text "did not finish".
    if (!cli.waitForFinished(int(std::chrono::milliseconds(limit).count()))) {
        cli.kill();
        cli.waitForFinished();
        return {-1, {}, "did not finish"};
    }
    // After a crash the exit code is meaningless, so -1 is returned instead.
    return {cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1, cli.readAllStandardOutput(),
            cli.readAllStandardError()};
}

QString writeCliInput(const QString &folder, const char *name, const QByteArray &bytes)
{
    const QString path = QDir(folder).filePath(QString::fromLatin1(name));
    QFile out(path);
    // If the file cannot be opened or the write is short, an empty path is returned.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        return {};
    return path;
}

QByteArray readCliOutput(const QString &path)
{
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

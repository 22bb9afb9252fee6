#pragma once

#include <QByteArray>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>

// One device of ostrakel-sim served on a pseudo-terminal for the life of the object
// (a simulated device, or "BlackBox:MODEL").
class PtyDevice {
public:
    explicit PtyDevice(const QString &kind, const QStringList &extra = {})
    {
        sim_.start(QStringLiteral(OSTRAKEL_SIM_EXE), QStringList{QStringLiteral("--pty"), kind} + extra);
        if (sim_.waitForReadyRead(10'000))
            path_ = QString::fromLocal8Bit(sim_.readLine()).trimmed();
    }
    ~PtyDevice() { stop(); }
    PtyDevice(const PtyDevice &) = delete;
    PtyDevice &operator=(const PtyDevice &) = delete;

    const QString &path() const { return path_; }
    qint64 processId() const { return sim_.processId(); }
    void kill()
    {
        sim_.kill();
        sim_.waitForFinished();
    }

    // Ends the device and returns what it printed after its path: with --report, what
    // it holds, as "key: value" lines.
    QByteArray stop()
    {
        if (sim_.state() != QProcess::NotRunning) {
            sim_.terminate();
            if (!sim_.waitForFinished(5'000)) {
                sim_.kill();
                sim_.waitForFinished();
            }
        }
        return sim_.readAllStandardOutput();
    }

    // The report of stop() as a map from key to value; an empty map when the device
    // did not end by itself on the signal or printed none.
    QMap<QByteArray, QByteArray> stopWithReport()
    {
        QMap<QByteArray, QByteArray> report;
        const QByteArray text = stop();
        if (sim_.exitStatus() != QProcess::NormalExit)
            return report;
        for (const QByteArray &line : text.split('\n')) {
            const qsizetype colon = line.indexOf(": ");
            if (colon > 0)
                report.insert(line.left(colon), line.mid(colon + 2));
        }
        return report;
    }

private:
    QProcess sim_;
    QString path_;
};

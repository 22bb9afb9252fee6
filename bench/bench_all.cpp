// Runs every benchmark beside it and prints one table: the operation, whether its
// figure is simulated time or measured, the figure, its lower bound and their ratio.
//   ostrakel-bench-all [--quick]     (--quick: fewer window start-ups, shorter timing)
#include "BenchRow.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <cstdio>
#include <vector>

namespace {

// One line of the final table, filled either from a benchmark's tab-separated `--rows` output or
// from the codec benchmark's JSON; its kind is "simulated", "measured" or whatever a benchmark
// printed, such as "FAILED".
struct Row {
    QString operation;
    QString kind;
    double value = 0;
    double bound = 0;  // 0: no bound
    QString unit;
};

// Units other than seconds print with one decimal and their unit, while seconds are scaled to fit:
// 0.000042 gives "42.0 us", 0.25 gives "250.0 ms" and 3.5 gives "3.50 s".
QString figure(double value, const QString &unit)
{
    if (unit != QLatin1String("s"))
        return QStringLiteral("%1 %2").arg(value, 0, 'f', 1).arg(unit);
    if (value < 1e-3)
        return QStringLiteral("%1 us").arg(value * 1e6, 0, 'f', 1);
    if (value < 1)
        return QStringLiteral("%1 ms").arg(value * 1e3, 0, 'f', 1);
    return QStringLiteral("%1 s").arg(value, 0, 'f', 2);
}

// Runs one benchmark; false with the reason on standard error when it fails.
bool run(const QString &program, const QStringList &args, QByteArray &out)
{
    QProcess process;
    // The child's standard error goes straight to this process's, so its messages show on the
    // console and only standard output is kept for parsing.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationDirPath() + u'/' + program, args);
    // The wait is capped at one hour (60 * 60 * 1000 ms); a timeout, a crash or a nonzero exit
    // code all count as failure.
    if (!process.waitForFinished(60 * 60 * 1000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), qPrintable(process.errorString()));
        return false;
    }
    out = process.readAllStandardOutput();
    return true;
}

bool collectRows(const QString &program, const QStringList &args, std::vector<Row> &rows)
{
    QByteArray out;
    // `--rows` makes each benchmark print tab-separated rows instead of its prose report.
    if (!run(program, args + QStringList{QStringLiteral("--rows")}, out))
        return false;
    for (const QByteArray &line : out.split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        // Lines without exactly five fields are skipped, including the empty piece after the final
        // newline; a field that does not parse as a number becomes 0, so a bad bound reads as "no
        // bound".
        if (fields.size() != 5)
            continue;
        rows.push_back({QString::fromUtf8(fields[0]), QString::fromUtf8(fields[1]), fields[2].toDouble(),
                        fields[3].toDouble(), QString::fromUtf8(fields[4])});
    }
    return true;
}

// The codec and settings-file benchmark speaks Google Benchmark's JSON.
bool collectCodecRows(bool quick, std::vector<Row> &rows)
{
    QByteArray out;
    // `--quick` cuts Google Benchmark's minimum time per benchmark from 0.5 s to 0.05 s.
    const QString minTime = quick ? QStringLiteral("0.05") : QStringLiteral("0.5");
    if (!run(QStringLiteral("ostrakel-bench-params"),
             {QStringLiteral("--benchmark_format=json"), QStringLiteral("--benchmark_min_time=") + minTime}, out))
        return false;
    const QStringList models = {QStringLiteral("TKV-C"), QStringLiteral("TKV-C2"), QStringLiteral("TKV-C3")};
    const QList<std::pair<QString, QString>> names = {
        {QStringLiteral("encodeImage"), QStringLiteral("encode parameter image")},
        {QStringLiteral("decodeImage"), QStringLiteral("decode parameter image")},
        {QStringLiteral("writeSettings"), QStringLiteral("write settings file")},
        {QStringLiteral("readSettings"), QStringLiteral("read settings file")},
        {QStringLiteral("readManySections"), QStringLiteral("read INI file of 200000 sections")},
    };
    const QJsonArray benchmarks = QJsonDocument::fromJson(out).object().value(QStringLiteral("benchmarks")).toArray();
    for (const QJsonValue &entry : benchmarks) {
        const QJsonObject b = entry.toObject();
        // A name such as "encodeImage/1" splits into the operation and an argument that indexes
        // `models`, giving "encode parameter image, TKV-C2"; an index outside 0-2 yields an empty
        // model name.
        const QStringList name = b.value(QStringLiteral("name")).toString().split(u'/');
        QString operation = name.value(0);
        // Names missing from the table keep Google Benchmark's own name.
        for (const auto &[key, text] : names)
            if (key == operation)
                operation = text;
        if (name.size() > 1)
            operation += QStringLiteral(", ") + models.value(name.value(1).toInt());
        const QString unit = b.value(QStringLiteral("time_unit")).toString();
        // Any unit other than ns or us is taken as ms: a real_time of 1500 in "us" becomes 0.0015
        // s.
        const double scale = unit == QLatin1String("ns") ? 1e-9 : unit == QLatin1String("us") ? 1e-6 : 1e-3;
        rows.push_back({operation, QStringLiteral("measured"), b.value(QStringLiteral("real_time")).toDouble() * scale,
                        0, QStringLiteral("s")});
    }
    // Empty or unparsable JSON gives no entries and counts as a failure, even though the process
    // exited normally.
    return !benchmarks.isEmpty();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bool quick = app.arguments().contains(QStringLiteral("--quick"));
    std::vector<Row> rows;
    // `ok` is kept on the right of each `&&`, so every benchmark still runs after an earlier one
    // fails.
    bool ok = collectRows(QStringLiteral("ostrakel-bench"), {}, rows);
    ok = collectRows(QStringLiteral("ostrakel-bench-remote"), {}, rows) && ok;
    ok = collectRows(QStringLiteral("ostrakel-bench-firmware"), {}, rows) && ok;
    ok = collectRows(QStringLiteral("ostrakel-bench-window"),
                     {QStringLiteral("--runs"), quick ? QStringLiteral("2") : QStringLiteral("7")}, rows)
         && ok;
    ok = collectCodecRows(quick, rows) && ok;

    std::printf("%-48s %-10s %12s %12s %7s\n", "operation", "kind", "figure", "lower bound", "ratio");
    for (const Row &row : rows) {
        const bool bounded = row.bound > 0;
        // The temporaries behind `qPrintable` live until the end of the full expression, so the
        // pointers stay valid through this `printf`.
        std::printf("%-48s %-10s %12s %12s %7s\n", qPrintable(row.operation), qPrintable(row.kind),
                    qPrintable(figure(row.value, row.unit)), bounded ? qPrintable(figure(row.bound, row.unit)) : "-",
                    bounded ? qPrintable(QString::number(row.value / row.bound, 'f', 2)) : "-");
        // A row marked FAILED is still printed but makes the exit code 1.
        ok = ok && row.kind != QLatin1String("FAILED");
    }
    std::printf("\nsimulated: virtual time through the device simulator at the wire's speed (local exchanges and "
                "firmware over the\nUSB-LNK cable's own driver on a simulated FTDI chip, remote ones over the "
                "BlackBox's); measured: this machine.\nlower bounds: the bytes' time on the wire (10 bits a byte at "
                "9600 baud) with the exchange's own pauses; 100 ms a DTMF digit; an empty Qt window started the "
                "same way.\n");
    return ok ? 0 : 1;
}

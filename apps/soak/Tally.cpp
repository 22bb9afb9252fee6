/*
 * Counts how each exchange ended into one row per kind of exchange and shows all rows, with their
 * sum, as a boxed text table. count adds one exchange to one row. total sums every field across
 * the rows. failed judges the whole run from that sum. table builds the rows first, measures each
 * column's widest cell, then pads every cell to that width.
 */
#include "Tally.h"

#include <QStringList>

QString Tally::name(Operation operation)
{
    // Any value outside the enum gets no case and falls through to the empty string below.
    switch (operation) {
    case Operation::LocalReadUsb: return QStringLiteral("local read (USB-LNK)");
    case Operation::LocalReadCom: return QStringLiteral("local read (COM, raw)");
    case Operation::LocalWriteUsb: return QStringLiteral("local write (USB-LNK)");
    case Operation::LocalWriteCom: return QStringLiteral("local write (COM, raw)");
    case Operation::RemoteConnect: return QStringLiteral("remote connect (BlackBox)");
    case Operation::RemoteRead: return QStringLiteral("remote read (BlackBox)");
    case Operation::RemoteWrite: return QStringLiteral("remote write (BlackBox)");
    case Operation::BootloaderUpgrade: return QStringLiteral("bootloader upgrade (USB-LNK)");
    case Operation::LegacyUpload: return QStringLiteral("legacy upload (USB-LNK)");
    case Operation::RefusedBootloaderFile: return QStringLiteral("refused file, bootloader (USB-LNK)");
    case Operation::RefusedLegacyFile: return QStringLiteral("refused file, legacy (no cable)");
    case Operation::VoiceTkvC3: return QStringLiteral("voice TKV-C3 (USB-LNK)");
    case Operation::VoiceTalker: return QStringLiteral("voice Talker (USB-LNK)");
    case Operation::VoiceTalkerOld: return QStringLiteral("voice TalkerOld (USB-LNK)");
    }
    return {};
}

void Tally::count(Operation operation, Outcome outcome, qint64 faultsStruck)
{
    TallyRow &r = row(operation);
    ++r.exchanges;
    r.faultsStruck += faultsStruck;
    // Adds one per exchange however many faults struck, because the bool converts to 0 or 1. For
    // example, faultsStruck 3 adds 3 to faultsStruck and 1 to withFaults.
    r.withFaults += faultsStruck > 0;
    // count never touches halfApplied or leftErased; they change only through the reference that
    // row() returns.
    switch (outcome) {
    case Outcome::Succeeded: ++r.succeeded; break;
    case Outcome::Reported: ++r.reported; break;
    case Outcome::Unreported: ++r.unreported; break;
    case Outcome::Unchecked: ++r.unchecked; break;
    case Outcome::CutOff: ++r.cutOff; break;
    }
}

TallyRow Tally::total() const
{
    TallyRow t;
    for (const TallyRow &r : rows_) {
        t.exchanges += r.exchanges;
        t.succeeded += r.succeeded;
        t.reported += r.reported;
        t.unreported += r.unreported;
        t.unchecked += r.unchecked;
        t.cutOff += r.cutOff;
        t.halfApplied += r.halfApplied;
        t.leftErased += r.leftErased;
        t.faultsStruck += r.faultsStruck;
        t.withFaults += r.withFaults;
    }
    return t;
}

bool Tally::failed() const
{
    const TallyRow t = total();
    // Reported, Unchecked and CutOff exchanges never fail the run; only a success that was not
    // true, a half-applied failure or a device touched by a refused file do.
    return t.unreported > 0 || t.halfApplied > 0 || t.leftErased > 0;
}

QString Tally::table() const
{
    const QStringList header{QStringLiteral("exchange"),         QStringLiteral("count"),
                             QStringLiteral("with faults"),      QStringLiteral("faults struck"),
                             QStringLiteral("succeeded"),        QStringLiteral("failed, reported"),
                             QStringLiteral("failed, NOT reported"), QStringLiteral("unchecked by protocol"),
                             QStringLiteral("cut off"),          QStringLiteral("half-applied"),
                             QStringLiteral("left erased")};
    QList<QStringList> lines{header};
    const auto line = [](const QString &name, const TallyRow &r) {
        return QStringList{name,
                           QString::number(r.exchanges),
                           QString::number(r.withFaults),
                           QString::number(r.faultsStruck),
                           QString::number(r.succeeded),
                           QString::number(r.reported),
                           QString::number(r.unreported),
                           QString::number(r.unchecked),
                           QString::number(r.cutOff),
                           QString::number(r.halfApplied),
                           QString::number(r.leftErased)};
    };
    // The cast from i to Operation puts the rows in the enum's order, with one row for each of the
    // operationCount kinds.
    for (int i = 0; i < operationCount; ++i)
        lines.append(line(name(Operation(i)), rows_[size_t(i)]));
    lines.append(line(QStringLiteral("total"), total()));

    // Each column's width is its widest cell, the header included.
    QList<qsizetype> widths(header.size(), 0);
    for (const QStringList &l : lines)
        for (qsizetype c = 0; c < l.size(); ++c)
            widths[c] = std::max(widths[c], l[c].size());
    QString text;
    const auto rule = [&] {
        QString r = QStringLiteral("+");
        for (qsizetype w : widths)
            r += QString(w + 2, u'-') + u'+';
        return r + u'\n';
    };
    text += rule();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString row = QStringLiteral("|");
        for (qsizetype c = 0; c < lines[i].size(); ++c)
            row += u' ' + (c == 0 ? lines[i][c].leftJustified(widths[c]) : lines[i][c].rightJustified(widths[c]))
                   + QStringLiteral(" |");
        text += row + u'\n';
        // A rule goes below the header (i 0) and above the total (i at size minus 2 is the last
        // operation row); the closing rule is added on return.
        if (i == 0 || i == lines.size() - 2)
            text += rule();
    }
    return text + rule();
}

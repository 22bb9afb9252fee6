/*
 * Soak drives a seeded run of simulated exchanges. run calls step until the count or the time is
 * used up, and step draws which exchange to run. The exchanges report through record, which
 * tallies each outcome and advances done_. halfApplied tallies extra trouble and notes it without
 * advancing done_.
 */
#include "Soak.h"

#include <QElapsedTimer>
#include <cstdio>

Soak::Soak(const SoakOptions &options) : options_(options), random_(options.seed)
{
    if (!voiceFolder_.isValid())
        std::fprintf(stderr, "ostrakel-soak: no folder for the voice uploads' side files: %s\n",
                     qPrintable(voiceFolder_.errorString()));
}

Soak::~Soak() = default;

qint64 Soak::run()
{
    QElapsedTimer elapsed;
    elapsed.start();
    // done_ grows only in record, and one step may record twice (a connect, then a read), so the
    // count is of recorded outcomes, not steps.
    while (done_ < options_.count) {
        if (elapsed.elapsed() >= qint64(options_.seconds) * 1000) {
            stoppedByTime_ = true;
            break;
        }
        step();
    }
    // Leaves no communicator in remote mode once the run ends.
    for (const auto &rig : remoteRigs_)
        hangUp(*rig);
    return done_;
}

// One exchange: its kind, then its faults, drawn from the seed.
void Soak::step()
{
    // The draw picks by bands: for example, 70 falls in 66 to 71, so it is a remote read; local
    // reads and writes take 33 in 100 each.
    const int draw = random_.below(100);
    if (draw < 33)
        localRead(localRig());
    else if (draw < 66)
        localWrite(localRig());
    else if (draw < 72)
        remoteRead(remoteRig());
    else if (draw < 78)
        remoteWrite(remoteRig());
    else if (draw < 83)
        bootloaderUpgrade(false);
    else if (draw < 87)
        legacyUpload(false);
    else if (draw < 89)
        bootloaderUpgrade(true);
    else if (draw < 90)
        legacyUpload(true);
    else if (draw < 94)
        voiceUpload(SimKind::TkvC3);
    else if (draw < 97)
        voiceUpload(SimKind::Talker);
    else
        legacyVoiceUpload();
}

void Soak::note(Operation operation, const QString &text)
{
    // Only the first 40 notes are kept; later ones still reach the tally.
    if (notes_.size() < 40)
        notes_.append(QStringLiteral("#%1 %2: %3").arg(done_).arg(Tally::name(operation), text));
}

void Soak::record(Operation operation, Outcome outcome, qint64 struck, const QString &detail)
{
    // The exchange's number is done_ until it is counted, in the notes as on --verbose.
    tally_.count(operation, outcome, struck);
    if (outcome == Outcome::Unreported || outcome == Outcome::CutOff) {
        const QString kind = outcome == Outcome::Unreported ? QStringLiteral("NOT reported: ")
                                                            : QStringLiteral("cut off: ");
        note(operation, kind + detail);
    }
    if (options_.verbose) {
        // Indexed by the outcome's integer value, so this order must follow Outcome's.
        const char *words[] = {"succeeded", "reported", "NOT REPORTED", "unchecked", "cut off"};
        std::fprintf(stderr, "#%lld %s: %s (%lld faults) %s\n", static_cast<long long>(done_),
                     qPrintable(Tally::name(operation)), words[int(outcome)], static_cast<long long>(struck),
                     qPrintable(detail));
    }
    ++done_;
}

void Soak::halfApplied(Operation operation, const QString &detail)
{
    // Gives no number of its own: its note carries the done_ of the exchange recorded next.
    ++tally_.row(operation).halfApplied;
    note(operation, QStringLiteral("half-applied: ") + detail);
}

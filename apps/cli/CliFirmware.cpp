/*
 * Handles firmware on the command line. runHexCheck checks a hex file offline: in legacy mode it
 * builds the packets and checks for the end packet; otherwise it loads the image, runs the upgrade
 * check and lists each block's memory area. runFirmware upgrades an identified "Alarm"
 * communicator. It rejects a bad file before switching the device into its loader, then runs a
 * bootloader upgrade for TKV-C3 or a legacy packet upload for other models. CliUpgradeView
 * receives the upgrade's status, progress and log calls, and runFirmware polls its ended flag.
 */
#include "CliFirmware.h"

#include "CliOutput.h"
#include "CliSession.h"

#include "firmware/BootloaderUpgrade.h"
#include "firmware/FirmwareCheck.h"
#include "firmware/FirmwareLog.h"
#include "firmware/HexLoader.h"
#include "firmware/LegacyPackets.h"
#include "firmware/LegacyUpload.h"
#include "firmware/LoaderEntry.h"
#include "firmware/UpgradeResult.h"
#include "firmware/UpgradeView.h"

#include <QFile>
#include <QTextStream>
#include <cstdio>
#include <optional>
#include <unistd.h>

namespace {

// Returns the raw file contents without parsing; on failure it prints the reason and returns
// nullopt.
std::optional<QByteArray> readHexFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        printError(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
        return std::nullopt;
    }
    return file.readAll();
}

// Status lines on standard error, the overall bar on a terminal, the log in its file.
class CliUpgradeView : public UpgradeView {
public:
    // The log is held by reference and closed in upgradeEnded, so it must outlive the view;
    // runFirmware declares it first.
    explicit CliUpgradeView(FirmwareLog &log) : log_(log) {}

    // The bar's line is ended first so the status starts on a fresh line. Any "\r\n" inside the
    // text becomes " - ", keeping each status on one line.
    void setStatus(const QString &text) override
    {
        endBar();
        std::fprintf(stderr, "%s\n", qPrintable(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral(" - "))));
    }
    // Clamped to at least 1 so that drawBar never divides by zero; a maximum of 0 becomes 1.
    void setOverallMaximum(int maximum) override { maximum_ = std::max(maximum, 1); }
    void setOverallPosition(int position) override
    {
        position_ = position;
        drawBar();
    }
    void stepOverall() override { setOverallPosition(position_ + 1); }
    void logLine(const QString &line) override { log_.writeLine(line); }
    // Sets ended, which runFirmware's wait loop polls for the legacy upload, and closes the log
    // file.
    void upgradeEnded(bool wasSuccess) override
    {
        endBar();
        ended = true;
        success = wasSuccess;
        log_.close();
    }

    bool ended = false;
    bool success = false;

private:
    // Draws only on a terminal, with '\r' redrawing the same line. For example, maximum 200 and
    // position 50 give 50*40/200 = 10 '#' followed by 30 spaces; a position past the maximum draws
    // a full bar.
    void drawBar()
    {
        if (!isatty(STDERR_FILENO))
            return;
        constexpr int width = 40;
        const int filled = std::min(position_, maximum_) * width / maximum_;
        std::fprintf(stderr, "\rUpgrading [%s%s]", QByteArray(filled, '#').constData(),
                     QByteArray(width - filled, ' ').constData());
        std::fflush(stderr);
        barShown_ = true;
    }
    void endBar()
    {
        if (barShown_)
            std::fputc('\n', stderr);
        barShown_ = false;
    }

    FirmwareLog &log_;
    int maximum_ = 1;
    int position_ = 0;
    bool barShown_ = false;
};

// The checks run in order: below startPage is bootloader, then below programSize is program, then
// exact matches for the user ID and device information starts, and any other address is
// configuration.
const char *areaOf(quint32 address, quint32 programSize)
{
    using namespace MemoryArea;
    if (address < startPage)
        return "bootloader (not written)";
    if (address < programSize)
        return address == startPage ? "program, start page" : "program";
    if (address == userIdStart)
        return "user ID (written in the expert view)";
    if (address == deviceInfoStart)
        return "device information";
    return "configuration";
}

} // namespace

// Works on a file only, without a device. It returns ExitDone only when the load and the upgrade
// check both give UpgradeResult::Ok.
int runHexCheck(const CliOptions &options)
{
    if (options.arguments.size() != 1) {
        printError(QStringLiteral("hex-check needs one FILE"));
        return ExitBadInput;
    }
    // An empty --size means 128KB. The comparison is made after toUpper, so "64kb" is also
    // accepted.
    const QString size = options.size.isEmpty() ? QStringLiteral("128KB") : options.size.toUpper();
    if (size != QLatin1String("64KB") && size != QLatin1String("128KB")) {
        printError(QStringLiteral("--size is 64KB or 128KB"));
        return ExitBadInput;
    }
    const std::optional<QByteArray> text = readHexFile(options.arguments.front());
    if (!text)
        return ExitBadInput;
    QTextStream out(stdout);
    if (options.legacy) {
        const LegacyPackets built = buildLegacyPackets(*text, options.version);
        out << "load: " << built.result << "\nupgrade: " << built.result << "\n";
        out << "packets: " << built.packets.size() << "\n";
        // The end packet must be the last one, with first byte 0x55 followed by exactly nine 0xFF
        // bytes.
        const bool ended = !built.packets.isEmpty() && quint8(built.packets.last()[0]) == 0x55
                           && built.packets.last().mid(1) == QByteArray(9, char(0xFF));
        out << "end packet: " << (ended ? "yes" : "no") << "\n";
        return built.result == UpgradeResult::Ok ? ExitDone : ExitBadInput;
    }
    const quint32 programSize = size == QLatin1String("64KB") ? MemoryArea::size64KB : MemoryArea::size128KB;
    const HexLoad load = loadHexImage(*text, programSize);
    // A load failure is reported as the upgrade result as well; the upgrade check runs only on an
    // image that loaded.
    const int upgrade = load.result ? load.result : checkImageForUpgrade(load.image);
    out << "load: " << load.result << "\nupgrade: " << upgrade << "\n";
    if (upgrade != UpgradeResult::Ok)
        out << "refused: " << UpgradeResult::text(upgrade, LanguageTable()) << "\n";
    // Each block's start is printed as six uppercase hex digits, so address 7936 prints as
    // 0x001F00.
    for (const ImageBlock &block : load.image.blocks())
        out << QStringLiteral("0x%1 ").arg(QString::number(block.address, 16).toUpper().rightJustified(6, u'0'))
            << areaOf(block.address, programSize) << "\n";
    return upgrade == UpgradeResult::Ok ? ExitDone : ExitBadInput;
}

// The caller has already connected and identified the device. Anything other than "Alarm" is
// refused, and the file is checked against the model and the running version before the device is
// told to enter its loader.
int runFirmware(CliSession &session, const CliOptions &options)
{
    const std::optional<QByteArray> text = readHexFile(options.arguments.front());
    if (!text)
        return ExitBadInput;
    const CommunicatorModel model = session.modelFlags().model();
    const DeviceInfo &info = session.deviceInfo();
    if (info.deviceType != QLatin1String("Alarm")) {
        printError(QStringLiteral("a %1 device takes no firmware here").arg(info.deviceType));
        return ExitDeviceFailed;
    }
    // A file the upgrade would refuse goes nowhere, not even the command to load.
    if (const int problem = firmwareFileProblem(*text, model, info.version)) {
        printError(options.arguments.front() + QStringLiteral(": ") + UpgradeResult::text(problem, session.texts()));
        return ExitBadInput;
    }
    FirmwareLog log(FirmwareLog::defaultPath(), session.messages());
    CliUpgradeView view(log);
    if (!enterFirmwareLoader(session.link(), session.clock(), model, info.firmware38)) {
        printError(QStringLiteral("the communicator could not be told to load firmware"));
        return ExitDeviceFailed;
    }
    log.begin(session.texts());
    std::fprintf(stderr, "firmware log: %s\n", qPrintable(log.path()));
    if (model == CommunicatorModel::TkvC3) {
        BootloaderUpgrade upgrade(session.link(), session.clock(), session.messages(), session.texts(), view,
                                  options.expert);
        return upgrade.runBootloaderUpgrade(*text) == UpgradeResult::Ok ? ExitDone : ExitDeviceFailed;
    }
    LegacyUpload upload(session.link(), session.clock(), session.messages(), session.texts(), view,
                        buildLegacyPackets(*text, info.version).packets);
    // The upload keeps going while the clock waits, and this loop polls every 5 ms until
    // upgradeEnded sets view.ended.
    upload.start();
    while (!view.ended)
        session.clock().wait(Millis(5));
    return view.success ? ExitDone : ExitDeviceFailed;
}

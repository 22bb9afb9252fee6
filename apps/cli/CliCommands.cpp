/*
 * Runs the command-line tool's commands. runCliCommand first checks or completes the -o name of
 * any command that writes a settings file, then looks up a handler by command name. The device
 * commands (identify, read, write, firmware) all go through runDeviceCommand. It checks the
 * simulated port name and the input files first, then opens a CliSession, connects and identifies
 * before it picks the command. read decodes the device's block, keeps it in the reading history
 * and saves it. write builds a block from a raw image or a settings file and sends it.
 */
#include "CliCommands.h"

#include "CliFileCommands.h"
#include "CliFirmware.h"
#include "CliHistory.h"
#include "CliRemote.h"
#include "CliOutput.h"
#include "CliSession.h"
#include "CliVoice.h"

#include "app/LanguageTable.h"
#include "history/ReadingHistory.h"
#include "params/Catalogue.h"
#include "protocol/DeviceBlock.h"
#include "sim/SimDevice.h"

#include <QFile>
#include <QTextStream>
#include <cstdio>
#include <functional>
#include <map>

namespace {

// Maps each LampColour to the lowercase word that identify prints; a value outside the listed
// enumerators gives an empty string.
QString lampName(LampColour colour)
{
    switch (colour) {
    case LampColour::Neutral: return QStringLiteral("neutral");
    case LampColour::Red: return QStringLiteral("red");
    case LampColour::Green: return QStringLiteral("green");
    case LampColour::Yellow: return QStringLiteral("yellow");
    case LampColour::Inactive: return QStringLiteral("inactive");
    }
    return {};
}

// Builds the ordered key/value list that identify prints, taking every value as text. The model
// name is filled in only for an "Alarm" device and is empty for any other type.
QList<std::pair<QString, QString>> describe(const DeviceInfo &info, const ModelFlags &flags)
{
    QList<std::pair<QString, QString>> fields = {
        {QStringLiteral("device type"), info.deviceType},
        {QStringLiteral("model"), info.deviceType == QLatin1String("Alarm") ? modelName(flags.model()) : QString()},
        {QStringLiteral("version"), info.version},
        {QStringLiteral("serial number"), info.serialNumber},
        {QStringLiteral("reset count"), info.resetCount},
        {QStringLiteral("service interval"), info.serviceInterval},
        {QStringLiteral("lift start counter"), info.liftStartCounter},
        {QStringLiteral("supply voltage"), info.supplyVoltageText.trimmed()},
        {QStringLiteral("supply voltage lamp"), lampName(info.supplyVoltageLamp)},
        {QStringLiteral("second voltage"), info.secondVoltageText.trimmed()},
        {QStringLiteral("second voltage lamp"), lampName(info.secondVoltageLamp)},
        {QStringLiteral("firmware 38 or later"), info.firmware38 ? QStringLiteral("yes") : QStringLiteral("no")},
    };
    // Only lamps shown green count as active. Each name is taken from the same index of the
    // matching name table, so each lamp array and its name table must stay in step.
    QStringList activeLamps;
    for (int i = 0; i < DeviceInfo::ioLampCount; ++i)
        if (info.ioLamps[size_t(i)] == LampColour::Green)
            activeLamps.append(QString::fromLatin1(DeviceInfo::ioLampNames[size_t(i)]));
    // The TKV-C3 lamps and version fields are added only when the tkvC3 flag is set. "active
    // lamps" is appended after this, so it is the last field in both cases.
    if (flags.tkvC3) {
        for (int i = 0; i < DeviceInfo::c3IoLampCount; ++i)
            if (info.c3IoLamps[size_t(i)] == LampColour::Green)
                activeLamps.append(QString::fromLatin1(DeviceInfo::c3IoLampNames[size_t(i)]));
        fields += {
            {QStringLiteral("initial firmware version"), info.initialFirmwareVersion},
            {QStringLiteral("bootloader version"), info.bootloaderVersion},
            {QStringLiteral("default mode version"), info.defaultModeVersion},
            {QStringLiteral("external power version"), info.externalPowerVersion},
            {QStringLiteral("I/O module firmware version"), info.ioModuleFirmwareVersion},
            {QStringLiteral("client code"), QString::number(info.clientCode)},
            {QStringLiteral("model code"), QString::number(info.modelCode)},
            {QStringLiteral("feature flags"), QString::number(info.featureFlags)},
        };
    }
    fields.append({QStringLiteral("active lamps"), activeLamps.join(QStringLiteral(", "))});
    return fields;
}

// With --json, prints one object whose values are all JSON strings, such as {"device type":
// "Alarm", ...}; otherwise prints one "key: value" line per field. It always returns ExitDone,
// because the session has already identified the device.
int identify(CliSession &session, const CliOptions &options)
{
    QTextStream out(stdout);
    const auto fields = describe(session.deviceInfo(), session.modelFlags());
    if (options.json) {
        QStringList members;
        for (const auto &[key, value] : fields)
            members.append(jsonString(key) + QStringLiteral(": ") + jsonString(value));
        out << "{" << members.join(QStringLiteral(", ")) << "}\n";
    } else {
        for (const auto &[key, value] : fields)
            out << key << ": " << value << "\n";
    }
    return ExitDone;
}

// Decodes a block of the identified device onto set and status; prints why not.
bool decodeBlock(const CliSession &session, const QByteArray &block, ParameterSet &set, ParameterStatus &status)
{
    // Decodes onto whatever set and status the caller prepared. The failure message is simplified
    // to a single line before it goes to standard error.
    const ImageDecodeResult result = decodeParameterBlock(session.deviceInfo().deviceType, block,
                                                          session.modelFlags().model(), set, status);
    if (!result.ok())
        printError(result.message(LanguageTable()).simplified());
    return result.ok();
}

// Reads the identified device's parameter block. With --image the raw bytes go to -o; otherwise
// the block is decoded and written to -o as a settings file. Either way the decoded set is kept in
// the reading history under the device's serial number.
int read(CliSession &session, const CliOptions &options)
{
    QByteArray block;
    if (!session.readBlock(block))
        return ExitDeviceFailed;
    // The model comes from the identification, not from --model, so decoding follows what the
    // device reported.
    const CommunicatorModel model = session.modelFlags().model();
    ParameterSet set;
    ParameterStatus status;
    // The set starts from the model's defaults before the block is decoded onto it.
    applyDefaults(set, status, model);
    if (options.image) {
        // The raw block is saved as it came; the history keeps it when it decodes.
        if (decodeParameterBlock(session.deviceInfo().deviceType, block, model, set, status).ok())
            keepReading(ReadingHistory::localDevice(session.deviceInfo().serialNumber), model, set);
        return saveBytes(options.outputFile, block) ? ExitDone : ExitDeviceFailed;
    }
    // Without --image, a block that fails to decode ends the command before anything is kept in
    // the history or saved.
    if (!decodeBlock(session, block, set, status))
        return ExitDeviceFailed;
    keepReading(ReadingHistory::localDevice(session.deviceInfo().serialNumber), model, set);
    if (!saveSettings(options.outputFile, set))
        return ExitDeviceFailed;
    std::fprintf(stderr, "read the %s parameters into %s\n", qPrintable(session.deviceInfo().deviceType),
                 qPrintable(options.outputFile));
    return ExitDone;
}

// The block a settings file gives for the identified device. A communicator's block
// also carries status values (service-call timer, last numbers...): they are taken
// from the device itself, read first, as the window shows them after a reading.
bool blockFromSettings(CliSession &session, const QString &path, QByteArray &block)
{
    // The file is loaded with the model the device reported, not with --model.
    const QString &type = session.deviceInfo().deviceType;
    const CommunicatorModel model = session.modelFlags().model();
    ParameterSet set;
    ParameterStatus status;
    if (!loadSettings(path, model, set, status))
        return false;
    if (type == QLatin1String("Alarm")) {
        // What the device held is kept in the history before it is overwritten.
        QByteArray current;
        ParameterSet held;
        ParameterStatus heldStatus;
        applyDefaults(held, heldStatus, model);
        // The device's status values are decoded onto status, replacing those read from the file,
        // so the encoded block carries the device's own. held receives only the parameters kept
        // for the history. A failed read or decode stops before anything is encoded.
        if (!session.readBlock(current) || !decodeBlock(session, current, held, status))
            return false;
        keepReading(ReadingHistory::localDevice(session.deviceInfo().serialNumber), model, held);
    }
    // For a type other than "Alarm", the status values read from the settings file are the ones
    // encoded.
    block = encodeParameterBlock(type, set, status, model);
    return true;
}

// rawBlock holds the file that checkDeviceCommandInput read when --image is given. The image must
// match the block length exactly: a 300-byte file for a 256-byte block is refused with
// ExitBadInput before anything is sent.
int write(CliSession &session, const CliOptions &options, const QByteArray &rawBlock)
{
    QByteArray block = rawBlock;
    if (options.image) {
        if (block.size() != session.blockLength()) {
            printError(QStringLiteral("%1 holds %2 bytes; the %3 block has %4")
                           .arg(options.arguments.front())
                           .arg(block.size())
                           .arg(session.deviceInfo().deviceType)
                           .arg(session.blockLength()));
            return ExitBadInput;
        }
    } else if (!blockFromSettings(session, options.arguments.front(), block)) {
        // A settings-file failure gives ExitDeviceFailed, because blockFromSettings also reads
        // from the device.
        return ExitDeviceFailed;
    }
    if (!session.writeBlock(block))
        return ExitDeviceFailed;
    std::fprintf(stderr, "wrote the %s parameters\n", qPrintable(session.deviceInfo().deviceType));
    return ExitDone;
}

// Input files are checked before anything is sent to the device.
bool checkDeviceCommandInput(const CliOptions &options, QByteArray &rawBlock)
{
    if (options.command == QLatin1String("read") && options.outputFile.isEmpty()) {
        printError(QStringLiteral("read needs -o FILE"));
        return false;
    }
    if (options.command == QLatin1String("firmware") && options.arguments.size() != 1) {
        printError(QStringLiteral("firmware needs one FILE"));
        return false;
    }
    // identify and firmware need nothing more here; only write goes on to check its file.
    if (options.command != QLatin1String("write"))
        return true;
    if (options.arguments.size() != 1) {
        printError(QStringLiteral("write needs one FILE"));
        return false;
    }
    const QString &path = options.arguments.front();
    // The settings file is loaded here only to reject a bad file early, using --model or else
    // TkvC2. The values are thrown away, and blockFromSettings loads the file again with the model
    // the device reports.
    if (!options.image) {
        ParameterSet set;
        ParameterStatus status;
        return loadSettings(path, options.model.value_or(CommunicatorModel::TkvC2), set, status);
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        printError(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
        return false;
    }
    // No length check is made here; write compares the size with the block length once the device
    // is identified.
    rawBlock = file.readAll();
    return true;
}

// Runs in this order: port name check, input file check, connect, identify, then the command.
// identify and firmware are dispatched before the block-length check, so they also work for a
// device that has no parameter block.
int runDeviceCommand(const CliOptions &options)
{
    // For a port such as "sim:name", the part after "sim:" must be a known simulated device before
    // any file is read or any port is opened.
    if (options.port.startsWith(QLatin1String("sim:")) && !simKindFromName(options.port.mid(4))) {
        printError(QStringLiteral("unknown simulated device \"%1\"").arg(options.port.mid(4)));
        return ExitBadInput;
    }
    QByteArray rawBlock;
    if (!checkDeviceCommandInput(options, rawBlock))
        return ExitBadInput;

    CliSession session(options);
    if (!session.connect() || !session.identify())
        return ExitDeviceFailed;
    if (options.command == QLatin1String("identify"))
        return identify(session, options);
    if (options.command == QLatin1String("firmware"))
        return runFirmware(session, options);
    // A device type whose block length is 0 cannot be read or written, so read and write stop here
    // with ExitDeviceFailed.
    if (session.blockLength() == 0) {
        printError(QStringLiteral("a %1 device has no parameter block to %2")
                       .arg(session.deviceInfo().deviceType, options.command));
        return ExitDeviceFailed;
    }
    if (options.command == QLatin1String("read"))
        return read(session, options);
    // Only "write" reaches this line, because the command table sends just identify, read, write
    // and firmware to runDeviceCommand.
    return write(session, options, rawBlock);
}

} // namespace

namespace {

// Whether the command writes its -o file as a settings file.
bool writesSettings(const CliOptions &options)
{
    static const QStringList commands{QStringLiteral("read"), QStringLiteral("defaults"), QStringLiteral("decode"),
                                      QStringLiteral("remote-read"), QStringLiteral("remote-compare")};
    // read with --image writes raw bytes rather than a settings file, so it is excluded. An empty
    // -o is left to each command's own "needs -o" check.
    return commands.contains(options.command) && !(options.command == QLatin1String("read") && options.image)
           && !options.outputFile.isEmpty();
}

} // namespace

// Entry point for every command: validates a settings output name, then calls the handler whose
// name matches options.command exactly (case matters). An unknown name gives ExitBadInput.
int runCliCommand(const CliOptions &given)
{
    // A settings file written here can be given to "write" (or opened in the window):
    // its name is checked, or completed, before anything is read.
    CliOptions options = given;
    // The options are copied because settingsOutputPath may extend the name (-o out becomes
    // out.GDL), and the handler must receive the changed name.
    if (writesSettings(options) && !settingsOutputPath(options.outputFile))
        return ExitBadInput;
    // The static table is built once. All four device commands share runDeviceCommand, which
    // branches on options.command again.
    static const std::map<QString, std::function<int(const CliOptions &)>> commands = {
        {QStringLiteral("identify"), runDeviceCommand}, {QStringLiteral("read"), runDeviceCommand},
        {QStringLiteral("write"), runDeviceCommand},    {QStringLiteral("defaults"), runDefaults},
        {QStringLiteral("show"), runShow},              {QStringLiteral("diff"), runDiff},
        {QStringLiteral("set"), runSet},                {QStringLiteral("encode"), runEncode},
        {QStringLiteral("decode"), runDecode},
        {QStringLiteral("firmware"), runDeviceCommand},   {QStringLiteral("hex-check"), runHexCheck},
        {QStringLiteral("remote-read"), runRemoteCommand},
        {QStringLiteral("remote-write"), runRemoteCommand},
        {QStringLiteral("remote-compare"), runRemoteCommand},
        {QStringLiteral("voice"), runVoice},
        {QStringLiteral("history"), runHistory},
    };
    const auto command = commands.find(options.command);
    if (command == commands.end()) {
        printError(QStringLiteral("unknown command \"%1\"").arg(options.command));
        return ExitBadInput;
    }
    return command->second(options);
}

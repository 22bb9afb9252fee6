// Firmware upgrades of simulated communicators: files that must go in, files that
// must be refused before the device is touched.

#include "HexFiles.h"
#include "RandomValues.h"
#include "Soak.h"
#include "UsbRig.h"

#include "firmware/BootloaderUpgrade.h"
#include "firmware/FirmwareCheck.h"
#include "firmware/FirmwareImage.h"
#include "firmware/HexLoader.h"
#include "firmware/LegacyPackets.h"
#include "firmware/LegacyUpload.h"
#include "firmware/LoaderEntry.h"
#include "firmware/UpgradeResult.h"

namespace {

constexpr Nanos uploadLimit = std::chrono::minutes(20);

// Enters the loader without faults, so that its memory can be set up.
void enterLoaderCleanly(UsbRig &rig, CommunicatorModel model)
{
    enterFirmwareLoader(rig.link, rig.clock, model, model != CommunicatorModel::TkvC3);
    rig.clock.advanceBy(Millis(20));
    rig.link.readAll();
}

QString countsText(const SimFaultPlan::Counts &c)
{
    return QStringLiteral("%1 lost, %2 changed, %3 late").arg(c.losses).arg(c.corruptions).arg(c.delays);
}

// What struck the rig's lines, for the notes.
QString faultsText(UsbRig &rig)
{
    const SimFaults &faults = rig.device().faults;
    return QStringLiteral("(to the device %1; from it %2)")
        .arg(countsText(faults.toDevice.counts()), countsText(faults.fromDevice.counts()));
}

// The program memory the device should hold once the image went over the old one.
QByteArray expectedProgram(const QByteArray &before, const FirmwareImage &image, int programSize)
{
    QByteArray memory = before.left(int(MemoryArea::startPage))
                        + QByteArray(programSize - int(MemoryArea::startPage), char(0xFF));
    for (const ImageBlock &block : image.blocks())
        if (block.address >= MemoryArea::startPage && block.address < quint32(programSize))
            memory.replace(int(block.address), ImageBlock::length, block.data);
    return memory;
}

}  // namespace

// A TKV-C3 through its bootloader. A good file must end with exactly its image in the
// device, every byte the upgrade sent having reached it; a refused one must leave the
// device as it was: not erased, nothing written.
void Soak::bootloaderUpgrade(bool refusedFile)
{
    UsbRig rig(SimKind::TkvC3, random_.next());
    const quint16 deviceId = random_.chance(50) ? 0x7480 : 0x7440;
    rig.device().bootloaderSettings.deviceId = deviceId;
    const int programSize = SimBootloader::programSizeFor(deviceId);
    int refusal = 0;
    const QByteArray hex = refusedFile ? HexFiles::refusedBootloaderImage(random_, programSize, refusal)
                                       : HexFiles::bootloaderImage(random_, programSize);
    const Operation operation = refusedFile ? Operation::RefusedBootloaderFile : Operation::BootloaderUpgrade;

    // The window and the command line check the file before anything goes to the
    // communicator; only what the device itself reports is checked later.
    const int problem = firmwareFileProblem(hex, CommunicatorModel::TkvC3, QStringLiteral("3.18"));
    if (refusedFile && problem == 0 && refusal != UpgradeResult::HexAddress) {
        record(operation, Outcome::Unreported, 0, QStringLiteral("the file check took a file it must refuse"));
        return;
    }
    if (!refusedFile && problem != 0) {
        record(operation, Outcome::Unreported, 0,
               QStringLiteral("the file check refused a good file (%1)").arg(problem));
        return;
    }

    enterLoaderCleanly(rig, CommunicatorModel::TkvC3);
    {
        // Old firmware in the application area.
        SimBootloader &loader = *rig.device().bootloader();
        for (int i = int(MemoryArea::startPage); i < loader.programSize(); ++i)
            loader.programMemory[i] = char(i * 7 + 3);
    }
    const SimBootloader old = *rig.device().bootloader();

    const FaultStrength strength = randomStrength(random_);
    SimFaults &lineFaults = rig.device().faults;
    lineFaults.toDevice.setChances(randomChances(random_, strength, 4));
    lineFaults.fromDevice.setChances(randomChances(random_, strength, 4));
    const DeliveryMark mark = rig.mark();
    KeptUpgradeView view;
    enterFirmwareLoader(rig.link, rig.clock, CommunicatorModel::TkvC3, false);
    BootloaderUpgrade upgrade(rig.link, rig.clock, rig.messages, rig.texts, view, false);
    // The same file goes to the upgrade even when the check above refused it: the
    // upgrade must refuse it too, before the erase.
    const int result = upgrade.runBootloaderUpgrade(hex);
    const qint64 faults = rig.struck();
    const SimBootloader &loader = *rig.device().bootloader();

    if (loader.programMemory.left(int(MemoryArea::startPage)) != old.programMemory.left(int(MemoryArea::startPage)))
        halfApplied(operation, QStringLiteral("the bootloader's own memory was written"));
    if (refusedFile) {
        const bool untouched = loader.erases == 0 && loader.writes == 0 && loader.configurationWrites == 0
                               && loader.programMemory == old.programMemory
                               && loader.configuration == old.configuration;
        if (!untouched) {
            ++tally_.row(operation).leftErased;
            note(operation, QStringLiteral("a refused file (%1) erased or wrote the device").arg(refusal));
        }
        if (result == 0)
            record(operation, Outcome::Unreported, faults, QStringLiteral("the upgrade took a file it must refuse"));
        else
            record(operation, untouched ? Outcome::Succeeded : Outcome::Unreported, faults,
                   QStringLiteral("refused after touching the device"));
        return;
    }
    if (result != 0) {
        record(operation, rig.messages.messages.isEmpty() ? Outcome::Unreported : Outcome::Reported, faults,
               QStringLiteral("failed without a message"));
        return;
    }
    if (const QString lost = rig.undelivered(mark); !lost.isEmpty()) {
        record(operation, Outcome::Unreported, faults,
               QStringLiteral("upgraded, but ") + lost + u' ' + faultsText(rig));
        return;
    }
    const HexLoad load = loadHexImage(hex, quint32(programSize));
    const ImageBlock *newConfiguration = load.image.find(MemoryArea::configurationStart);
    const ImageBlock *newInformation = load.image.find(MemoryArea::deviceInfoStart);
    QStringList wrong;
    const QByteArray wanted = expectedProgram(old.programMemory, load.image, programSize);
    if (loader.programMemory != wanted) {
        int first = -1;
        int count = 0;
        for (int i = 0; i < wanted.size(); ++i)
            if (loader.programMemory[i] != wanted[i]) {
                first = first < 0 ? i : first;
                ++count;
            }
        wrong << QStringLiteral("program memory (%1 bytes from 0x%2)").arg(count).arg(first, 0, 16);
    }
    if (!newConfiguration || loader.configuration != newConfiguration->data.left(MemoryArea::configurationLength))
        wrong << QStringLiteral("configuration");
    if (loader.deviceInformation != (newInformation ? newInformation->data : old.deviceInformation))
        wrong << QStringLiteral("device information");
    if (loader.userId != old.userId)
        wrong << QStringLiteral("user ID");
    const int start = int(MemoryArea::startPage);
    const bool sumsAgree =
        SimBootloader::wordSum(loader.programMemory.mid(start)) == SimBootloader::wordSum(wanted.mid(start))
        && (!newConfiguration
            || SimBootloader::wordSum(loader.configuration)
                   == SimBootloader::wordSum(newConfiguration->data.left(MemoryArea::configurationLength)))
        && SimBootloader::wordSum(loader.deviceInformation)
               == SimBootloader::wordSum(newInformation ? newInformation->data : old.deviceInformation);
    if (wrong.isEmpty())
        record(operation, Outcome::Succeeded, faults);
    else if (sumsAgree && loader.userId == old.userId)
        // Each area is checked by a 16-bit sum of its words: changes that cancel out
        // in the sum pass, as they would with any program.
        record(operation, Outcome::Unchecked, faults);
    else
        record(operation, Outcome::Unreported, faults,
               QStringLiteral("upgraded, but wrong: ") + wrong.join(u',') + u' ' + faultsText(rig));
}

// A TKV-C or TKV-C2 through its packet loader. A good file must end with its packets
// in the flash, every byte the upload sent having reached the device; a refused one
// gives no packets, so nothing is ever sent.
void Soak::legacyUpload(bool refusedFile)
{
    const bool large = random_.chance(50);
    const SimKind kind = large ? SimKind::TkvC2 : SimKind::TkvC;
    const CommunicatorModel model = large ? CommunicatorModel::TkvC2 : CommunicatorModel::TkvC;
    const QString version = large ? QStringLiteral("6.2") : QStringLiteral("5.8");
    const quint64 seed = random_.next();
    int refusal = 0;
    const QByteArray hex = refusedFile ? HexFiles::refusedLegacyImage(random_, large, refusal)
                                       : HexFiles::legacyImage(random_, large);
    const Operation operation = refusedFile ? Operation::RefusedLegacyFile : Operation::LegacyUpload;
    const LegacyPackets built = buildLegacyPackets(hex, version);
    const int problem = firmwareFileProblem(hex, model, version);
    if (refusedFile) {
        if (problem == 0 || !built.packets.isEmpty())
            record(operation, Outcome::Unreported, 0,
                   QStringLiteral("the file check took a file it must refuse (%1)").arg(refusal));
        else
            record(operation, Outcome::Succeeded, 0);
        return;
    }
    if (problem != 0) {
        record(operation, Outcome::Unreported, 0, QStringLiteral("the file check refused a good file (%1)").arg(problem));
        return;
    }

    UsbRig rig(kind, seed);
    enterLoaderCleanly(rig, model);
    QByteArray expected;
    {
        SimLegacyLoader &loader = *rig.device().legacyLoader();
        for (int i = 0; i < SimLegacyLoader::flashSize; ++i)
            loader.flash[i] = char(i * 13 + 5);
        expected = loader.flash;
    }
    for (const QByteArray &packet : built.packets)
        if (!SimLegacyLoader::isEndPacket(packet))
            expected.replace(2 * (quint8(packet[0]) | quint8(packet[1]) << 8), 8, packet.mid(2));

    const FaultStrength strength = randomStrength(random_);
    SimFaults &lineFaults = rig.device().faults;
    lineFaults.toDevice.setChances(randomChances(random_, strength));
    lineFaults.fromDevice.setChances(randomChances(random_, strength));
    const DeliveryMark mark = rig.mark();
    KeptUpgradeView view;
    enterFirmwareLoader(rig.link, rig.clock, model, true);
    LegacyUpload upload(rig.link, rig.clock, rig.messages, rig.texts, view, built.packets);
    upload.start();
    const auto ended = [&upload] {
        return upload.state() == LegacyUpload::State::Finished || upload.state() == LegacyUpload::State::Failed;
    };
    if (!rig.clock.runUntil(ended, uploadLimit)) {
        upload.stop();
        record(operation, Outcome::CutOff, rig.struck(), QStringLiteral("still uploading"));
        return;
    }
    const qint64 faults = rig.struck();
    if (upload.state() != LegacyUpload::State::Finished) {
        record(operation, rig.messages.messages.isEmpty() ? Outcome::Unreported : Outcome::Reported, faults,
               QStringLiteral("failed without a message"));
        return;
    }
    if (const QString lost = rig.undelivered(mark); !lost.isEmpty()) {
        record(operation, Outcome::Unreported, faults,
               QStringLiteral("finished, but ") + lost + u' ' + faultsText(rig));
        return;
    }
    const SimLegacyLoader &loader = *rig.device().legacyLoader();
    if (loader.flash == expected && loader.isFinished()) {
        record(operation, Outcome::Succeeded, faults);
        return;
    }
    // Finished must mean that every packet went out whole (the device's record holds
    // what reached it, before any fault of its line) and that the loader took its end.
    const QByteArray heard = rig.device().received.mid(mark.heard);
    int missing = 0;
    for (const QByteArray &packet : built.packets)
        missing += !heard.contains(packet);
    if (missing > 0) {
        record(operation, Outcome::Unreported, faults,
               QStringLiteral("finished, but %1 of %2 packets were never sent %3")
                   .arg(missing)
                   .arg(built.packets.size())
                   .arg(faultsText(rig)));
        return;
    }
    // Every packet went out, and the loader holds something else: it takes packets
    // without a check or a frame, so a byte changed on the way is stored, and after a
    // reply lost or changed a packet sent again from its first byte can be taken
    // shifted, at another address.
    record(operation, Outcome::Unchecked, faults);
}

/*
 * Drives BootloaderUpgrade against a simulated TKV-C3 bootloader reached through the simulated USB
 * cable on virtual time. It checks what ends up in the bootloader's memories, the view's log,
 * statuses and colours, and the presented messages. BootloaderRig puts the device in its loader,
 * then zeroes the application area so that any part the upgrade fails to erase or write shows up
 * against expectedProgram. expectedProgram rebuilds, from the same hex text through loadHexImage,
 * the memory a correct upgrade leaves. The tests cover both program sizes, the expert view's user
 * id, device faults mapped to result codes, retry timing on silence, and files refused before
 * anything is erased.
 */
#include "FirmwareRig.h"
#include "HexText.h"
#include "firmware/BootloaderUpgrade.h"
#include "firmware/FirmwareImage.h"
#include "firmware/HexLoader.h"
#include "firmware/UpgradeResult.h"

#include <gtest/gtest.h>

namespace {

struct BootloaderRig : FirmwareRig {
    // The base FirmwareRig is built before the upgrade member, so the link, clock, messages, texts
    // and view handed to BootloaderUpgrade already exist. The device id is set before the loader
    // is entered, in the same order the refused-file test below uses.
    explicit BootloaderRig(quint16 deviceId = 0x7480, bool expertView = false)
        : FirmwareRig(SimKind::TkvC3), upgrade(link, clock, messages, texts, view, expertView)
    {
        device().bootloaderSettings.deviceId = deviceId;
        enterLoader(CommunicatorModel::TkvC3, false);
        // Old firmware in the application area: what the upgrade does not write is erased.
        bootloader().programMemory.replace(0x1000, bootloader().programSize() - 0x1000,
                                           QByteArray(bootloader().programSize() - 0x1000, '\0'));
    }
    SimBootloader &bootloader() { return *device().bootloader(); }
    int run(const QByteArray &hex) { return upgrade.runBootloaderUpgrade(hex); }

    BootloaderUpgrade upgrade;
};

// The program memory a device should hold after the image was written over it.
QByteArray expectedProgram(const QByteArray &before, const QByteArray &hex, int programSize)
{
    // Bytes below 0x1000 keep their old value, and the rest starts as 0xFF. Only image blocks
    // inside [0x1000, programSize) then overwrite it, so the 0x2C0000 and 0x300000 blocks are left
    // out. For example, with size 0x20000 a block at 0x1FF00 is copied in, while one at 0x2C0000
    // is skipped.
    QByteArray memory = before.left(0x1000) + QByteArray(programSize - 0x1000, char(0xFF));
    const HexLoad load = loadHexImage(hex, quint32(programSize));
    for (const ImageBlock &block : load.image.blocks())
        if (block.address >= 0x1000 && block.address < quint32(programSize))
            memory.replace(int(block.address), ImageBlock::length, block.data);
    return memory;
}

// The parameter is the device id the simulated bootloader reports. It decides the program size and
// the CPU ID printed in the log.
class BootloaderUpgradeOfSize : public ::testing::TestWithParam<quint16> {};

TEST_P(BootloaderUpgradeOfSize, TheDeviceHoldsTheImageAndTheLogTellsEveryStep)
{
    BootloaderRig rig(GetParam());
    const int size = rig.bootloader().programSize();
    // 0x1000 is the start page, and size - 0x100 is the last page of program memory. The 0x2C0000
    // block is compared with deviceInformation below. The configuration checked below is not in
    // this list; firmwareHex supplies it unless told otherwise, as in the no-configuration case
    // further down.
    const QByteArray hex = firmwareHex({0x1200, 0x1000, 0x8000, size - 0x100, 0x2C0000});
    const QByteArray before = rig.bootloader().programMemory;

    ASSERT_EQ(rig.run(hex), UpgradeResult::Ok) << rig.view.statuses.join(u'|').toStdString();
    EXPECT_TRUE(rig.bootloader().programMemory == expectedProgram(before, hex, size));
    EXPECT_EQ(rig.bootloader().configuration, countingBytes(10, 0x40));
    const HexLoad load = loadHexImage(hex, quint32(size));
    EXPECT_EQ(rig.bootloader().deviceInformation, load.image.find(0x2C0000)->data);
    EXPECT_FALSE(rig.bootloader().isRunning());  // restarted
    EXPECT_EQ(rig.messages.messages, QStringList{rig.message(28) + QStringLiteral("\r\n") + rig.message(88)});
    EXPECT_TRUE(rig.view.success);

    const QString sizeName = size == 0x20000 ? QStringLiteral("128KB") : QStringLiteral("64KB");
    ASSERT_GE(rig.view.log.size(), 14);
    EXPECT_EQ(rig.view.log[0], QStringLiteral("Version request sent."));
    // QString::number(0x7480, 16).toUpper() gives "7480", so the line reads "on CPU ID 7480 with
    // 128KB".
    EXPECT_EQ(rig.view.log[1], QStringLiteral("Detected version 1.5 on CPU ID %1 with %2")
                                   .arg(QString::number(GetParam(), 16).toUpper(), sizeName));
    // For 128KB the erased length is 0x20000 - 0x1000 = 0x1F000, printed "1F000". rightJustified
    // only pads texts shorter than four digits.
    EXPECT_EQ(rig.view.log[2], QStringLiteral("Erased 0x%1 bytes starting from: 0x1000")
                                   .arg(QString::number(size - 0x1000, 16).toUpper().rightJustified(4, u'0')));
    // File order, the start page last, the configuration apart.
    EXPECT_EQ(rig.view.log[3], QStringLiteral("Written 0x0100 bytes of code beginning at 0x1200"));
    // Entry 5 is not checked, because it names the size - 0x100 block, whose address depends on
    // the parameter.
    EXPECT_EQ(rig.view.log[4], QStringLiteral("Written 0x0100 bytes of code beginning at 0x8000"));
    EXPECT_EQ(rig.view.log[6], QStringLiteral("Written 0x0100 bytes of code beginning at 0x2C0000"));
    EXPECT_EQ(rig.view.log[7], QStringLiteral("Written 0x100 bytes of start page code beginning at 0x1000"));
    EXPECT_EQ(rig.view.log[8], QStringLiteral("Written 0x0A bytes of configuration beginning at 0x300000"));
    EXPECT_EQ(rig.view.log.mid(9, 6),
              (QStringList{QStringLiteral("Device Info Checksum succesfully checked"),
                           QStringLiteral("Program memory Checksum succesfully checked"),
                           QStringLiteral("Config Area Checksum succesfully checked"),
                           QStringLiteral("Device reboot requested"), QStringLiteral("========================"),
                           QStringLiteral("Firmware update succesfully finished.")}));
    EXPECT_TRUE(rig.view.statuses.last().endsWith(rig.message(87)));
}

// Test names follow the id: 0x7480 is named KB128 and 0x7440 KB64.
INSTANTIATE_TEST_SUITE_P(Sizes, BootloaderUpgradeOfSize, ::testing::Values(quint16(0x7480), quint16(0x7440)),
                         [](const auto &info) { return info.param == 0x7480 ? "KB128" : "KB64"; });

// The block at 0x200000 is the user id. Only with the expert view are its first 64 bytes written
// and checksummed; otherwise the user id stays 64 bytes of 0xFF and no UserID line is logged.
TEST(BootloaderUpgrade, TheUserIdGoesOnlyInTheExpertView)
{
    const QByteArray hex = firmwareHex({0x1000, 0x200000});
    for (const bool expert : {false, true}) {
        SCOPED_TRACE(expert);
        BootloaderRig rig(0x7480, expert);
        ASSERT_EQ(rig.run(hex), UpgradeResult::Ok);
        const HexLoad load = loadHexImage(hex, 0x20000);
        EXPECT_EQ(rig.bootloader().userId, expert ? load.image.find(0x200000)->data.left(64) : QByteArray(64, char(0xFF)));
        EXPECT_EQ(rig.view.log.contains(QStringLiteral("UserID Checksum succesfully checked")), expert);
    }
}

// Each fault is injected into a fresh rig, and the result code is compared. The forgiven-silences
// case shows that a positive count limits a fault, while -1 keeps it going for every frame.
TEST(BootloaderUpgrade, FailuresOfTheDeviceEndWithTheirCode)
{
    const QByteArray hex = firmwareHex({0x1000, 0x1100});
    struct Case {
        const char *name;
        std::function<void(SimBootloader &)> inject;
        int result;
    };
    const Case cases[] = {
        {"silence", [](SimBootloader &b) { b.faults.silentFrames = -1; }, 108},
        {"a wrong header", [](SimBootloader &b) { b.faults.wrongHeaders = -1; }, 102},
        {"a wrong address", [](SimBootloader &b) { b.faults.refusedWrites = -1; }, 104},
        {"an unsupported command",
         [](SimBootloader &b) {
             // The same refused write, but with status 0xFF, yields 103 instead of the 104 of a
             // plain refusal.
             b.faults.refusedWrites = -1;
             b.faults.refusedWriteStatus = 0xFF;
         },
         103},
        {"a wrong checksum", [](SimBootloader &b) { b.faults.wrongChecksums = -1; }, 107},
        {"two silences are forgiven", [](SimBootloader &b) { b.faults.silentFrames = 2; }, 0},
        {"other unlock bytes in the echo", [](SimBootloader &b) { b.faults.otherUnlockEchoes = -1; }, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BootloaderRig rig;
        c.inject(rig.bootloader());
        const int result = rig.run(hex);
        EXPECT_EQ(result, c.result);
        // Results of 0 have no failure screen, so only failing cases check the final status, the
        // message pair and the separator line just before the log's last entry.
        if (result == 0)
            continue;
        EXPECT_EQ(rig.view.statuses.last(), rig.message(66) + QStringLiteral("\r\n")
                                                 + UpgradeResult::text(c.result, rig.texts));
        EXPECT_EQ(rig.messages.messages, QStringList{rig.message(38) + QStringLiteral("\r\n") + rig.message(39)});
        EXPECT_FALSE(rig.view.success);
        EXPECT_EQ(rig.view.log.at(rig.view.log.size() - 2), QStringLiteral("========================"));
    }
}

TEST(BootloaderUpgrade, NoReplyEndsAfterThreeAttemptsOfTenSeconds)
{
    BootloaderRig rig;
    rig.bootloader().faults.silentFrames = -1;
    const Nanos start = rig.clock.now();
    EXPECT_EQ(rig.run(firmwareHex({0x1000})), 108);
    const double seconds = std::chrono::duration<double>(rig.clock.now() - start).count();
    EXPECT_NEAR(seconds, 3 + 1 + 30, 1.0);  // the restart wait, the settling, three attempts
    // The first six phase colours shift only in the red channel, from 0 through 176 to 208, as the
    // attempts without a reply go on.
    EXPECT_EQ(rig.view.colours.mid(0, 6), (QList<QRgb>{qRgb(0, 255, 0), qRgb(0, 255, 0), qRgb(176, 255, 0),
                                                       qRgb(176, 255, 0), qRgb(208, 255, 0), qRgb(208, 255, 0)}));
    EXPECT_TRUE(rig.view.statuses.last().endsWith(rig.message(74)));
}

// Each case builds a plain FirmwareRig so it can change writeLatchWords and eraseRowWords before
// entering the loader. A refusal must leave erases and writes at zero, and the status starts with
// message 65 rather than the 66 shown after device failures.
TEST(BootloaderUpgrade, AFileTheUpgradeRefusesErasesNothing)
{
    struct Case {
        const char *name;
        quint16 deviceId;
        quint8 writeLatchWords;
        quint8 eraseRowWords;
        QByteArray hex;
        int result;
    };
    const Case cases[] = {
        {"no start page", 0x7480, 128, 32, firmwareHex({0x1100}), UpgradeResult::MissingStartPage},
        {"only the bootloader's area", 0x7480, 128, 32, firmwareHex({0x0800}), UpgradeResult::MissingStartPage},
        {"no configuration", 0x7480, 128, 32, firmwareHex({0x1000}, false), UpgradeResult::NoConfiguration},
        {"beyond a 64KB device", 0x7440, 128, 32, firmwareHex({0x1000, 0x10000}), UpgradeResult::HexAddress},
        {"a bad record", 0x7480, 128, 32, firmwareHex({0x1000}).replace(":10", ":1G"), UpgradeResult::HexChecksum},
        {"no end", 0x7480, 128, 32, firmwareHex({0x1000}).chopped(13), UpgradeResult::HexEnd},
        {"another write size", 0x7480, 32, 32, firmwareHex({0x1000}), UpgradeResult::UnsupportedWriteSize},
        {"no erase size", 0x7480, 128, 0, firmwareHex({0x1000}), UpgradeResult::UnsupportedWriteSize},
        {"another processor", 0x7380, 128, 32, firmwareHex({0x1000}), UpgradeResult::WrongCpu},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases work as follows. 0x0800 lies below 0x1000, so it still counts as having no
        // start page. 0x10000 is past the end of a 0x7440 device. ":1G" puts a non-hex digit into
        // a record. chopped(13) removes the closing end record. A 32-word write latch or a 0-word
        // erase row is refused as a write size.
        FirmwareRig base(SimKind::TkvC3);
        base.device().bootloaderSettings.deviceId = c.deviceId;
        base.device().bootloaderSettings.writeLatchWords = c.writeLatchWords;
        base.device().bootloaderSettings.eraseRowWords = c.eraseRowWords;
        base.enterLoader(CommunicatorModel::TkvC3, false);
        // Expert view is off, and the upgrade is built only after the loader was entered with the
        // case's settings.
        BootloaderUpgrade upgrade(base.link, base.clock, base.messages, base.texts, base.view, false);
        EXPECT_EQ(upgrade.runBootloaderUpgrade(c.hex), c.result);
        EXPECT_EQ(base.device().bootloader()->erases, 0);
        EXPECT_EQ(base.device().bootloader()->writes, 0);
        EXPECT_EQ(base.view.statuses.last(), base.message(65) + QStringLiteral("\r\n")
                                                  + UpgradeResult::text(c.result, base.texts));
    }
}

}  // namespace

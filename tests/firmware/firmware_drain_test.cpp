// A firmware upgrade says it is done only once every byte it wrote has left the PC;
// a drain that fails is a failed upgrade.
#include "FirmwareRig.h"
#include "HexText.h"
#include "firmware/BootloaderUpgrade.h"
#include "firmware/LegacyPackets.h"
#include "firmware/LegacyUpload.h"
#include "firmware/UpgradeResult.h"
#include "support/DrainWatchLink.h"

#include <gtest/gtest.h>

namespace {

// Keeps, at the moment the upgrade ends, how many written bytes had not been drained.
struct EndWatchingUpgradeView : RecordingUpgradeView {
    explicit EndWatchingUpgradeView(const DrainWatchLink &watched) : link(watched) {}
    void upgradeEnded(bool wasSuccess) override
    {
        RecordingUpgradeView::upgradeEnded(wasSuccess);
        undrainedAtEnd = link.undrained();
    }
    const DrainWatchLink &link;
    int undrainedAtEnd = -1;
};

struct DrainCase {
    const char *name;
    bool bootloader;  // TKV-C3; else the packet upload of a TKV-C2
    bool drainSucceeds;
    bool success;
    QString endWord;  // the legacy upload's last status
};

void PrintTo(const DrainCase &c, std::ostream *out)
{
    *out << c.name;
}

class FirmwareDrain : public ::testing::TestWithParam<DrainCase> {};

TEST_P(FirmwareDrain, SuccessOnlyAfterEveryByteHasLeft)
{
    const DrainCase &c = GetParam();
    FirmwareRig rig(c.bootloader ? SimKind::TkvC3 : SimKind::TkvC2);
    DrainWatchLink link(rig.link);
    link.drainSucceeds = c.drainSucceeds;
    EndWatchingUpgradeView view(link);
    const CommunicatorModel model = c.bootloader ? CommunicatorModel::TkvC3 : CommunicatorModel::TkvC2;
    EXPECT_EQ(enterFirmwareLoader(link, rig.clock, model, true), c.drainSucceeds);
    rig.clock.advanceBy(std::chrono::milliseconds(20));

    if (c.bootloader) {
        BootloaderUpgrade upgrade(link, rig.clock, rig.messages, rig.texts, view, false);
        const int result = upgrade.runBootloaderUpgrade(firmwareHex({0x1000}));
        EXPECT_EQ(result, c.success ? UpgradeResult::Ok : UpgradeResult::Timeout);
        // The device got the reset either way; only the program's side is in doubt.
        EXPECT_FALSE(rig.device().bootloader()->isRunning());
    } else {
        const QByteArray hex = dataRecord(0x0010, countingBytes(16, 0x20)) + dataRecord(0x79A2, countingBytes(2))
                               + endRecord();
        LegacyUpload upload(link, rig.clock, rig.messages, rig.texts, view,
                            buildLegacyPackets(hex, QStringLiteral("6.2")).packets);
        upload.start();
        ASSERT_TRUE(rig.clock.runUntil([&] { return view.endings > 0; }, std::chrono::minutes(2)));
        EXPECT_EQ(upload.state(), c.success ? LegacyUpload::State::Finished : LegacyUpload::State::Failed);
        EXPECT_EQ(view.statuses.last(), c.endWord);
        EXPECT_TRUE(rig.device().legacyLoader()->isFinished());
    }
    EXPECT_EQ(view.endings, 1);
    EXPECT_EQ(view.success, c.success);
    if (c.drainSucceeds) {
        EXPECT_EQ(view.undrainedAtEnd, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Upgrades, FirmwareDrain,
    ::testing::Values(DrainCase{"Bootloader", true, true, true, QString()},
                      DrainCase{"BootloaderDrainFails", true, false, false, QString()},
                      DrainCase{"PacketUpload", false, true, true, QStringLiteral("Finish")},
                      DrainCase{"PacketUploadDrainFails", false, false, false, QStringLiteral("ERROR/TIME")}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace

#include "support/WindowFixture.h"

#include "../firmware/HexText.h"
#include "app/AppConfig.h"
#include "app/ProgramFolder.h"
#include "firmware/LegacyUpload.h"
#include "sim/SimBootloader.h"
#include "sim/SimLegacyLoader.h"
#include "ui/FirmwareDialog.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <functional>

namespace {

// The firmware window over the simulator of a communicator, on simulated time.
class FirmwareDialogTest : public WindowFixture {
protected:
    // Uses EXPECT rather than ASSERT, so a failed identification is recorded but the test still
    // gets its device and goes on.
    SimDevice &identified(const char *kind)
    {
        SimDevice &device = connectSimulator(kind);
        EXPECT_TRUE(identify());
        return device;
    }
    // Writes the text verbatim into the home folder, truncating any earlier file of that name. The
    // default upper-case .HEX name is accepted by the dialog; other names let tests check its name
    // rules.
    QString hexFile(const QByteArray &text, const char *name = "firmware.HEX")
    {
        const QString path = home_.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }
    // Looks the key up in the Message section of the loaded texts, so expectations follow the
    // language in use rather than fixed English.
    QString message(int key) const { return state_->texts().text(QStringLiteral("Message"), key); }
};

TEST_F(FirmwareDialogTest, ATkvC3IsUpgradedThroughItsBootloader)
{
    SimDevice &device = identified("TKV-C3");
    FirmwareDialog dialog(*state_);
    dialog.show();
    EXPECT_EQ(dialog.titleLabel()->text(), message(64));
    EXPECT_FALSE(dialog.writeButton()->isEnabled());
    ASSERT_TRUE(dialog.openFile(hexFile(firmwareHex({0x1000, 0x1100}))));
    EXPECT_EQ(dialog.statusLabel()->text(), message(91));
    EXPECT_TRUE(dialog.writeButton()->isEnabled());
    // Intel HEX record type 04 sets the upper address bits, so the view is expected to show the
    // file's own first record unchanged.
    EXPECT_TRUE(dialog.hexView()->toPlainText().startsWith(QStringLiteral(":02000004")));

    messages_.answer = true;
    dialog.write();
    ASSERT_NE(device.bootloader(), nullptr);
    // No clock is advanced after write(), yet the bootloader has already stopped, so the whole
    // upgrade runs inside the call.
    EXPECT_FALSE(device.bootloader()->isRunning());
    EXPECT_EQ(device.bootloader()->programMemory.mid(0x1100, 16), countingBytes(16, 0x11));
    EXPECT_EQ(messages_.questions.size(), 1);
    EXPECT_TRUE(messages_.questions[0].startsWith(message(63)));
    // After a finished upgrade the cancel button turns into OK and is the only one left enabled.
    EXPECT_EQ(dialog.cancelButton()->text(), QStringLiteral("OK"));
    EXPECT_FALSE(dialog.openButton()->isEnabled());
    EXPECT_FALSE(dialog.writeButton()->isEnabled());
    EXPECT_TRUE(dialog.cancelButton()->isEnabled());
    EXPECT_EQ(dialog.phaseBar()->value(), dialog.phaseBar()->maximum());
    EXPECT_EQ(dialog.overallBar()->value(), dialog.overallBar()->maximum());
    const QString log = dialog.logView()->toPlainText();
    EXPECT_TRUE(log.contains(QStringLiteral("Sent<=>Received")));
    EXPECT_TRUE(log.contains(QStringLiteral("Firmware update succesfully finished.")));
    EXPECT_TRUE(QFile::exists(home_.filePath(QStringLiteral("LOG_FW_file.TXT"))));
}

TEST_F(FirmwareDialogTest, ATkvC2GetsThePacketsAfterFAndX)
{
    SimDevice &device = identified("TKV-C2");
    FirmwareDialog dialog(*state_);
    dialog.show();
    EXPECT_EQ(dialog.titleLabel()->text(), message(29));
    ASSERT_TRUE(dialog.openFile(hexFile(dataRecord(0x0100, countingBytes(16)) + endRecord())));
    messages_.answer = true;
    dialog.write();
    ASSERT_NE(dialog.legacyUpload(), nullptr);
    EXPECT_FALSE(dialog.openButton()->isEnabled());
    // While a legacy upload runs, cancel is disabled as well, so the upload cannot be left from
    // the dialog.
    EXPECT_FALSE(dialog.cancelButton()->isEnabled());
    // The upload advances only with the simulated clock; it is given at most one minute of
    // simulated time to reach Finished.
    ASSERT_TRUE(clock_.runUntil([&] { return dialog.legacyUpload()->state() == LegacyUpload::State::Finished; },
                                std::chrono::minutes(1)));
    ASSERT_NE(device.legacyLoader(), nullptr);
    EXPECT_EQ(device.legacyLoader()->flash.mid(0x0100, 16), countingBytes(16));
    EXPECT_EQ(dialog.statusLabel()->text(), QStringLiteral("Finish"));
    EXPECT_TRUE(dialog.logView()->toPlainText().contains(QStringLiteral("77<=>Y")));
    EXPECT_EQ(dialog.cancelButton()->text(), QStringLiteral("OK"));
    EXPECT_TRUE(messages_.questions[0].startsWith(message(32)));
}

TEST_F(FirmwareDialogTest, AFileTheUpgradeWouldRefuseSendsNothing)
{
    SimDevice &device = identified("TKV-C3");
    FirmwareDialog dialog(*state_);
    dialog.show();
    ASSERT_TRUE(dialog.openFile(hexFile(firmwareHex({0x1100}))));
    messages_.answer = true;
    // The byte count is taken before write(), so an unchanged count afterwards proves nothing at
    // all was sent.
    const qsizetype received = device.received.size();
    dialog.write();
    EXPECT_EQ(device.received.size(), received);
    EXPECT_EQ(device.bootloader(), nullptr);
    // The refusal appears both at the end of the status line and as a single message box, and the
    // write button is disabled until another file is opened.
    EXPECT_TRUE(dialog.statusLabel()->text().endsWith(message(80)));
    EXPECT_EQ(messages_.messages, QStringList{message(80)});
    EXPECT_TRUE(dialog.openButton()->isEnabled());
    EXPECT_FALSE(dialog.writeButton()->isEnabled());
}

TEST_F(FirmwareDialogTest, EscapeDoesNotStopAnUpload)
{
    identified("TKV-C2");
    FirmwareDialog dialog(*state_);
    dialog.show();
    ASSERT_TRUE(dialog.openFile(hexFile(dataRecord(0x0100, countingBytes(16)) + endRecord())));
    messages_.answer = true;
    dialog.write();
    // Escape comes right after write() with no clock run, so the upload is still in Connecting
    // when the dialog is expected to stay open.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.legacyUpload()->state(), LegacyUpload::State::Connecting);
}

TEST_F(FirmwareDialogTest, NoAtTheQuestionSendsNothing)
{
    SimDevice &device = identified("TKV-C3");
    FirmwareDialog dialog(*state_);
    dialog.show();
    ASSERT_TRUE(dialog.openFile(hexFile(firmwareHex({0x1000}))));
    const qsizetype received = device.received.size();
    // messages_.answer is not set here, and the dialog, declined at its question, sends nothing
    // and keeps both buttons enabled for another try.
    dialog.write();
    EXPECT_EQ(device.received.size(), received);
    EXPECT_TRUE(dialog.writeButton()->isEnabled());
    EXPECT_TRUE(dialog.openButton()->isEnabled());
}

TEST_F(FirmwareDialogTest, FileNamesAreCheckedAndTheLastOneRemembered)
{
    identified("TKV-C2");
    {
        FirmwareDialog dialog(*state_);
        dialog.show();
        // A path that is not there and a name that does not end in .hex are each refused with the
        // same message; a lower-case .hex name is accepted.
        EXPECT_FALSE(dialog.openFile(QStringLiteral("/a.HEX")));
        EXPECT_FALSE(dialog.openFile(hexFile("x", "firmware.txt")));
        EXPECT_EQ(messages_.messages, (QStringList{message(27), message(27)}));
        EXPECT_TRUE(dialog.openFile(hexFile(endRecord(), "lower.hex")));
        // Rejecting the dialog still keeps the last accepted file: it is read back under the FIRM
        // key after the dialog is gone.
        dialog.reject();
    }
    EXPECT_EQ(AppConfig::readPath(ProgramFolder::path(), QStringLiteral("FIRM")),
              home_.filePath(QStringLiteral("lower.hex")));
}

TEST_F(FirmwareDialogTest, WriteWaitsForAnIdentifiedCommunicator)
{
    connectSimulator("TKV-C2");
    FirmwareDialog dialog(*state_);
    dialog.show();
    ASSERT_TRUE(dialog.openFile(hexFile(endRecord())));
    // The device is connected but never identified, so even a valid file leaves the write button
    // disabled.
    EXPECT_FALSE(dialog.writeButton()->isEnabled());
}

TEST_F(FirmwareDialogTest, TheMenuOffersTheWindowForAnIdentifiedDevice)
{
    EXPECT_EQ(window_->firmwareAction()->text(), state_->texts().text(QStringLiteral("Menu"), 19));
    EXPECT_FALSE(window_->firmwareAction()->isEnabled());
    identified("TKV-C3");
    window_->pollDevice();
    ASSERT_TRUE(window_->firmwareAction()->isEnabled());
    bool shown = false;
    // runDialog takes the place of the modal run, so the test can see which dialog came and that
    // the device poll is paused while it is up; polling resumes after it returns.
    window_->runDialog = [&](QDialog &dialog) {
        shown = dynamic_cast<FirmwareDialog *>(&dialog) != nullptr;
        EXPECT_FALSE(window_->isPolling());
        return int(QDialog::Rejected);
    };
    window_->firmwareAction()->trigger();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(window_->isPolling());
}

// A device that went silent just before leaves its identification waiting when the
// firmware or voice window opens: it is given up, so that it neither times out into a
// message nor starts the device poll again under the window.
TEST_F(FirmwareDialogTest, AnIdentificationLeftWaitingStaysOutOfTheWindowsThatFollow)
{
    struct Case {
        const char *name;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"firmware", [this] { window_->openFirmware(); }},
        {"voice messages", [this] { window_->openVoiceMessages(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SimDevice &device = identified("TKV-C3");
        // A first poll settled to idle leaves the device identified, so the second poll below
        // starts an identification that the silent device never answers.
        window_->pollDevice();
        ASSERT_TRUE(runUntilIdle());
        messages_.messages.clear();
        device.faults.silent = true;
        window_->pollDevice();
        ASSERT_TRUE(state_->exchange()->isActive());

        bool shown = false;
        bool pollingUnderTheWindow = true;
        window_->runDialog = [&](QDialog &) {
            shown = true;
            // Forty simulated seconds inside the window would let a still-waiting identification
            // time out into a message or restart the poll.
            clock_.advanceBy(std::chrono::seconds(40));
            pollingUnderTheWindow = window_->isPolling();
            return int(QDialog::Rejected);
        };
        c.open();
        window_->runDialog = nullptr;
        EXPECT_TRUE(shown);
        EXPECT_FALSE(pollingUnderTheWindow);
        EXPECT_TRUE(messages_.messages.isEmpty()) << messages_.messages.join(u'\n').toStdString();
        EXPECT_FALSE(state_->exchange()->isActive());
        // Stops the poll so the next case starts from the same state.
        window_->stopDevicePoll();
    }
}

}  // namespace

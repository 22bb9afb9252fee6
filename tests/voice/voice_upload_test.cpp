/*
 * Tests uploading voice messages to three simulated devices: a TKV-C3 communicator, a voice module
 * and an older voice module. The link is either a polled USB cable or a raw COM-port link, and
 * everything runs on a virtual clock. VoiceRig builds the link, device, language table, message
 * presenter and recording view. Each test follows the same order: build the rig (which opens the
 * link), inject faults into the device, create and start an upload, then run the clock until it is
 * Stored or Failed. The checks compare the bytes the device stored or received, the messages
 * shown, the view's ending calls and the simulated time taken.
 */
#include "WavText.h"
#include "app/LanguageTable.h"
#include "link/UsbCable.h"
#include "sim/SimDevice.h"
#include "sim/SimLink.h"
#include "sim/SimServiceCable.h"
#include "sim/VirtualClock.h"
#include "support/RecordingMessagePresenter.h"
#include "voice/LegacyTalkerUpload.h"
#include "voice/TalkerCompression.h"
#include "voice/VoiceUpload.h"
#include "voice/WavFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// Keeps only the latest value of each callback, so tests see the final progress state; endings
// counts uploadEnded calls, so a test can check the end is reported exactly once.
struct RecordingUploadView : VoiceUploadView {
    void setProgressVisible(bool visible) override { progressVisible = visible; }
    void setProgress(int position, int maximum) override
    {
        lastPosition = position;
        lastMaximum = maximum;
    }
    void showCounter(const QString &text) override { counter = text; }
    void uploadEnded(bool wasStored) override
    {
        ++endings;
        stored = wasStored;
    }
    bool progressVisible = false;
    int lastPosition = 0;
    int lastMaximum = 0;
    QString counter;
    int endings = 0;
    bool stored = false;
};

// A voice device on a cable and a WAV file's folder, on simulated time. Polled: the
// USB-LNK cable's own driver on a simulated FTDI chip; else a COM-port cable's arrival
// events imitated over raw bytes (ComPort itself runs against a pseudo-terminal in
// tests/e2e).
struct VoiceRig {
    // makeLink fills cable, usb, rawDevice and raw and uses clock, so those members must be
    // declared before link to exist when this initializer runs. The link is opened here, before
    // any upload is made.
    explicit VoiceRig(SimKind kind, bool polled = true) : link(makeLink(kind, polled)) { link.open(); }

    // The device, having heard every byte that has reached it by now.
    SimDevice &device() { return cable ? cable->device() : *rawDevice; }

    // The upload writes its hex side file beside this path, with the same base name and a .TXT
    // extension.
    QString wavPath(const QString &name = QStringLiteral("msg.wav")) const { return folder.filePath(name); }
    // Each call makes a fresh upload that shares the rig's link, clock, presenter, texts and view.
    std::unique_ptr<VoiceUpload> upload(VoiceDevice target)
    {
        return std::make_unique<VoiceUpload>(link, clock, messages, texts, nullptr, view, target);
    }
    template <typename Upload>
    bool runToEnd(Upload &upload)
    {
        // A template so both VoiceUpload and LegacyTalkerUpload fit, since each has State::Stored
        // and State::Failed. The clock advances until either state is reached or ten simulated
        // minutes pass; tests assert on the result, so a false return means the upload never
        // ended.
        return clock.runUntil([&upload] { return upload.state() == Upload::State::Stored
                                                 || upload.state() == Upload::State::Failed; },
                              std::chrono::minutes(10));
    }
    // Looks up a key in the "Remote" section of the language table; expected error texts are built
    // from keys 36 and 54.
    QString remote(int key) const { return texts.text(QStringLiteral("Remote"), key); }

    QTemporaryDir folder;
    VirtualClock clock;
    std::unique_ptr<SimServiceCable> cable;
    std::unique_ptr<UsbCable> usb;
    std::unique_ptr<SimDevice> rawDevice;
    std::unique_ptr<SimLink> raw;
    LinkPort &link;
    LanguageTable texts;
    RecordingMessagePresenter messages;
    RecordingUploadView view;

private:
    // Only one pair of the unique_ptrs is filled: cable and usb when polled, rawDevice and raw
    // otherwise. device() relies on cable being null to choose the raw device.
    LinkPort &makeLink(SimKind kind, bool polled)
    {
        if (polled) {
            cable = std::make_unique<SimServiceCable>(clock, kind);
            usb = std::make_unique<UsbCable>(cable->bus(), clock);
            return *usb;
        }
        rawDevice = std::make_unique<SimDevice>(kind);
        raw = std::make_unique<SimLink>(clock, *rawDevice, false);
        return *raw;
    }
};

TEST(VoiceUploadCommunicator, MessagesArriveWholeAndUnchanged)
{
    struct Case {
        const char *name;
        QByteArray wav;
        bool polled;
    };
    // 47999 samples is one less than the 48000 refused in the next test.
    QByteArray full = rampSamples(47999);
    full[100] = char(0xFF);  // a TKV-C3 takes 0xFF like any sample
    const Case cases[] = {
        {"16-bit stereo at 22050 Hz, converted", wavFile(22050, 2, 16, stereo16(2205)), true},
        {"8-bit, 47999 samples, the most that fit", wavFile(8000, 1, 8, full), true},
        {"over a COM-port cable", wavFile(8000, 1, 8, rampSamples(33)), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        VoiceRig rig(SimKind::TkvC3, c.polled);
        // Converts the WAV to device samples at the communicator rate; the stereo 22050 Hz case
        // goes through this conversion.
        const DeviceSamples samples = deviceSamplesOf(c.wav, VoiceRate::communicator);
        ASSERT_TRUE(samples.ok());
        auto upload = rig.upload(VoiceDevice::Communicator);
        ASSERT_TRUE(upload->start(3, samples.samples, rig.wavPath()));
        ASSERT_TRUE(rig.runToEnd(*upload));
        EXPECT_EQ(upload->state(), VoiceUpload::State::Stored);
        // The device index is one below the number passed to start: start(3) fills messages[2],
        // and the label reads Msg#2.
        EXPECT_EQ(rig.device().c3Voice.messages[2], samples.samples);
        EXPECT_EQ(upload->bytesSent(), samples.samples.size());
        EXPECT_TRUE(rig.messages.messages.isEmpty());
        EXPECT_EQ(rig.view.endings, 1);
        EXPECT_TRUE(rig.view.stored);
        EXPECT_FALSE(rig.view.progressVisible);
        EXPECT_EQ(upload->messageLabel(), QStringLiteral("Msg#2:"));
        // The samples in hex, one line, beside the WAV file.
        QFile side(rig.wavPath(QStringLiteral("msg.TXT")));
        ASSERT_TRUE(side.open(QIODevice::ReadOnly));
        // The side file holds uppercase hex with no separators, so its trimmed contents equal
        // toHex().toUpper() of the samples.
        EXPECT_EQ(side.readAll().trimmed(), samples.samples.toHex().toUpper());
    }
}

TEST(VoiceUploadCommunicator, AMessageOfTheFullCapacityIsRefusedBeforeAnythingIsSent)
{
    VoiceRig rig(SimKind::TkvC3);
    auto upload = rig.upload(VoiceDevice::Communicator);
    // Refused before anything is sent, so the device's received bytes stay empty. The size label
    // still reports the length: 48000 samples shown as 6,0 seconds means 8000 samples per second.
    EXPECT_FALSE(upload->start(1, rampSamples(48000), rig.wavPath()));
    EXPECT_EQ(rig.messages.messages, QStringList{rig.texts.text(QStringLiteral("Page11"), 40)});
    EXPECT_TRUE(rig.device().received.isEmpty());
    EXPECT_EQ(upload->sizeLabel(), QStringLiteral("100 % - 6,0sec"));
}

TEST(VoiceUploadCommunicator, AnErrorOrASilenceEndsWithItsMessage)
{
    struct Case {
        const char *name;
        std::function<void(SimDevice &)> inject;
        bool polled;
        Nanos silenceBeforeMessage;
    };
    // After an explicit error the message appears at once and names the message. After a silence
    // the upload first waits out the cable's own timeout, USB or COM, and the message carries no
    // number.
    const Case cases[] = {
        {"E", [](SimDevice &d) { d.c3Voice.faults.errorAfterSamples = 40; }, true, 0ns},
        {"silence on the USB cable", [](SimDevice &d) { d.c3Voice.faults.silentAfterSamples = 40; }, true,
         VoiceUpload::usbTimeout},
        {"silence on a COM-port cable", [](SimDevice &d) { d.c3Voice.faults.silentAfterSamples = 40; }, false,
         VoiceUpload::comTimeout},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        VoiceRig rig(SimKind::TkvC3, c.polled);
        c.inject(rig.device());
        auto upload = rig.upload(VoiceDevice::Communicator);
        ASSERT_TRUE(upload->start(6, rampSamples(100), rig.wavPath()));
        const Nanos started = rig.clock.now();
        ASSERT_TRUE(rig.runToEnd(*upload));
        EXPECT_EQ(upload->state(), VoiceUpload::State::Failed);
        // For start(6) the error suffix reads " Msg# 5", following the same one-below numbering as
        // the label.
        const QString expected = rig.remote(36) + rig.remote(54)
                                 + (c.silenceBeforeMessage == 0ns ? QStringLiteral(" Msg# 5") : QString());
        EXPECT_EQ(rig.messages.messages, QStringList{expected});
        // The elapsed time must reach the case's timeout but stay under one second more, so the
        // failure is timed from the silence and not from something later.
        EXPECT_GE(rig.clock.now() - started, c.silenceBeforeMessage);
        EXPECT_LT(rig.clock.now() - started, c.silenceBeforeMessage + 1s);
        EXPECT_EQ(rig.view.endings, 1);
        EXPECT_FALSE(rig.view.stored);
    }
}

TEST(VoiceUploadModule, EverySampleArrivesThenTheEndFiller)
{
    struct Case {
        const char *name;
        int count;
        bool polled;
    };
    const Case cases[] = {
        {"100 samples: the last block of 4 is padded", 100, true},
        {"a last block that is full", 96, true},
        {"a single sample", 1, true},
        {"over a COM-port cable", 100, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        VoiceRig rig(SimKind::Talker, c.polled);
        // Starting the ramp at 200 makes the values pass 0xFF, which the module cannot store as a
        // sample.
        QByteArray samples = rampSamples(c.count, 200);  // passes 0xFF
        auto upload = rig.upload(VoiceDevice::Module);
        ASSERT_TRUE(upload->start(4, samples, rig.wavPath()));
        ASSERT_TRUE(rig.runToEnd(*upload));
        EXPECT_EQ(upload->state(), VoiceUpload::State::Stored);
        // The module stores 0xFE wherever 0xFF was sent, so the expected bytes get the same
        // replacement.
        samples.replace(char(0xFF), char(0xFE));
        // Rounds up to whole 16-byte blocks. For 100 samples that is 7 blocks, 112 bytes, with 12
        // bytes of 0xFF padding; for 96 it is 6 blocks with no padding; for 1 it is 1 block with
        // 15 padding bytes.
        const int blocks = (c.count + 15) / 16;
        const QByteArray expected = samples + QByteArray(blocks * 16 - c.count, char(0xFF));
        EXPECT_EQ(rig.device().talkerVoice.messages.value('4').toHex(), expected.toHex());
        // The end filler follows the last block, and nothing after it is taken.
        EXPECT_TRUE(rig.device().received.endsWith(expected.right(16) + QByteArray(16, char(0xFF))));
        // The padded blocks plus one 16-byte end filler: for 100 samples, 112 + 16 = 128 bytes.
        EXPECT_EQ(upload->bytesSent(), blocks * 16 + 16);
        EXPECT_FALSE(rig.device().isReceivingVoice());
        EXPECT_TRUE(rig.messages.messages.isEmpty());
        EXPECT_EQ(upload->messageLabel(), QStringLiteral("H3:"));
    }
}

TEST(VoiceUploadModule, ASilentModuleGetsOne0xFFAndTheMessage)
{
    VoiceRig rig(SimKind::Talker);
    // After 20 bytes the module stops answering; the upload then sends a single 0xFF and shows
    // remote 36 with no message number.
    rig.device().talkerVoice.faults.silentAfterBytes = 20;
    auto upload = rig.upload(VoiceDevice::Module);
    ASSERT_TRUE(upload->start(1, rampSamples(64), rig.wavPath()));
    ASSERT_TRUE(rig.runToEnd(*upload));
    EXPECT_EQ(upload->state(), VoiceUpload::State::Failed);
    EXPECT_EQ(rig.messages.messages, QStringList{rig.remote(36)});
    EXPECT_TRUE(rig.device().received.endsWith(char(0xFF)));
}

TEST(VoiceUploadModule, MessagesUpToTheCapacity)
{
    VoiceRig rig(SimKind::Talker);
    auto upload = rig.upload(VoiceDevice::Module);
    // moduleCapacity samples are refused, capacity minus one is accepted, and the same upload
    // object can be started again after a refusal.
    EXPECT_FALSE(upload->start(1, rampSamples(VoiceUpload::moduleCapacity), rig.wavPath()));
    EXPECT_EQ(rig.messages.messages, QStringList{rig.texts.text(QStringLiteral("Page11"), 40)});

    const QByteArray most = rampSamples(VoiceUpload::moduleCapacity - 1, 3).replace(char(0xFF), char(0xFE));
    ASSERT_TRUE(upload->start(8, most, rig.wavPath()));
    ASSERT_TRUE(rig.runToEnd(*upload));
    EXPECT_EQ(upload->state(), VoiceUpload::State::Stored);
    EXPECT_EQ(rig.device().talkerVoice.messages.value('8').left(most.size()), most);
}

TEST(LegacyTalkerUploadTest, TheCompressedBlocksArriveInTheModulesArea)
{
    VoiceRig rig(SimKind::TalkerOld);
    rig.device().oldTalkerVoice.areaBlocks['2'] = 6;
    // A message with runs and literals: three blocks of stream.
    QByteArray samples;
    for (int i = 0; i < 150; ++i)
        samples += i % 30 < 10 ? char(0x80) : char(i);
    const TalkerStream stream = compressForTalker(wavOfSamples(samples, VoiceRate::module), 0);
    const TalkerBlocks blocks = talkerBlocksOf(stream.stream);
    // The stream must use fewer blocks than the 6-block area set above, so that 0x80 filler blocks
    // follow it.
    ASSERT_LT(blocks.blockCount, 6);
    LegacyTalkerUpload upload(rig.link, rig.clock, rig.messages, rig.texts, nullptr, rig.view);
    upload.start('2', blocks.blocks, 6);
    ASSERT_TRUE(rig.runToEnd(upload));
    EXPECT_EQ(upload.state(), LegacyTalkerUpload::State::Stored);
    // The transfer opens with NM followed by the area character passed to start.
    EXPECT_TRUE(rig.device().received.startsWith("NM2"));

    // Each pair goes second byte first; after the message, blocks of 0x80 fill the area.
    QByteArray expected;
    for (const QByteArray &block : blocks.blocks) {
        // Each block is padded to 64 bytes with 0x80, and each byte pair is swapped before it is
        // compared.
        const QByteArray full = block.leftJustified(64, char(0x80));
        for (int i = 0; i < 64; i += 2)
            expected += QByteArray(1, full[i + 1]) + full[i];
    }
    // The whole area, 6 blocks of 64 = 384 bytes, is expected, with the unused blocks all 0x80.
    expected = expected.leftJustified(6 * 64, char(0x80));
    EXPECT_EQ(rig.device().oldTalkerVoice.messages.value('2').toHex(), expected.toHex());
    EXPECT_TRUE(rig.messages.messages.isEmpty());
    EXPECT_TRUE(rig.view.stored);
}

TEST(LegacyTalkerUploadTest, ASilentModuleGetsAnEmptyBlockThenTheMessage)
{
    VoiceRig rig(SimKind::TalkerOld);
    // The module answers the first 64-byte block and then goes silent. After replyTimeout the
    // upload sends a block of 0x80 and only then shows remote 36.
    rig.device().oldTalkerVoice.faults.silentAfterBytes = 64;
    LegacyTalkerUpload upload(rig.link, rig.clock, rig.messages, rig.texts, nullptr, rig.view);
    upload.start('1', {QByteArray(64, 'a'), QByteArray(64, 'b')}, 288);
    const Nanos started = rig.clock.now();
    ASSERT_TRUE(rig.runToEnd(upload));
    EXPECT_EQ(upload.state(), LegacyTalkerUpload::State::Failed);
    EXPECT_EQ(rig.messages.messages, QStringList{rig.remote(36)});
    EXPECT_GE(rig.clock.now() - started, LegacyTalkerUpload::replyTimeout);
    EXPECT_TRUE(rig.device().received.endsWith(QByteArray(64, char(0x80))));
}

// A "K" that comes before the message has gone is an "O" changed on the line: the
// device still waits for the rest, and the message is not stored.
TEST(VoiceUploadEarlyEnd, AKBeforeTheLastSampleIsNoEndOfTheMessage)
{
    {
        SCOPED_TRACE("TKV-C3");
        VoiceRig rig(SimKind::TkvC3);
        // The device ends early after 32 samples, well before the 100 sent.
        rig.device().c3Voice.faults.endAfterSamples = 32;
        auto upload = rig.upload(VoiceDevice::Communicator);
        ASSERT_TRUE(upload->start(1, rampSamples(100), rig.wavPath()));
        ASSERT_TRUE(rig.runToEnd(*upload));
        EXPECT_EQ(upload->state(), VoiceUpload::State::Failed);
        EXPECT_FALSE(rig.view.stored);
        EXPECT_EQ(rig.messages.messages, QStringList{rig.remote(36) + rig.remote(54)});
    }
    {
        SCOPED_TRACE("voice module");
        VoiceRig rig(SimKind::Talker);
        rig.device().talkerVoice.faults.endAfterBytes = 32;
        auto upload = rig.upload(VoiceDevice::Module);
        ASSERT_TRUE(upload->start(2, rampSamples(100), rig.wavPath()));
        ASSERT_TRUE(rig.runToEnd(*upload));
        EXPECT_EQ(upload->state(), VoiceUpload::State::Failed);
        EXPECT_FALSE(rig.view.stored);
        EXPECT_EQ(rig.messages.messages, QStringList{rig.remote(36)});
        EXPECT_TRUE(rig.device().received.endsWith(char(0xFF)));  // its receiving ended
    }
    {
        SCOPED_TRACE("older voice module");
        VoiceRig rig(SimKind::TalkerOld);
        rig.device().oldTalkerVoice.areaBlocks['3'] = 6;
        // 128 bytes is two of the three 64-byte blocks, so the early end arrives while the third
        // block is still due.
        rig.device().oldTalkerVoice.faults.endAfterBytes = 128;
        LegacyTalkerUpload upload(rig.link, rig.clock, rig.messages, rig.texts, nullptr, rig.view);
        upload.start('3', {QByteArray(64, 'a'), QByteArray(64, 'b'), QByteArray(64, 'c')}, 6);
        ASSERT_TRUE(rig.runToEnd(upload));
        EXPECT_EQ(upload.state(), LegacyTalkerUpload::State::Failed);
        EXPECT_FALSE(rig.view.stored);
        EXPECT_EQ(rig.messages.messages, QStringList{rig.remote(36)});
    }
}

}  // namespace

// A voice upload says a message is stored only once every byte it wrote has left the
// PC: the command line ends and closes the port right after, and a module whose end
// filler is lost stays in receive mode. A drain that fails is a failed upload.
#include "WavText.h"
#include "app/LanguageTable.h"
#include "sim/SimLink.h"
#include "sim/SimDevice.h"
#include "sim/VirtualClock.h"
#include "support/DrainWatchLink.h"
#include "support/RecordingMessagePresenter.h"
#include "voice/LegacyTalkerUpload.h"
#include "voice/VoiceUpload.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Keeps, at the moment the upload ends, how many written bytes had not been drained.
struct EndWatchingView : VoiceUploadView {
    explicit EndWatchingView(const DrainWatchLink &watched) : link(watched) {}
    void uploadEnded(bool wasStored) override
    {
        ++endings;
        stored = wasStored;
        undrainedAtEnd = link.undrained();
    }
    const DrainWatchLink &link;
    int endings = 0;
    bool stored = false;
    int undrainedAtEnd = -1;
};

enum class Engine { Communicator, Module, OlderModule };

struct DrainCase {
    const char *name;
    Engine engine;
    bool polled;         // the USB cable; else a COM-port cable
    bool drainSucceeds;
    bool silentModule;   // the module stops answering: the upload ends by its time-out
    bool stored;
    bool errorShown;     // "Error in communication" (with ". Please, reconnect the device." for a TKV-C3)
};

void PrintTo(const DrainCase &c, std::ostream *out)
{
    *out << c.name;
}

class VoiceUploadDrain : public ::testing::TestWithParam<DrainCase> {};

SimKind kindOf(Engine engine)
{
    switch (engine) {
    case Engine::Communicator: return SimKind::TkvC3;
    case Engine::Module: return SimKind::Talker;
    case Engine::OlderModule: return SimKind::TalkerOld;
    }
    return SimKind::TkvC3;
}

TEST_P(VoiceUploadDrain, SuccessOnlyAfterEveryByteHasLeft)
{
    const DrainCase &c = GetParam();
    QTemporaryDir folder;
    VirtualClock clock;
    SimDevice device(kindOf(c.engine));
    // Raw bytes under the watch: what is judged is when the engine drains, not the cable.
    SimLink sim(clock, device, c.polled);
    sim.open();
    DrainWatchLink link(sim);
    link.drainSucceeds = c.drainSucceeds;
    LanguageTable texts;
    RecordingMessagePresenter messages;
    EndWatchingView view(link);
    const QByteArray samples = rampSamples(40, 3);

    std::function<bool()> ended;
    std::unique_ptr<VoiceUpload> upload;
    std::unique_ptr<LegacyTalkerUpload> older;
    if (c.engine == Engine::OlderModule) {
        device.oldTalkerVoice.areaBlocks['2'] = 3;
        older = std::make_unique<LegacyTalkerUpload>(link, clock, messages, texts, nullptr, view);
        older->start('2', {samples, samples}, 3);
        ended = [&] { return older->state() == LegacyTalkerUpload::State::Stored
                             || older->state() == LegacyTalkerUpload::State::Failed; };
    } else {
        if (c.silentModule)
            device.talkerVoice.faults.silentAfterBytes = 20;
        const VoiceDevice target = c.engine == Engine::Module ? VoiceDevice::Module : VoiceDevice::Communicator;
        upload = std::make_unique<VoiceUpload>(link, clock, messages, texts, nullptr, view, target);
        ASSERT_TRUE(upload->start(2, samples, folder.filePath(QStringLiteral("msg.wav"))));
        ended = [&] { return upload->state() == VoiceUpload::State::Stored
                             || upload->state() == VoiceUpload::State::Failed; };
    }
    ASSERT_TRUE(clock.runUntil(ended, std::chrono::minutes(2)));

    EXPECT_EQ(view.endings, 1);
    EXPECT_EQ(view.stored, c.stored);
    EXPECT_EQ(upload ? upload->state() == VoiceUpload::State::Stored
                     : older->state() == LegacyTalkerUpload::State::Stored,
              c.stored);
    EXPECT_GE(link.drains(), 1);
    // Stored or not, nothing written is left queued when the upload says it has ended
    // (when the drain is refused, nothing could be done about it).
    if (c.drainSucceeds) {
        EXPECT_EQ(view.undrainedAtEnd, 0);
    }
    QStringList expected;
    if (c.errorShown)
        expected.append(texts.text(QStringLiteral("Remote"), 36)
                        + (c.engine == Engine::Communicator ? texts.text(QStringLiteral("Remote"), 54) : QString()));
    EXPECT_EQ(messages.messages, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Engines, VoiceUploadDrain,
    ::testing::Values(
        DrainCase{"TkvC3OverComPort", Engine::Communicator, false, true, false, true, false},
        DrainCase{"TkvC3OverUsb", Engine::Communicator, true, true, false, true, false},
        DrainCase{"ModuleOverComPort", Engine::Module, false, true, false, true, false},
        DrainCase{"ModuleOverUsb", Engine::Module, true, true, false, true, false},
        DrainCase{"OlderModule", Engine::OlderModule, true, true, false, true, false},
        DrainCase{"TkvC3DrainFails", Engine::Communicator, false, false, false, false, true},
        DrainCase{"ModuleDrainFails", Engine::Module, false, false, false, false, true},
        DrainCase{"OlderModuleDrainFails", Engine::OlderModule, true, false, false, false, true},
        // The 0xFF that a silent module gets leaves before the time-out is told.
        DrainCase{"SilentModuleTimeOutByte", Engine::Module, true, true, true, false, true}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace

/*
 * Runs LegacyUpload against a simulated TKV-C2 legacy loader on virtual time. It checks the
 * loader's flash and received packets, the view's status words, colours and log, and the presented
 * messages. LegacyRig's start() enters the loader, turns the rig's hex into packets for firmware
 * "6.2" with buildLegacyPackets, and starts the upload. runToEnd then drives the clock until the
 * upload is Finished or Failed. Faults are written into loader().faults after start() and before
 * the clock runs, so they act during the packet exchange.
 */
#include "FirmwareRig.h"
#include "HexText.h"
#include "firmware/LegacyPackets.h"
#include "firmware/LegacyUpload.h"

#include <gtest/gtest.h>

namespace {

// A TKV-C2 (firmware 6.2) in its loader, and the upload of a small program.
struct LegacyRig : FirmwareRig {
    LegacyRig() : FirmwareRig(SimKind::TkvC2) {}

    // acceptsF is passed on to the loader entry. With false, the upload fails to connect, as the
    // "no F before x" case expects.
    void start(bool acceptsF = true)
    {
        enterLoader(CommunicatorModel::TkvC2, acceptsF);
        upload = std::make_unique<LegacyUpload>(link, clock, messages, texts, view,
                                                buildLegacyPackets(hex, QStringLiteral("6.2")).packets);
        upload->start();
    }
    // Returns false if neither end state is reached within ten simulated minutes, so callers
    // ASSERT on it and never read a half-run upload.
    bool runToEnd()
    {
        return clock.runUntil(
            [this] {
                return upload->state() == LegacyUpload::State::Finished || upload->state() == LegacyUpload::State::Failed;
            },
            std::chrono::minutes(10));
    }
    // Dereferences legacyLoader() without a check. The failure test guards its injections with
    // legacyLoader() first.
    SimLegacyLoader &loader() { return *device().legacyLoader(); }

    // Three records of program words and one past the end of memory.
    QByteArray hex = dataRecord(0x0010, countingBytes(16, 0x20)) + dataRecord(0x0120, countingBytes(8, 0x40))
                     + dataRecord(0x2000, countingBytes(4, 0x60)) + dataRecord(0x79A2, countingBytes(2))
                     + endRecord();
    // Null until start(), which builds it only after the loader has been entered.
    std::unique_ptr<LegacyUpload> upload;
};

void expectProgramInFlash(LegacyRig &rig)
{
    EXPECT_EQ(rig.loader().flash.mid(0x0010, 16), countingBytes(16, 0x20));
    EXPECT_EQ(rig.loader().flash.mid(0x0120, 8), countingBytes(8, 0x40));
    // The 0x2000 record carries only 4 bytes, so the next 4 must still read 0xFF. The 0x79A2
    // record lies past memory and is not looked for.
    EXPECT_EQ(rig.loader().flash.mid(0x2000, 8), countingBytes(4, 0x60) + QByteArray(4, char(0xFF)));
    EXPECT_TRUE(rig.loader().isFinished());
}

TEST(LegacyUpload, SendsEveryPacketAndFinishesOnZ)
{
    LegacyRig rig;
    rig.start();
    ASSERT_TRUE(rig.runToEnd());
    EXPECT_EQ(rig.upload->state(), LegacyUpload::State::Finished);
    expectProgramInFlash(rig);
    EXPECT_EQ(rig.loader().packets.size(), 5);  // four data packets and the end packet
    EXPECT_EQ(rig.messages.messages, QStringList{rig.message(28)});
    EXPECT_TRUE(rig.view.success);
    EXPECT_EQ(rig.view.statuses.last(), QStringLiteral("Finish"));
    // The log must hold these exact exchange lines, for the packets of 0x77 and 0x08 bytes.
    EXPECT_TRUE(rig.view.log.contains(QStringLiteral("77<=>Y")));
    EXPECT_TRUE(rig.view.log.contains(QStringLiteral("08<=>O")));
    // On success "Finish" and the separator are third and second from the end of the log.
    EXPECT_EQ(rig.view.log.mid(rig.view.log.size() - 3, 2),
              (QStringList{QStringLiteral("Finish"), QStringLiteral("========================")}));
}

// Every fault here is recovered from. The flash must match and the single message 28 must appear.
// The colour is checked only where the case names one: Blue after a repeat request, Magenta after
// a silence, none for an early K.
TEST(LegacyUpload, ARepeatOrAnEarlyKOrASilenceSendsThePacketAgain)
{
    struct Case {
        const char *name;
        std::function<void(SimLegacyLoaderFaults &)> inject;
        std::optional<UpgradeView::StatusColour> colour;
    };
    const Case cases[] = {
        {"P", [](SimLegacyLoaderFaults &f) { f.resendAtByte = 4; }, UpgradeView::StatusColour::Blue},
        {"K in mid-packet", [](SimLegacyLoaderFaults &f) { f.earlyAckAtByte = 6; }, std::nullopt},
        {"no reply", [](SimLegacyLoaderFaults &f) { f.silentAtByte = 3; }, UpgradeView::StatusColour::Magenta},
        {"P for the last byte", [](SimLegacyLoaderFaults &f) { f.resendAtByte = 10; },
         UpgradeView::StatusColour::Blue},
        {"no K", [](SimLegacyLoaderFaults &f) { f.silentAtByte = 10; }, UpgradeView::StatusColour::Magenta},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LegacyRig rig;
        rig.start();
        c.inject(rig.loader().faults);
        ASSERT_TRUE(rig.runToEnd());
        EXPECT_EQ(rig.upload->state(), LegacyUpload::State::Finished);
        expectProgramInFlash(rig);
        if (c.colour) {
            EXPECT_TRUE(rig.view.statusColours.contains(*c.colour));
        }
        EXPECT_EQ(rig.messages.messages, QStringList{rig.message(28)});
    }
}

TEST(LegacyUpload, AZAnywhereButAfterTheEndPacketFinishesNothing)
{
    // An "O" or a "K" changed into "Z" on the line: the loader keeps its packet, the
    // upload waits, sends the packet again and goes on to the end.
    for (const int atByte : {5, 10}) {
        SCOPED_TRACE(atByte);
        LegacyRig rig;
        rig.start();
        // Byte 5 falls inside a packet and byte 10 at its end, so both the O and the K positions
        // are covered.
        rig.loader().faults.endAtByte = atByte;
        ASSERT_TRUE(rig.runToEnd());
        EXPECT_EQ(rig.upload->state(), LegacyUpload::State::Finished);
        expectProgramInFlash(rig);
        ASSERT_FALSE(rig.loader().packets.isEmpty());
        // The last packet taken must be the end packet, 0x55 followed by nine 0xFF bytes. The
        // false Z therefore did not stop the upload early.
        EXPECT_EQ(rig.loader().packets.last(), QByteArray(1, char(0x55)) + QByteArray(9, char(0xFF)));
        EXPECT_EQ(rig.messages.messages, QStringList{rig.message(28)});
    }
}

// Every failure leaves the upload Failed, with its own final status word and one message. The word
// also sits third from the end of the log, where "Finish" sits on success.
TEST(LegacyUpload, EachFailureEndsWithItsWordAndMessage)
{
    struct Case {
        const char *name;
        bool acceptsF;
        std::function<void(LegacyRig &)> inject;
        QString word;
        std::function<QString(LegacyRig &)> message;
    };
    const Case cases[] = {
        {"the loader never answers", true, [](LegacyRig &r) { r.loader().faults.ignoredConnects = -1; },
         QStringLiteral("Error conection"),
         [](LegacyRig &r) { return r.message(38) + QStringLiteral("\r\n") + r.message(39); }},
        {"no F before x", false, [](LegacyRig &) {}, QStringLiteral("Error conection"),
         [](LegacyRig &r) { return r.message(38) + QStringLiteral("\r\n") + r.message(39); }},
        {"E", true, [](LegacyRig &r) { r.loader().faults.errorAtByte = 5; }, QStringLiteral("ERROR"),
         [](LegacyRig &r) { return r.texts.text(QStringLiteral("Firmware"), 6); }},
        {"silence after Y", true, [](LegacyRig &r) { r.loader().faults.mute = true; }, QStringLiteral("ERROR/TIME"),
         [](LegacyRig &r) { return r.message(30); }},
        {"the cable pulled", true,
         [](LegacyRig &r) {
             // The unplug is scheduled on the virtual clock 50 ms after start. It captures the rig
             // by reference, which holds because the rig lives until runToEnd returns in the same
             // iteration.
             r.clock.schedule(r.clock.now() + std::chrono::milliseconds(50), [&r] { r.cable.chip().unplug(); });
         },
         QStringLiteral("ERROR/TIME"), [](LegacyRig &r) { return r.message(30); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LegacyRig rig;
        rig.start(c.acceptsF);
        // Injection is skipped when the device has no legacy loader, since loader() would
        // dereference null.
        if (rig.device().legacyLoader())
            c.inject(rig);
        ASSERT_TRUE(rig.runToEnd());
        EXPECT_EQ(rig.upload->state(), LegacyUpload::State::Failed);
        EXPECT_EQ(rig.view.statuses.last(), c.word);
        EXPECT_EQ(rig.messages.messages, QStringList{c.message(rig)});
        EXPECT_FALSE(rig.view.success);
        EXPECT_EQ(rig.view.log.at(rig.view.log.size() - 3), c.word);
    }
}

// The upload is stopped 30 ms in. Over five more seconds the loader must get no further packet,
// and upgradeEnded must never be called.
TEST(LegacyUpload, StoppingTheWindowStopsTheUpload)
{
    LegacyRig rig;
    rig.start();
    rig.clock.advanceBy(std::chrono::milliseconds(30));
    rig.upload->stop();
    const int packets = int(rig.loader().packets.size());
    rig.clock.advanceBy(std::chrono::seconds(5));
    EXPECT_EQ(rig.upload->state(), LegacyUpload::State::Stopped);
    EXPECT_EQ(rig.loader().packets.size(), packets);
    EXPECT_EQ(rig.view.endings, 0);
}

}  // namespace

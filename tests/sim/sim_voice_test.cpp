/*
 * Drives voice-message transfers into simulated devices and checks their replies and what they
 * keep. A TKV-C3 takes a "Wm" header and then data in blocks of sixteen; Talker and TalkerOld
 * devices take "M" plus a message digit, and TalkerOld fills an area measured in 64-byte blocks.
 * Most tests send bytes through a Wire and compare the reply to each send. Fault settings make a
 * device answer "E" or stay silent partway through. Each test ends by checking, with expectIdle,
 * that the device has left voice mode.
 */
#include "SimWire.h"
#include "sim/SimLink.h"
#include "sim/SimDevice.h"
#include "sim/VirtualClock.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// Samples full of letters the devices would take as requests ("v", "V", "x", "W", "M").
QByteArray samples(int count, int seed = 0)
{
    // Every third sample is one of these request letters, shifted by seed, so a device that parsed
    // the data as commands would be caught. The other samples are (i * 37 + seed) % 255, which
    // runs 0 to 254 and so never produces the 0xFF filler byte. With seed 0, sample 0 is 'v' and
    // sample 1 is 37.
    static const QByteArray letters = "vVxWMRNm";
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out.append(i % 3 == 0 ? letters[(i + seed) % letters.size()] : char((i * 37 + seed) % 255));
    return out;
}

// The count goes low byte first: 20 gives 0x14 0x00, and 48000 (0xBB80) gives 0x80 0xBB.
QByteArray c3Header(int number, int count)
{
    QByteArray header = "Wm";
    header.append(char(number));
    header.append(char(count & 0xFF));
    header.append(char(count >> 8));
    return header;
}

// One 16-byte block of 0xFF, the padding the Talker tests send to end a message.
const QByteArray filler(16, char(0xFF));

// The device answers identifications again.
void expectIdle(Wire &wire)
{
    // The TKV-C3 is asked with "v" and answers with a "v". The other kinds are asked with "V" and
    // their reply starts with "L". Any reply at all shows the device is no longer taking samples.
    const QByteArray request = wire.device.kind() == SimKind::TkvC3 ? "v" : "V";
    const QByteArray reply = wire.send(request);
    ASSERT_FALSE(reply.isEmpty());
    EXPECT_EQ(reply.left(1), wire.device.kind() == SimKind::TkvC3 ? "v" : "L");
    EXPECT_FALSE(wire.device.isReceivingVoice());
}

TEST(SimVoiceC3, TakesAMessageInBlocksOfSixteen)
{
    Wire wire(SimKind::TkvC3);
    const QByteArray message = samples(20);
    // The header is answered with "AO". The first 15 samples get nothing. The 16th completes a
    // block and is answered with "O". The last 4 reach the count of 20 and are answered with "K".
    // Only slot 2 is filled.
    EXPECT_EQ(wire.send(c3Header(2, 20)), "AO");
    EXPECT_EQ(wire.send(message.left(15)), "");
    EXPECT_EQ(wire.send(message.mid(15, 1)), "O");
    EXPECT_EQ(wire.send(message.mid(16)), "K");
    EXPECT_EQ(wire.device.c3Voice.messages[2], message);
    EXPECT_TRUE(wire.device.c3Voice.messages[1].isEmpty());
    expectIdle(wire);
}

TEST(SimVoiceC3, RefusesAnEmptyOrOversizedCount)
{
    Wire wire(SimKind::TkvC3);
    // A count of 0 and a count of 48000 are both refused with "E", and the device goes back to
    // answering identifications. A count of 47999 is accepted.
    EXPECT_EQ(wire.send(c3Header(0, 0)), "E");
    expectIdle(wire);
    EXPECT_EQ(wire.send(c3Header(0, 48000)), "E");
    expectIdle(wire);
    EXPECT_EQ(wire.send(c3Header(7, 47999)), "AO");
    EXPECT_TRUE(wire.device.isReceivingVoice());
}

TEST(SimVoiceC3, ErrorFaultStrikesOnceAndSwallowsTheRestOfTheBlock)
{
    Wire wire(SimKind::TkvC3);
    // The fault keeps the first five samples, answers "E" and takes in the rest of the block
    // without answering. The second attempt then completes, so the fault fires only once.
    wire.device.c3Voice.faults.errorAfterSamples = 5;
    const QByteArray message = samples(20, 3);
    EXPECT_EQ(wire.send(c3Header(4, 20)), "AO");
    EXPECT_EQ(wire.send(message.left(16)), "E");
    EXPECT_EQ(wire.device.c3Voice.messages[4], message.left(5));
    expectIdle(wire);

    EXPECT_EQ(wire.send(c3Header(4, 20)), "AO");
    EXPECT_EQ(wire.send(message.left(16)), "O");
    EXPECT_EQ(wire.send(message.mid(16)), "K");
    EXPECT_EQ(wire.device.c3Voice.messages[4], message);
}

TEST(SimVoiceC3, SilentFaultLeavesTheBlockUnanswered)
{
    Wire wire(SimKind::TkvC3);
    // The block completed at sample 16 gets no answer. The fault counter drops to 0, so it is used
    // up, and the device is idle again.
    wire.device.c3Voice.faults.silentAfterSamples = 16;
    const QByteArray message = samples(20);
    EXPECT_EQ(wire.send(c3Header(0, 20)), "AO");
    EXPECT_EQ(wire.send(message.left(16)), "");
    EXPECT_EQ(wire.device.c3Voice.faults.silentAfterSamples, 0);
    expectIdle(wire);
}

// The third SimLink argument is false, so arrivals are announced as on a COM cable rather than
// polled. The handler collects every reply and sends the first block as soon as "A" arrives.
// "AOOO" is "A", then "O" for the first block, the second block and the filler. The filler itself
// is not stored with the message.
TEST(SimVoiceTalker, FirstBlockSentAtOnceAfterA)
{
    // A program on a COM-port cable: it answers each announcement at once (raw bytes:
    // the device is tested here, not the cable).
    VirtualClock clock;
    SimDevice device(SimKind::Talker);
    SimLink link(clock, device, false);
    const QByteArray message = samples(32, 1);
    QByteArray replies;
    link.setArrivalHandler([&](int) {
        const QByteArray reply = link.readAll();
        replies += reply;
        if (reply == "A")
            link.writeText(message.left(16));
    });
    link.open();
    link.writeText("M5");
    clock.advanceBy(1s);
    EXPECT_EQ(replies, "AO");
    link.writeText(message.mid(16));
    clock.advanceBy(1s);
    link.writeText(filler);
    clock.advanceBy(1s);
    EXPECT_EQ(replies, "AOOO");
    EXPECT_EQ(device.talkerVoice.messages.value('5'), message);
    EXPECT_FALSE(device.isReceivingVoice());
}

// After "A" arrives within 5 ms, nothing more comes until somewhere between 15 and 25 ms. Then "O"
// asks for the first block because the program has sent no data.
TEST(SimVoiceTalker, AsksForTheFirstBlockWhenTheProgramWaits)
{
    Wire wire(SimKind::Talker);
    wire.link.writeText("M1");
    wire.clock.advanceBy(5ms);
    EXPECT_EQ(wire.link.readAll(), "A");
    wire.clock.advanceBy(10ms);
    EXPECT_EQ(wire.link.readAll(), "");
    wire.clock.advanceBy(10ms);
    EXPECT_EQ(wire.link.readAll(), "O");

    // The last data block carries padding; the filler after it ends the message.
    const QByteArray message = samples(16) + samples(4, 2) + QByteArray(12, char(0xFF));
    EXPECT_EQ(wire.send(message.left(16)), "O");
    EXPECT_EQ(wire.send(message.mid(16)), "O");
    EXPECT_EQ(wire.send(filler), "O");
    EXPECT_EQ(wire.device.talkerVoice.messages.value('1'), message);
    // The program's further filler blocks find the module idle.
    EXPECT_EQ(wire.send(filler + filler), "");
    expectIdle(wire);
}

TEST(SimVoiceTalker, SilentFaultEndsTheMessageWithoutAnAnswer)
{
    Wire wire(SimKind::Talker);
    // The second block crosses byte 20, so it gets no reply and only the first 16 bytes are kept.
    wire.device.talkerVoice.faults.silentAfterBytes = 20;
    const QByteArray message = samples(32);
    EXPECT_EQ(wire.send("M2"), "AO");
    EXPECT_EQ(wire.send(message.left(16)), "O");
    EXPECT_EQ(wire.send(message.mid(16)), "");
    EXPECT_EQ(wire.device.talkerVoice.messages.value('2'), message.left(16));
    // The program gives up with one 0xFF.
    EXPECT_EQ(wire.send(QByteArray(1, char(0xFF))), "");
    expectIdle(wire);
}

TEST(SimVoiceOldTalker, FillsASmallAreaAndAnswersK)
{
    Wire wire(SimKind::TalkerOld);
    // An area of 3 blocks is filled by 3 sends of 64 bytes. Each of the first two is answered with
    // "O", and the third, which fills the area, is answered with "K". "N" on its own gets no
    // reply.
    wire.device.oldTalkerVoice.areaBlocks['3'] = 3;
    const QByteArray blocks = samples(128, 4) + QByteArray(64, char(0x80));
    EXPECT_EQ(wire.send("N"), "");
    EXPECT_EQ(wire.send("M3"), "A");
    EXPECT_EQ(wire.send(blocks.left(64)), "O");
    EXPECT_EQ(wire.send(blocks.mid(64, 64)), "O");
    EXPECT_EQ(wire.send(blocks.mid(128)), "K");
    EXPECT_EQ(wire.device.oldTalkerVoice.messages.value('3'), blocks);
    EXPECT_EQ(wire.device.oldTalkerVoice.areaBlocks.value('4'), 944);
    expectIdle(wire);
}

TEST(SimVoiceOldTalker, SilentFaultEndsTheMessageWithoutAnAnswer)
{
    Wire wire(SimKind::TalkerOld);
    wire.device.oldTalkerVoice.areaBlocks['1'] = 3;
    // Byte 70 falls in the second 64-byte block, so that block gets no reply. "N" and "M1" sent
    // together are answered with a single "A".
    wire.device.oldTalkerVoice.faults.silentAfterBytes = 70;
    const QByteArray blocks = samples(128);
    EXPECT_EQ(wire.send("NM1"), "A");
    EXPECT_EQ(wire.send(blocks.left(64)), "O");
    EXPECT_EQ(wire.send(blocks.mid(64)), "");
    // The program's overflow block finds the module idle.
    EXPECT_EQ(wire.send(QByteArray(64, char(0x80))), "");
    expectIdle(wire);
}

} // namespace

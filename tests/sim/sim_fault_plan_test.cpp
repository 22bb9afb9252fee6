/*
 * Tests SimFaultPlan, a seeded generator that decides for each event whether a loss, corruption,
 * delay or silence strikes. Chances are given in parts per million, and the plan keeps counts of
 * what struck. The tests then plug plans into a simulated device's two directions of the line and
 * into a BlackBox's command lines, bursts, answer digits and reply bytes. BoxLine drives the
 * BlackBox through AT commands until the communicator is in programming mode. Setting the chances
 * to {} stops further strikes while keeping the plan.
 */
#include "SimWire.h"
#include "sim/SimBlackBox.h"
#include "sim/SimFaultPlan.h"
#include "sim/SimRemoteCommunicator.h"

#include <gtest/gtest.h>

namespace {

// Builds a chance set with only the chosen kind set and everything else left at its default.
SimFaultChances only(quint32 SimFaultChances::*kind, quint32 partsPerMillion)
{
    SimFaultChances chances;
    chances.*kind = partsPerMillion;
    return chances;
}

// 1,000,000 parts per million, a chance of one, so every event strikes.
constexpr quint32 always = 1'000'000;

TEST(SimFaultPlan, TheSameSeedStrikesTheSameEvents)
{
    SimFaultChances chances;
    chances.loss = 50'000;
    chances.corruption = 50'000;
    chances.delay = 50'000;
    chances.silence = 5'000;
    SimFaultPlan first(42, chances);
    SimFaultPlan second(42, chances);
    SimFaultPlan other(43, chances);
    int differences = 0;
    for (int i = 0; i < 5000; ++i) {
        const auto a = first.next();
        EXPECT_EQ(a, second.next()) << "event " << i;
        differences += a != other.next();
        EXPECT_EQ(first.corrupt(0x41), second.corrupt(0x41));
        EXPECT_EQ(first.delay(), second.delay());
        // The other plan makes the same calls as the first two, so its values are drawn in the
        // same order.
        other.corrupt(0x41);
        other.delay();
    }
    // Different seeds must differ in more than 100 of the 5000 events.
    EXPECT_GT(differences, 100);
}

TEST(SimFaultPlan, WithoutChancesNothingIsStruckOrCounted)
{
    SimFaultPlan plan;
    for (int i = 0; i < 1000; ++i)
        EXPECT_EQ(plan.next(), SimFaultPlan::Strike::None);
    EXPECT_EQ(plan.counts().events, 0);
    EXPECT_EQ(plan.counts().struck(), 0);
}

TEST(SimFaultPlan, EachKindStrikesAboutAsOftenAsItsChance)
{
    struct Case {
        quint32 SimFaultChances::*kind;
        SimFaultPlan::Strike strike;
    };
    for (const Case c : {Case{&SimFaultChances::loss, SimFaultPlan::Strike::Loss},
                         Case{&SimFaultChances::corruption, SimFaultPlan::Strike::Corruption},
                         Case{&SimFaultChances::delay, SimFaultPlan::Strike::Delay}}) {
        // 100,000 ppm over 20,000 events expects 2000 strikes, and the test allows ±200.
        SimFaultPlan plan(7, only(c.kind, 100'000));
        int struck = 0;
        for (int i = 0; i < 20000; ++i)
            struck += plan.next() == c.strike;
        EXPECT_NEAR(struck, 2000, 200);
        EXPECT_EQ(plan.counts().events, 20000);
    }
}

TEST(SimFaultPlan, ASilenceLosesTheEventsThatFollow)
{
    SimFaultChances chances = only(&SimFaultChances::silence, always);
    chances.silenceLength = 5;
    SimFaultPlan plan(1, chances);
    ASSERT_EQ(plan.next(), SimFaultPlan::Strike::Silence);
    // The chances are cleared, so every later Loss comes only from the ongoing silence, which
    // lasts at most silenceLength = 5 events.
    plan.setChances({});
    int lost = 0;
    while (plan.next() == SimFaultPlan::Strike::Loss)
        ++lost;
    EXPECT_GE(lost, 1);
    EXPECT_LE(lost, 5);
    EXPECT_EQ(plan.counts().silences, 1);
    // The silence event itself is counted among the losses, which is why the count is lost + 1.
    EXPECT_EQ(plan.counts().losses, lost + 1);
}

TEST(SimFaultPlan, CorruptionAlwaysChangesTheValue)
{
    SimFaultPlan plan(3, {});
    for (int byte = 0; byte < 256; ++byte)
        for (int i = 0; i < 20; ++i)
            EXPECT_NE(plan.corrupt(quint8(byte)), byte);
    for (const char digit : QByteArray("D1234567890*#ABC"))
        for (int i = 0; i < 20; ++i) {
            // A corrupted character is always another member of the given set.
            const char other = plan.corruptWithin(digit, "D1234567890*#ABC");
            EXPECT_NE(other, digit);
            EXPECT_TRUE(QByteArray("D1234567890*#ABC").contains(other));
        }
}

TEST(SimDeviceLineFaults, ALostRequestIsNeverAnswered)
{
    Wire wire(SimKind::Switch);
    wire.device.faults.toDevice = SimFaultPlan(1, only(&SimFaultChances::loss, always));
    EXPECT_TRUE(wire.send("RP").isEmpty());
    // A lost byte still shows up in the device's received log, but nothing answers it.
    EXPECT_EQ(wire.device.received, QByteArray("RP"));  // the PC did send them
    wire.device.faults.toDevice.setChances({});
    EXPECT_EQ(wire.send("RP"), wire.device.memory());
}

TEST(SimDeviceLineFaults, AChangedBlockByteIsStoredChangedAndAcknowledged)
{
    Wire wire(SimKind::Switch);
    const QByteArray block = QByteArray::fromHex("0102030405060708");
    EXPECT_EQ(wire.send("WP"), QByteArray());
    wire.device.faults.toDevice = SimFaultPlan(5, only(&SimFaultChances::corruption, always));
    EXPECT_EQ(wire.send(block.left(1)), "D");
    wire.device.faults.toDevice.setChances({});
    // The seven remaining bytes of the 8-byte block get six "D" and a final "Z", and the corrupted
    // first byte is stored as corrupted.
    EXPECT_EQ(wire.send(block.mid(1)), "DDDDDDZ");
    EXPECT_NE(wire.device.memory()[0], block[0]);
    EXPECT_EQ(wire.device.memory().mid(1), block.mid(1));
}

TEST(SimDeviceLineFaults, AnswerBytesAreLostOrChanged)
{
    Wire lossy(SimKind::Option);
    lossy.device.faults.fromDevice = SimFaultPlan(2, only(&SimFaultChances::loss, 300'000));
    const QByteArray partial = lossy.send("RP");
    // A 30% loss drops some answer bytes but not all of them.
    EXPECT_LT(partial.size(), lossy.device.memory().size());
    EXPECT_GT(partial.size(), 0);

    Wire noisy(SimKind::Option);
    noisy.device.faults.fromDevice = SimFaultPlan(2, only(&SimFaultChances::corruption, 300'000));
    const QByteArray changed = noisy.send("RP");
    ASSERT_EQ(changed.size(), noisy.device.memory().size());
    int differing = 0;
    for (qsizetype i = 0; i < changed.size(); ++i)
        differing += changed[i] != noisy.device.memory()[i];
    EXPECT_GT(differing, 0);
    // Every counted corruption changed exactly one byte.
    EXPECT_EQ(noisy.device.faults.fromDevice.counts().corruptions, differing);
}

TEST(SimDeviceLineFaults, ALateAnswerComesAfterItsDelayOrBeforeTheNextAnswer)
{
    SimFaultChances late = only(&SimFaultChances::delay, always);
    late.maxDelay = std::chrono::milliseconds(300);
    SimFaultPlan twin(9, late);
    twin.next();
    // With the same seed, calling next() and then delay() predicts the device's first delay,
    // because the test relies on the device's plan drawing values in that order.
    const Nanos delay = twin.delay();

    Wire wire(SimKind::Switch);
    const QByteArray reply = wire.device.identificationReply('V');
    wire.device.faults.fromDevice = SimFaultPlan(9, late);
    wire.link.writeText("V");
    wire.device.faults.fromDevice.setChances({});
    wire.clock.advanceBy(delay);
    // Nothing has arrived by the exact delay, and the answer is in after another 40 ms.
    EXPECT_EQ(wire.link.bytesWaiting(), 0);
    wire.clock.advanceBy(std::chrono::milliseconds(40));
    EXPECT_EQ(wire.link.readAll(), reply);

    // Overtaken by the next byte: the late answer goes first.
    wire.device.faults.fromDevice = SimFaultPlan(9, late);
    wire.link.writeText("V");
    wire.device.faults.fromDevice.setChances({});
    wire.link.writeText("V");
    wire.clock.advanceBy(std::chrono::milliseconds(60));
    // The second answer is not delayed, yet the late answer comes out first, so order is kept.
    EXPECT_EQ(wire.link.readAll(), reply + reply);
}

TEST(SimDeviceLineFaults, TheReceiveTimeOutDropsAHalfTakenBlock)
{
    Wire wire(SimKind::Switch);
    const QByteArray before = wire.device.memory();
    EXPECT_EQ(wire.send("WP\x01\x02"), "DD");
    // Without a time-out the next request is taken as block bytes.
    EXPECT_EQ(wire.send("RP"), "DD");
    // The "R" and "P" became block bytes three and four.
    EXPECT_EQ(wire.device.memory().left(4), QByteArray("\x01\x02RP"));

    Wire timed(SimKind::Switch);
    timed.device.receiveTimeout = std::chrono::milliseconds(500);
    // The one-second advance inside send exceeds the 500 ms timeout, so the next "RP" is read as a
    // request. The two bytes received before the timeout stay stored.
    EXPECT_EQ(timed.send("WP\x01\x02"), "DD");  // a second passes after the bytes
    EXPECT_EQ(timed.send("RP"), timed.device.memory());
    EXPECT_EQ(timed.device.memory().left(2), QByteArray("\x01\x02"));
    EXPECT_EQ(timed.device.memory().mid(2), before.mid(2));
}

// A BlackBox whose line leads to a communicator in programming mode.
struct BoxLine {
    // The password is set before the commands. The virtual-time gaps let each command take effect
    // before the next one, and the final takeArrived drains all output so each test starts with
    // nothing pending.
    BoxLine() : box(clock, communicator)
    {
        communicator.password = "1234";
        command("ATA");
        command("ATDE0123");  // dials
        clock.advanceBy(std::chrono::seconds(3));
        command("ATDEB");
        clock.advanceBy(std::chrono::seconds(2));
        command("ATDE#1234");
        clock.advanceBy(std::chrono::seconds(2));
        box.takeArrived(10000);
    }
    void command(const QByteArray &line)
    {
        for (const char c : line + "\r\n")
            box.receive(quint8(c));
    }
    QByteArray exchange(const QByteArray &line, Nanos wait = std::chrono::milliseconds(250))
    {
        command(line);
        clock.advanceBy(wait);
        return box.takeArrived(10000);
    }
    // Sends the digits, listens, and after the wait fetches what came back: all the
    // box said after its "OK" to the listening, and its reply to the fetch.
    QByteArray ask(const QByteArray &digits, Nanos wait)
    {
        // The wait is 100 ms per digit plus 100 ms, so "8*10" gets 500 ms.
        exchange("ATDE" + digits, std::chrono::milliseconds(100 * digits.size() + 100));
        exchange("AT@RECE", std::chrono::milliseconds(50));
        clock.advanceBy(wait);
        const QByteArray before = box.takeArrived(10000);
        return before + exchange("AT@RECN");
    }

    VirtualClock clock;
    SimRemoteCommunicator communicator;
    SimBlackBox box;
};

TEST(SimBlackBoxLineFaults, CommandLinesAreLostOrAnsweredErr)
{
    BoxLine line;
    ASSERT_EQ(line.communicator.state(), SimRemoteCommunicator::State::Programming);
    line.box.faults.commandLines = SimFaultPlan(1, only(&SimFaultChances::loss, always));
    // A lost command line gets no reply at all, not even an error.
    EXPECT_EQ(line.exchange("AT@RECE"), QByteArray());
    line.box.faults.commandLines = SimFaultPlan(1, only(&SimFaultChances::corruption, always));
    // A corrupted command line gets "ERR".
    EXPECT_EQ(line.exchange("ATDE8A"), "ERR\r\n");
    line.box.faults.commandLines.setChances({});
    EXPECT_EQ(line.ask("8A", std::chrono::seconds(1)), "BOK\r\n");
}

TEST(SimBlackBoxLineFaults, ALostBurstIsNeverHeardAndALateOneStillIs)
{
    BoxLine line;
    line.box.faults.bursts = SimFaultPlan(1, only(&SimFaultChances::loss, always));
    // With the burst lost, only the fetch's "OK" is heard.
    EXPECT_EQ(line.ask("8A", std::chrono::seconds(1)), "OK\r\n");

    SimFaultChances late = only(&SimFaultChances::delay, always);
    late.maxDelay = std::chrono::milliseconds(2000);
    line.box.faults.bursts = SimFaultPlan(1, late);
    // A delay of up to 2000 ms still falls inside the 3 s wait, so the answer arrives, and exactly
    // one delay is counted.
    EXPECT_EQ(line.ask("8A", std::chrono::seconds(3)), "BOK\r\n");
    EXPECT_EQ(line.box.faults.bursts.counts().delays, 1);
}

TEST(SimBlackBoxLineFaults, AnswerDigitsAreLostOrChanged)
{
    BoxLine line;
    const QByteArray clean = line.ask("8*10", std::chrono::seconds(5));
    // The clean answer is "FULL\r\n" followed by 32 + 4 more bytes.
    ASSERT_EQ(clean.size(), QByteArray("FULL\r\n").size() + 32 + 4) << clean.constData();

    line.box.faults.answerDigits = SimFaultPlan(4, only(&SimFaultChances::loss, 100'000));
    const QByteArray lossy = line.ask("8*10", std::chrono::seconds(5));
    EXPECT_LT(lossy.size(), clean.size());
    // A 10% loss drops answer digits but never the leading "FULL\r\n".
    EXPECT_TRUE(lossy.startsWith("FULL\r\n"));

    line.box.faults.answerDigits = SimFaultPlan(4, only(&SimFaultChances::corruption, 100'000));
    const QByteArray noisy = line.ask("8*10", std::chrono::seconds(5));
    // Corruption keeps the length the same but changes the content.
    EXPECT_EQ(noisy.size(), clean.size());
    EXPECT_NE(noisy, clean);
}

TEST(SimBlackBoxLineFaults, ReplyBytesAreLostOrChanged)
{
    BoxLine line;
    line.box.faults.replyBytes = SimFaultPlan(6, only(&SimFaultChances::loss, always));
    EXPECT_EQ(line.exchange("AT@RECE"), QByteArray());
    line.box.faults.replyBytes = SimFaultPlan(6, only(&SimFaultChances::corruption, always));
    const QByteArray changed = line.exchange("AT@RECE");
    // Every reply byte is corrupted, so all four bytes come back but differ from "OK\r\n".
    EXPECT_EQ(changed.size(), 4);
    EXPECT_NE(changed, "OK\r\n");
}

}  // namespace

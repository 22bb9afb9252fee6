/*
 * Tests the keep-alive that runs once the link is connected: a cycle of "ATDE8A", "AT@RECE",
 * "AT@RECN", then an idle period of RemoteLink::keepAliveIdle. ConnectedRig performs the handshake
 * in its constructor and remembers how many commands it took, so tests can look only at what came
 * after. The tests check the cycle timing and counter, recovery from single faults, each limit
 * that disconnects with its message, and disconnect and cancel with their hang-up. They also check
 * that lending the link to the read and write dialogs stops the keep-alive until the link is taken
 * back.
 */
#include "RemoteRig.h"

#include <gtest/gtest.h>

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// Every disconnect in these tests ends with these four commands.
const QByteArrayList HangUp = {"ATDE9", "ATDE9", "ATH", "AT@BASIC"};

// A rig already connected; tests assert `connected` before relying on it.
struct ConnectedRig : RemoteRig {
    ConnectedRig()
    {
        connected = connect();
        connectedAt = clock.now();
        handshake = DialStep::Count;  // a clean handshake sends each step once
    }
    // Drops the handshake's commands so only keep-alive traffic remains.
    QByteArrayList sinceConnected() { return commands().mid(handshake); }

    bool connected = false;
    Nanos connectedAt{0};
    int handshake = 0;
};

TEST(RemoteKeepAlive, ACycleEvery15SecondsCountedAtTheEndOfEachIdlePeriod)
{
    ConnectedRig rig;
    ASSERT_TRUE(rig.connected);
    EXPECT_EQ(rig.link.keepAliveCycles(), 0);
    ASSERT_TRUE(rig.runUntil([&] { return rig.link.isIdle(); }));
    // The first idle period begins after one full cycle, which is not counted yet.
    EXPECT_EQ(rig.sinceConnected(), QByteArrayList({"ATDE8A", "AT@RECE", "AT@RECN"}));
    EXPECT_EQ(rig.link.keepAliveCycles(), 0);

    const Nanos idleFrom = rig.clock.now();
    ASSERT_TRUE(rig.runUntil([&] { return !rig.link.isIdle(); }));
    // Idle lasts just over keepAliveIdle, within 60 ms, and the counter rises when it ends.
    EXPECT_GT(rig.clock.now() - idleFrom, RemoteLink::keepAliveIdle);
    EXPECT_LE(rig.clock.now() - idleFrom, RemoteLink::keepAliveIdle + milliseconds(60));
    EXPECT_EQ(rig.link.keepAliveCycles(), 1);

    rig.clock.advanceBy(std::chrono::minutes(2));
    // Two minutes at about one cycle per 15 s; the lower bound leaves room for each exchange's own
    // time.
    EXPECT_GE(rig.link.keepAliveCycles(), 7);
    EXPECT_TRUE(rig.link.isConnected());
    EXPECT_TRUE(rig.messages.messages.isEmpty());
    // The current cycle has sent its "AT@RECN" but is not counted until its idle period ends,
    // hence the +1.
    EXPECT_EQ(rig.sinceConnected().count("AT@RECN"), rig.link.keepAliveCycles() + 1);
}

TEST(RemoteKeepAlive, RecoversFromALostBAndAnErr)
{
    for (const bool err : {false, true}) {
        SCOPED_TRACE(err);
        ConnectedRig rig;
        ASSERT_TRUE(rig.connected);
        ASSERT_TRUE(rig.runUntil([&] { return rig.link.isIdle(); }));
        // Three "ERR" replies or one lost "B" are within the limits, so the cycles carry on; 40 s
        // covers at least two of them.
        if (err)
            rig.box.faults.errReplies = 3;
        else
            rig.box.faults.lostAnswers = 1;
        rig.clock.advanceBy(seconds(40));
        EXPECT_TRUE(rig.link.isConnected());
        EXPECT_GE(rig.link.keepAliveCycles(), 2);
        EXPECT_TRUE(rig.messages.messages.isEmpty());
    }
}

TEST(RemoteKeepAlive, EachLimitDisconnectsWithItsMessage)
{
    struct Case {
        const char *name;
        std::function<void(RemoteRig &)> inject;
        std::function<QString(const RemoteRig &)> message;
        Nanos within;
    };
    const Case cases[] = {
        {"\"ERR\" more than 10 times", [](RemoteRig &r) { r.box.faults.errReplies = -1; },
         [](const RemoteRig &r) { return r.failure(43); }, seconds(20)},
        {"no \"B\" for 21 replies", [](RemoteRig &r) { r.box.faults.lostAnswers = -1; },
         [](const RemoteRig &r) { return r.text(33) + "'8A -> B'"; }, seconds(60)},
        {"the far end hung up", [](RemoteRig &r) { r.box.remoteHangUp(); },
         [](const RemoteRig &r) { return r.text(33) + "'8A -> B'"; }, seconds(60)},
        {"a silent box for a minute", [](RemoteRig &r) { r.box.faults.silent = true; },
         [](const RemoteRig &r) { return r.failure(44); }, seconds(61)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ConnectedRig rig;
        ASSERT_TRUE(rig.connected);
        ASSERT_TRUE(rig.runUntil([&] { return rig.link.isIdle(); }));
        c.inject(rig);
        // The fault was set while idle; timing starts when the next cycle begins.
        ASSERT_TRUE(rig.runUntil([&] { return !rig.link.isIdle(); }));
        const Nanos cycleStart = rig.clock.now();
        // `within` bounds each case in virtual time; a silent box takes just over a minute.
        ASSERT_TRUE(rig.runUntil([&] { return !rig.link.isRemoteMode(); }, c.within));
        EXPECT_EQ(rig.messages.messages, QStringList{c.message(rig)});
        EXPECT_EQ(rig.view.disconnected, 1);
        EXPECT_FALSE(rig.link.isTimerActive());
        EXPECT_EQ(rig.commands().mid(rig.commands().size() - 4), HangUp);
        if (QByteArray(c.name).contains("silent")) {
            // A silent box is given up only after keepAliveLimit from the start of the cycle.
            EXPECT_GE(rig.clock.now() - cycleStart, RemoteLink::keepAliveLimit);
        }
    }
}

TEST(RemoteKeepAlive, DisconnectHangsUpWithItsPausesAndStopsTheExchange)
{
    ConnectedRig rig;
    ASSERT_TRUE(rig.connected);
    ASSERT_TRUE(rig.runUntil([&] { return rig.link.isIdle(); }));
    // Bytes waiting in the box before the disconnect must not be taken as a reply to the hang-up.
    rig.box.inject("late");
    const Nanos start = rig.clock.now();
    // The disconnect runs its pauses inside this call, so the clock has moved on when it returns.
    rig.link.remoteDisconnect();
    // Its pauses, and the cable's own few milliseconds.
    EXPECT_GE(rig.clock.now() - start, milliseconds(3500));
    EXPECT_LT(rig.clock.now() - start, milliseconds(3520));
    EXPECT_EQ(rig.commands().mid(rig.commands().size() - 4), HangUp);
    EXPECT_FALSE(rig.box.isOffHook());
    EXPECT_FALSE(rig.link.isRemoteMode());
    EXPECT_FALSE(rig.link.isTimerActive());
    EXPECT_EQ(rig.view.disconnected, 1);
    EXPECT_TRUE(rig.messages.messages.isEmpty());
    // The late bytes and the answers to the hang-up were dropped before each next
    // command; the answer to the last waits for the next command to drop it.
    EXPECT_EQ(rig.link.blackBox().readBlackBox(), "OK\r\n");
    const qsizetype sent = rig.commands().size();
    // After the hang-up the keep-alive is stopped: a minute later nothing more has been sent.
    rig.clock.advanceBy(seconds(60));
    EXPECT_EQ(rig.commands().size(), sent);
}

TEST(RemoteKeepAlive, ACancelWhileConnectedDisconnects)
{
    ConnectedRig rig;
    ASSERT_TRUE(rig.connected);
    // Inside the 500 ms wait before "AT@RECN": acted on after it. The keep-alive's
    // "ATDE8A" has reached the box; its answer comes after the two digits (about 300
    // ms), then "AT@RECE" and its "OK", then the wait: 450 ms on is well inside it.
    ASSERT_TRUE(rig.runUntil([&] { return rig.commands().size() == rig.handshake + 1; }));
    bool hungUpAtOnce = true;
    rig.clock.schedule(rig.clock.now() + milliseconds(450), [&] {
        rig.link.requestCancel();
        // Records whether "ATH" went out inside the cancel call; it must not, because the cancel
        // waits for the running step.
        hungUpAtOnce = rig.commands().contains("ATH");
    });
    ASSERT_TRUE(rig.runUntil([&] { return !rig.link.isRemoteMode(); }));
    EXPECT_FALSE(hungUpAtOnce);
    EXPECT_EQ(rig.view.disconnected, 1);
    EXPECT_EQ(rig.commands().mid(rig.commands().size() - 4), HangUp);

    // With no step running the cancel acts at once.
    ConnectedRig idle;
    ASSERT_TRUE(idle.connected);
    ASSERT_TRUE(idle.runUntil([&] { return idle.link.isIdle(); }));
    // While idle, the cancel ends remote mode within the call itself.
    idle.link.requestCancel();
    EXPECT_FALSE(idle.link.isRemoteMode());
}

TEST(RemoteKeepAlive, TheReadAndWriteDialogsBorrowTheLink)
{
    ConnectedRig rig;
    ASSERT_TRUE(rig.connected);
    // Lending stops the keep-alive timer, yet the link stays in remote mode with nothing sent.
    rig.link.lendLink();
    EXPECT_FALSE(rig.link.isTimerActive());
    const qsizetype sent = rig.commands().size();
    rig.clock.advanceBy(seconds(30));
    EXPECT_EQ(rig.commands().size(), sent);
    EXPECT_TRUE(rig.link.isRemoteMode());

    const Nanos start = rig.clock.now();
    rig.link.takeLinkBack();
    // Its 2 s, and the cable's own few milliseconds.
    EXPECT_GE(rig.clock.now() - start, milliseconds(2000));
    EXPECT_LT(rig.clock.now() - start, milliseconds(2020));
    rig.clock.advanceBy(milliseconds(20));  // the command's time on the line
    // Taking the link back starts a cycle with "ATDE8A", which then returns to idle as usual.
    EXPECT_EQ(rig.commands().last(), "ATDE8A");
    ASSERT_TRUE(rig.runUntil([&] { return rig.link.isIdle(); }));
    EXPECT_TRUE(rig.messages.messages.isEmpty());
}

}  // namespace

/*
 * Tests UsbCable on the fake FTDI layer, checking from the journal the exact calls for opening,
 * line setup and release. open makes up to two attempts, waiting 5 ms around line setup the first
 * time and 1 ms the second, and releases an attempt whose setup is refused. readAll reopens a
 * released cable or one that can no longer be read, and statusText shows open, not open or
 * switched away. The fixture's newEntries lets each test look only at calls made since its last
 * check.
 */
#include "link/FakeFtdi.h"
#include "link/UsbCable.h"

#include <gtest/gtest.h>

namespace {

// A full open attempt: open, latency 1, a 5 ms sleep, the four line settings, another 5 ms sleep;
// the second attempt is the same with 1 ms sleeps.
const QStringList FirstAttempt{"open ZEDA-USB", "latency 1", "sleep 5", "bitmode 0 0", "dtr on", "rts off", "baud 9600", "sleep 5"};
const QStringList SecondAttempt{"open ZEDA-USB", "latency 1", "sleep 1", "bitmode 0 0", "dtr on", "rts off", "baud 9600", "sleep 1"};
// Releasing the connection: close, then the 10 ms sleep.
const QStringList Release{"close", "sleep 10"};

class UsbCableTest : public ::testing::Test {
protected:
    // The entries recorded since the last call.
    QStringList newEntries()
    {
        // seen_ counts the entries already returned, so each call gives only those appended since;
        // the first call gives them all.
        const QStringList entries = journal.entries.mid(seen_);
        seen_ = journal.entries.size();
        return entries;
    }
    void openCable()
    {
        // A fatal assertion in a helper returns from the helper only; the following newEntries
        // drops the open's entries.
        ASSERT_TRUE(cable.open());
        newEntries();
    }

    // Declared in the order they depend on each other: the clock and fake record into journal, the
    // cable uses both.
    Journal journal;
    RecordingClock clock{journal};
    FakeFtdiApi api{journal};
    UsbCable cable{api, clock};

private:
    qsizetype seen_ = 0;
};

TEST_F(UsbCableTest, OpenSetsUpTheLineWithFiveMillisecondWaits)
{
    EXPECT_TRUE(cable.open());
    EXPECT_EQ(journal.entries, FirstAttempt);
    EXPECT_TRUE(cable.isOpen());
    EXPECT_EQ(cable.statusText(), QStringLiteral("OK-Alarm"));
}

TEST_F(UsbCableTest, NoCableMakesBothAttemptsQuietly)
{
    // Both attempts fail at open, so nothing is set up or closed and the status shows the not-open
    // dashes.
    api.openDefault = FtStatus::DeviceNotFound;
    EXPECT_FALSE(cable.open());
    EXPECT_EQ(journal.entries, QStringList({"open ZEDA-USB", "open ZEDA-USB"}));
    EXPECT_FALSE(cable.isOpen());
    EXPECT_EQ(cable.statusText(), QStringLiteral("------------"));
}

TEST_F(UsbCableTest, SecondAttemptUsesOneMillisecondWaits)
{
    // Only the first open is scripted to fail; the second attempt then succeeds with its 1 ms
    // waits.
    api.openResults = {FtStatus::DeviceNotOpened};
    EXPECT_TRUE(cable.open());
    EXPECT_EQ(journal.entries, QStringList{"open ZEDA-USB"} + SecondAttempt);
    EXPECT_TRUE(cable.isOpen());
    EXPECT_EQ(cable.statusText(), QStringLiteral("OK-Alarm"));
}

TEST_F(UsbCableTest, RefusedLineSettingFailsTheAttemptAndClosesTheDevice)
{
    struct Case {
        const char *name;
        FtStatus FakeFtdiApi::*refused;
        // Counted from the attempt's start: bit mode is the fourth entry after open, latency and
        // the sleep, baud rate the seventh.
        qsizetype callsMade;  // of the first attempt, up to the refused one
    };
    for (const Case &c : {Case{"bit mode", &FakeFtdiApi::bitModeResult, 4}, Case{"dtr", &FakeFtdiApi::dtrResult, 5},
                          Case{"rts", &FakeFtdiApi::rtsResult, 6}, Case{"baud rate", &FakeFtdiApi::baudRateResult, 7}}) {
        SCOPED_TRACE(c.name);
        Journal calls;
        RecordingClock waits{calls};
        FakeFtdiApi device{calls};
        UsbCable usb{device, waits};
        device.*c.refused = FtStatus::IoError;
        EXPECT_FALSE(usb.open());
        // Each attempt stops at the refused call and is released, and the second attempt repeats
        // that with 1 ms waits.
        const QStringList failedSecond = SecondAttempt.mid(0, c.callsMade) + Release;
        EXPECT_EQ(calls.entries, FirstAttempt.mid(0, c.callsMade) + Release + failedSecond);
        EXPECT_FALSE(usb.isOpen());
        EXPECT_EQ(usb.statusText(), QStringLiteral("------------"));
    }
}

TEST_F(UsbCableTest, OpenReleasesAHeldConnectionFirst)
{
    openCable();
    EXPECT_TRUE(cable.open());
    // Opening an open cable first releases the held connection, then makes a full first attempt.
    EXPECT_EQ(newEntries(), Release + FirstAttempt);
}

TEST_F(UsbCableTest, ReadAllReturnsEverythingWaitingWithoutReopening)
{
    openCable();
    api.arrived = QByteArray(40, 'r');
    EXPECT_EQ(cable.readAll(), QByteArray(40, 'r'));
    // No release or open appears: a readable cable is not reopened.
    EXPECT_TRUE(newEntries().isEmpty());
}

TEST_F(UsbCableTest, ReadAllWithNothingWaitingOnAnOpenCableDoesNotReopen)
{
    openCable();
    EXPECT_TRUE(cable.readAll().isEmpty());
    EXPECT_TRUE(newEntries().isEmpty());
    EXPECT_TRUE(cable.isOpen());
}

TEST_F(UsbCableTest, ReadAllReopensAReleasedCable)
{
    openCable();
    cable.close();
    EXPECT_EQ(newEntries(), Release);
    EXPECT_FALSE(cable.isOpen());

    // Reading a released cable reopens it with a full first attempt, even though nothing is
    // waiting.
    EXPECT_TRUE(cable.readAll().isEmpty());
    EXPECT_EQ(newEntries(), FirstAttempt);
    EXPECT_TRUE(cable.isOpen());
    EXPECT_EQ(cable.statusText(), QStringLiteral("OK-Alarm"));
}

TEST_F(UsbCableTest, ReadAllReopensACableThatCanNoLongerBeRead)
{
    openCable();
    api.readResult = FtStatus::IoError;
    // A failing read returns nothing, releases the connection and reopens it.
    EXPECT_TRUE(cable.readAll().isEmpty());
    EXPECT_EQ(newEntries(), Release + FirstAttempt);
    EXPECT_TRUE(cable.isOpen());
}

TEST_F(UsbCableTest, PulledCableShowsAsNotOpenAtOnce)
{
    openCable();
    // DeviceNotOpened from a read marks the cable not open as soon as bytesWaiting is asked.
    api.readResult = FtStatus::DeviceNotOpened;
    EXPECT_EQ(cable.bytesWaiting(), 0);
    EXPECT_FALSE(cable.isOpen());
    EXPECT_EQ(cable.statusText(), QStringLiteral("------------"));
}

TEST_F(UsbCableTest, FailedReopenLeavesTheCableClosedAndSaysSo)
{
    openCable();
    cable.close();
    newEntries();
    api.openDefault = FtStatus::DeviceNotFound;
    EXPECT_TRUE(cable.readAll().isEmpty());
    EXPECT_EQ(newEntries(), QStringList{"open ZEDA-USB"});  // one attempt, as a reopen makes
    EXPECT_FALSE(cable.isOpen());
    EXPECT_EQ(cable.statusText(), QStringLiteral("------------"));
}

TEST_F(UsbCableTest, ReadByteTakesWaitingBytesOneAtATime)
{
    openCable();
    api.arrived = "VZ";
    // Bytes come out in arrival order, then nullopt once none waits, with no reopen.
    EXPECT_EQ(cable.readByte(), std::optional<quint8>('V'));
    EXPECT_EQ(cable.readByte(), std::optional<quint8>('Z'));
    EXPECT_EQ(cable.readByte(), std::nullopt);
    EXPECT_TRUE(newEntries().isEmpty());
}

TEST_F(UsbCableTest, FailedReadByteReopensTheCable)
{
    openCable();
    // Unlike an empty read, a failing readByte releases and reopens the cable.
    api.readResult = FtStatus::IoError;
    EXPECT_EQ(cable.readByte(), std::nullopt);
    EXPECT_EQ(newEntries(), Release + FirstAttempt);
    EXPECT_TRUE(cable.isOpen());
}

TEST_F(UsbCableTest, ReleasedCableNeitherReadsNorWrites)
{
    api.arrived = "X";
    // A cable never opened reports nothing waiting, reads nullopt and refuses writes; unlike
    // readAll, none of these opens it.
    EXPECT_EQ(cable.bytesWaiting(), 0);
    EXPECT_EQ(cable.readByte(), std::nullopt);
    EXPECT_FALSE(cable.writeByte('R'));
    EXPECT_TRUE(journal.entries.isEmpty());  // readByte never reopens
}

TEST_F(UsbCableTest, WriteTextSendsByteByByteAndStopsAtTheFirstRefusal)
{
    struct Case {
        const char *name;
        QByteArray text;
        int accepted;
        bool result;
        QByteArray sent;
        qsizetype attempts;
    };
    const std::vector<Case> cases{
        {"empty", QByteArray(), -1, false, QByteArray(), 0},
        {"all taken", "RP", -1, true, "RP", 2},
        {"third refused", "ABCDE", 2, false, "AB", 3},
        {"first refused", "W", 0, false, QByteArray(), 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each row opens again, releasing the previous row's connection; openCable discards those
        // entries.
        openCable();
        api.written.clear();
        api.writesAccepted = c.accepted;
        EXPECT_EQ(cable.writeText(c.text), c.result);
        EXPECT_EQ(api.written, c.sent);
        EXPECT_EQ(newEntries().count(QStringLiteral("write")), c.attempts);
    }
}

TEST_F(UsbCableTest, SwitchingAwayMarksTheCableNotOpenWithoutClosingIt)
{
    openCable();
    // Marks the cable not open and shows "--" without making any call.
    cable.markSwitchedAway();
    EXPECT_FALSE(cable.isOpen());
    EXPECT_EQ(cable.statusText(), QStringLiteral("--"));
    EXPECT_TRUE(newEntries().isEmpty());

    // Coming back to the cable opens it anew, releasing the connection left behind.
    cable.clearStatusText();
    EXPECT_TRUE(cable.statusText().isEmpty());
    // Opening after switching away first releases the connection left behind.
    EXPECT_TRUE(cable.open());
    EXPECT_EQ(newEntries(), Release + FirstAttempt);
}

}  // namespace

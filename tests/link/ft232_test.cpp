/*
 * Tests FT232 and FtdiDeviceList against FakeFtdiApi, which records each call, and the
 * RecordingClock's sleeps, in a shared Journal. Tests either compare the exact call sequence or
 * script statuses and arrived bytes on the fake. FT232 opens in its constructor, throwing
 * FT232Error naming the device. It closes and then sleeps 10 ms when destroyed. Reads are held
 * between fetches until the clock advances, and FtdiDeviceList keeps its last good count and
 * string when a listing call fails.
 */
#include "link/FT232.h"
#include "link/FakeFtdi.h"
#include "link/FtdiDeviceList.h"

#include <gtest/gtest.h>

namespace {

// journal is declared first because clock and api take it in their initializers, and members are
// built in declaration order.
class FT232Test : public ::testing::Test {
protected:
    Journal journal;
    RecordingClock clock{journal};
    FakeFtdiApi api{journal};
};

TEST_F(FT232Test, OpenFailureRaisesErrorNamingTheDevice)
{
    for (const FtStatus status : {FtStatus::DeviceNotFound, FtStatus::DeviceNotOpened, FtStatus::IoError}) {
        // Scripts the result of the next open; every failure status gives the same message naming
        // the device.
        api.openResults = {status};
        try {
            FT232 device(api, clock, QStringLiteral("ZEDA-USB"));
            FAIL() << "opened despite status " << quint32(status);
        } catch (const FT232Error &error) {
            EXPECT_EQ(error.message(), QStringLiteral("Device ZEDA-USB can not open"));
        }
    }
    // A device that never opened is never closed.
    EXPECT_FALSE(journal.entries.contains(QStringLiteral("close")));
}

TEST_F(FT232Test, DestructionClosesThenWaitsTenMilliseconds)
{
    { FT232 device(api, clock, QStringLiteral("QUE123")); }
    // The constructor's open and latency 1, then the destructor's close and 10 ms sleep, in that
    // order.
    EXPECT_EQ(journal.entries, QStringList({"open QUE123", "latency 1", "close", "sleep 10"}));
}

TEST_F(FT232Test, LineSettingsStopAtTheFirstRefusedCall)
{
    struct Case {
        const char *name;
        // Pointer to the fake's result field that is set to IoError; nullptr means no call is
        // refused.
        FtStatus FakeFtdiApi::*refused;
        QStringList calls;
    };
    // The calls in the order applyLineSettings makes them; each row expects the calls up to and
    // including the refused one.
    const QStringList all{"bitmode 0 0", "dtr on", "rts off", "baud 9600"};
    const std::vector<Case> cases{
        {"none", nullptr, all},
        {"bit mode", &FakeFtdiApi::bitModeResult, all.mid(0, 1)},
        {"dtr", &FakeFtdiApi::dtrResult, all.mid(0, 2)},
        {"rts", &FakeFtdiApi::rtsResult, all.mid(0, 3)},
        {"baud rate", &FakeFtdiApi::baudRateResult, all},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Journal calls;
        // Each case gets its own journal and fake, so the recorded calls start fresh; the
        // fixture's clock is shared.
        FakeFtdiApi device{calls};
        if (c.refused)
            device.*c.refused = FtStatus::IoError;
        FT232 ft232(device, clock, QStringLiteral("ZEDA-USB"));
        // Refusing baud, the last call, still records every call but makes the result false.
        EXPECT_EQ(ft232.applyLineSettings(), c.refused == nullptr);
        EXPECT_EQ(calls.entries.mid(2), c.calls);  // after the open and its latency
    }
}

TEST_F(FT232Test, SetBitModeKeepsItsStatus)
{
    FT232 device(api, clock, QStringLiteral("ZEDA-USB"));
    // lastStatus follows the latest call, failing or succeeding.
    api.bitModeResult = FtStatus::IoError;
    EXPECT_FALSE(device.setBitMode(0, 0));
    EXPECT_EQ(device.lastStatus(), FtStatus::IoError);
    api.bitModeResult = FtStatus::Ok;
    EXPECT_TRUE(device.setBitMode(0, 0));
    EXPECT_EQ(device.lastStatus(), FtStatus::Ok);
}

TEST_F(FT232Test, BytesWaitingCountsEverythingArrivedSoFar)
{
    FT232 device(api, clock, QStringLiteral("ZEDA-USB"));
    EXPECT_EQ(device.bytesWaiting(), 0);
    api.arrived = "AB";
    EXPECT_EQ(device.bytesWaiting(), 2);
    api.arrived = "CDE";
    // Asked again at once, the chip is not asked: it would only wait out its latency.
    EXPECT_EQ(device.bytesWaiting(), 2);
    // Advancing the clock lets the next query fetch again, adding the three new bytes to the two
    // held.
    clock.wait(Millis(1));
    EXPECT_EQ(device.bytesWaiting(), 5);

    QByteArray read;
    // Reads until nullopt; all five bytes come out in arrival order and nothing is left.
    while (const std::optional<quint8> byte = device.readByte())
        read.append(char(*byte));
    EXPECT_EQ(read, "ABCDE");
    EXPECT_EQ(device.bytesWaiting(), 0);
}

TEST_F(FT232Test, ReadByteFetchesWhenNothingIsHeld)
{
    FT232 device(api, clock, QStringLiteral("ZEDA-USB"));
    // With nothing held readByte fetches; an empty fetch gives nullopt and the next one finds 'Z'.
    EXPECT_EQ(device.readByte(), std::nullopt);
    api.arrived = "Z";
    EXPECT_EQ(device.readByte(), std::optional<quint8>('Z'));
}

TEST_F(FT232Test, FailedFetchMarksTheConnectionUnreadableUntilAFetchWorks)
{
    FT232 device(api, clock, QStringLiteral("ZEDA-USB"));
    api.arrived = "AB";
    ASSERT_EQ(device.bytesWaiting(), 2);
    api.readResult = FtStatus::IoError;
    clock.wait(Millis(1));
    // The failed fetch keeps the two bytes already held and sets readFailed.
    EXPECT_EQ(device.bytesWaiting(), 2);  // what arrived before stays readable
    EXPECT_TRUE(device.readFailed());
    EXPECT_EQ(device.readByte(), std::optional<quint8>('A'));
    api.readResult = FtStatus::Ok;
    clock.wait(Millis(1));
    // The next working fetch clears readFailed; one byte is left after 'A' was read and nothing
    // new came.
    EXPECT_EQ(device.bytesWaiting(), 1);
    EXPECT_FALSE(device.readFailed());
}

TEST_F(FT232Test, WriteByteReportsWhetherTheDeviceTookIt)
{
    FT232 device(api, clock, QStringLiteral("ZEDA-USB"));
    // The fake takes one write and refuses the next, so only 'W' reaches written.
    api.writesAccepted = 1;
    EXPECT_TRUE(device.writeByte('W'));
    EXPECT_FALSE(device.writeByte('P'));
    EXPECT_EQ(api.written, "W");
}

class FT232ListingTest : public FT232Test {
protected:
    // Declared after the inherited members, so api exists when the list is built.
    FtdiDeviceList list{api};
};

TEST_F(FT232ListingTest, DeviceStringIsCutToTheListingBuffer)
{
    const QByteArray fortyNine(49, 'a');
    struct Case {
        const char *name;
        QByteArray listed;
        QString expected;
    };
    // Strings are cut to 49 characters and at the first NUL: the 80-byte row gives the first 49
    // 'a', the NUL row gives QUE1.
    const std::vector<Case> cases{
        {"empty", QByteArray(), QString()},
        {"short", "QUENTAmodul", QStringLiteral("QUENTAmodul")},
        {"exactly 49", fortyNine, QString::fromLatin1(fortyNine)},
        {"50", fortyNine + "b", QString::fromLatin1(fortyNine)},
        {"80", fortyNine + QByteArray(31, 'c'), QString::fromLatin1(fortyNine)},
        {"NUL inside", QByteArray("QUE1\0junk", 9), QStringLiteral("QUE1")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Serial number and description are the same bytes, so both lookups must give the same cut
        // string.
        api.devices = {{c.listed, c.listed}};
        ASSERT_EQ(list.getFTDeviceSerialNo(0), FtStatus::Ok);
        EXPECT_EQ(list.deviceString(), c.expected);
        ASSERT_EQ(list.getFTDeviceDescription(0), FtStatus::Ok);
        EXPECT_EQ(list.deviceString(), c.expected);
    }
}

TEST_F(FT232ListingTest, SerialNumberAndDescriptionByIndex)
{
    // Index 1 picks the second device; each lookup replaces deviceString.
    api.devices = {{"FT1", "USB-LNK"}, {"QUE7", "QUENTAmodul"}};
    ASSERT_EQ(list.getFTDeviceCount(), FtStatus::Ok);
    EXPECT_EQ(list.deviceCount(), 2u);
    ASSERT_EQ(list.getFTDeviceDescription(1), FtStatus::Ok);
    EXPECT_EQ(list.deviceString(), QStringLiteral("QUENTAmodul"));
    ASSERT_EQ(list.getFTDeviceSerialNo(1), FtStatus::Ok);
    EXPECT_EQ(list.deviceString(), QStringLiteral("QUE7"));
}

TEST_F(FT232ListingTest, FailedListingLeavesTheStateUnchanged)
{
    api.devices = {{"QUE7", "QUENTAmodul"}};
    ASSERT_EQ(list.getFTDeviceCount(), FtStatus::Ok);
    ASSERT_EQ(list.getFTDeviceSerialNo(0), FtStatus::Ok);

    // An index past the list returns DeviceNotFound and leaves the previous string.
    EXPECT_EQ(list.getFTDeviceDescription(5), FtStatus::DeviceNotFound);
    EXPECT_EQ(list.deviceString(), QStringLiteral("QUE7"));

    // A failing listing makes count, description and serial lookups all fail, and the earlier
    // count and string stay.
    api.listResult = FtStatus::IoError;
    EXPECT_EQ(list.getFTDeviceCount(), FtStatus::IoError);
    EXPECT_EQ(list.getFTDeviceDescription(0), FtStatus::IoError);
    EXPECT_EQ(list.getFTDeviceSerialNo(0), FtStatus::IoError);
    EXPECT_EQ(list.deviceCount(), 1u);
    EXPECT_EQ(list.deviceString(), QStringLiteral("QUE7"));
}

}  // namespace

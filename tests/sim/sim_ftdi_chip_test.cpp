// The simulated FTDI chip behaves as the drivers above it must expect a real one to.

#include "link/FT232.h"
#include "link/UsbCable.h"
#include "sim/SimServiceCable.h"
#include "sim/VirtualClock.h"

#include <gtest/gtest.h>

namespace {

using std::chrono::milliseconds;

const QString Serial = QString::fromLatin1(SimServiceCable::serialNumber);

// A device behind the chip (a switch board unless said: it answers a "V" with 19 bytes);
// it keeps what it hears.
struct ChipRig {
    explicit ChipRig(SimKind kind = SimKind::Switch) : cable(clock, kind) {}

    VirtualClock clock;
    SimServiceCable cable;
    FtdiApi &bus = cable.bus();
    SimFtdiChip &chip = cable.chip();

    int read(QByteArray &into)
    {
        quint8 buffer[512];
        int count = 0;
        EXPECT_EQ(bus.read(buffer, int(sizeof buffer), count), FtStatus::Ok);
        into.append(reinterpret_cast<const char *>(buffer), count);
        return count;
    }
    void write(const QByteArray &bytes)
    {
        int written = 0;
        ASSERT_EQ(bus.write(reinterpret_cast<const quint8 *>(bytes.constData()), int(bytes.size()), written),
                  FtStatus::Ok);
        ASSERT_EQ(written, bytes.size());
    }
};

TEST(SimFtdiChip, ClosingTheDriverLetsWhatWasWrittenReachTheDevice)
{
    const QByteArray filler(16, char(0xFF));
    {
        // Closed by its own driver: the close waits for the bytes' line time.
        ChipRig rig;
        UsbCable usb(rig.bus, rig.clock);
        ASSERT_TRUE(usb.open());
        ASSERT_TRUE(usb.writeText(filler));
        EXPECT_GT(usb.bytesPending(), 0);
        usb.close();
        ASSERT_TRUE(usb.open());  // opening resets the chip
        EXPECT_EQ(rig.cable.device().received, filler);
    }
    {
        // Closed and reopened at once, the chip's reset throws away what it still held.
        ChipRig rig;
        ASSERT_EQ(rig.bus.open(Serial), FtStatus::Ok);
        rig.write(filler);
        rig.bus.close();
        ASSERT_EQ(rig.bus.open(Serial), FtStatus::Ok);
        EXPECT_LT(rig.cable.device().received.size(), filler.size());
        EXPECT_GT(rig.chip.bytesLost(), 0);
    }
}

TEST(SimFtdiChip, WrittenBytesLeaveAtTheLineRate)
{
    ChipRig rig;
    ASSERT_EQ(rig.bus.open(Serial), FtStatus::Ok);
    // More than the transmit buffer holds: the write returns once the chip has taken
    // the last byte, that is once all but a buffer's worth have gone onto the line.
    const QByteArray bytes(SimFtdiChip::transmitBufferSize + 20, 'Z');
    const Nanos start = rig.clock.now();
    rig.write(bytes);
    const Nanos took = rig.clock.now() - start;
    EXPECT_GE(took, milliseconds(19));
    EXPECT_LE(took, milliseconds(23));
    EXPECT_LT(rig.cable.device().received.size(), bytes.size());
    rig.clock.advanceBy(SimDeviceLine::byteTime * (SimFtdiChip::transmitBufferSize + 1));
    EXPECT_EQ(rig.cable.device().received, bytes);
}

TEST(SimFtdiChip, RepliesComeInPacketsAfterTheLatencyTimer)
{
    struct Case {
        const char *name;
        int latency;  // as the driver sets it
        int minimumMs;  // of the wait from the request to the whole reply
        int maximumMs;
    };
    // A 19-byte reply takes 20 ms on the line; the last short packet comes when the
    // latency timer runs out after it.
    for (const Case &c : {Case{"1 ms", 1, 20, 22}, Case{"16 ms (the chip's own)", 16, 20, 37}}) {
        SCOPED_TRACE(c.name);
        ChipRig rig;
        ASSERT_EQ(rig.bus.open(Serial), FtStatus::Ok);
        ASSERT_EQ(rig.bus.setLatencyTimer(c.latency), FtStatus::Ok);
        const Nanos start = rig.clock.now();
        rig.write("V");
        QByteArray reply;
        int reads = 0;
        while (reply.size() < 19 && reads < 1000) {
            rig.read(reply);
            ++reads;
        }
        ASSERT_EQ(reply, rig.cable.device().identificationReply('V'));
        const Nanos took = rig.clock.now() - start;
        EXPECT_GE(took, milliseconds(c.minimumMs));
        EXPECT_LE(took, milliseconds(c.maximumMs));
    }
}

TEST(SimFtdiChip, AFullPacketGoesAtOnceAShortOneWhenTheTimerRunsOut)
{
    ChipRig rig(SimKind::TkvC2);
    ASSERT_EQ(rig.bus.open(Serial), FtStatus::Ok);
    const Nanos opened = rig.clock.now();
    rig.chip.latencyFloor = milliseconds(100);
    rig.write("RP");
    // By now a little more than a packet's worth of the 256-byte block has come.
    rig.clock.advanceBy(milliseconds(70));
    QByteArray got;
    EXPECT_EQ(rig.read(got), SimFtdiChip::packetData);
    EXPECT_LT(rig.clock.now() - opened, milliseconds(100));
    // The rest goes in a short packet when the latency timer runs out; the read waits for it.
    EXPECT_GT(rig.read(got), 0);
    EXPECT_EQ(rig.clock.now() - opened, milliseconds(100));
    EXPECT_EQ(got, rig.cable.device().memory().left(got.size()));
}

TEST(SimFtdiChip, APulledChipAnswersAsLibusbDoes)
{
    ChipRig rig;
    ASSERT_EQ(rig.bus.open(Serial), FtStatus::Ok);
    rig.write("V");
    rig.chip.unplug();
    quint8 buffer[8];
    int count = 0;
    EXPECT_EQ(rig.bus.read(buffer, 8, count), FtStatus::DeviceNotOpened);
    EXPECT_EQ(rig.bus.write(buffer, 1, count), FtStatus::DeviceNotOpened);
    EXPECT_EQ(rig.bus.setDtr(true), FtStatus::IoError);
    quint32 devices = 9;
    ASSERT_EQ(rig.bus.deviceCount(devices), FtStatus::Ok);
    EXPECT_EQ(devices, 0u);
    EXPECT_EQ(rig.bus.open(Serial), FtStatus::DeviceNotFound);
    // The "V" never reached the device.
    EXPECT_TRUE(rig.cable.device().received.isEmpty());

    rig.chip.plug();
    EXPECT_EQ(rig.bus.open(Serial), FtStatus::Ok);
}

TEST(SimFtdiChip, ARateTheDeviceDoesNotRunAtReachesNothing)
{
    ChipRig rig;
    ASSERT_EQ(rig.bus.open(Serial), FtStatus::Ok);
    ASSERT_EQ(rig.bus.setBaudRate(19200), FtStatus::Ok);
    rig.write("V");
    rig.clock.advanceBy(milliseconds(100));
    QByteArray got;
    rig.read(got);
    EXPECT_TRUE(got.isEmpty());
    EXPECT_TRUE(rig.cable.device().received.isEmpty());
}

}  // namespace

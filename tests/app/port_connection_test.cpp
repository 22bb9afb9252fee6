// The cable a port text names; the simulator is a simulated device on the USB-LNK
// cable's own driver.

#include "app/PortConnection.h"
#include "link/UsbCable.h"
#include "sim/SimDevice.h"
#include "sim/VirtualClock.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class PortConnectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = qgetenv("OSTRAKEL_HOME");
        qputenv("OSTRAKEL_HOME", home_.path().toUtf8());
    }
    void TearDown() override
    {
        if (saved_.isNull())
            qunsetenv("OSTRAKEL_HOME");
        else
            qputenv("OSTRAKEL_HOME", saved_);
    }

    QTemporaryDir home_;
    QByteArray saved_;
    VirtualClock clock_;
};

TEST_F(PortConnectionTest, TheSimulatorRunsTheUsbCableDriver)
{
    PortConnection connection(clock_);
    QString error;
    ASSERT_TRUE(connection.create(QStringLiteral("sim:TKV-C2"), &error));
    auto *usb = dynamic_cast<UsbCable *>(connection.link());
    ASSERT_NE(usb, nullptr);
    ASSERT_TRUE(usb->open());
    EXPECT_EQ(usb->statusText(), QStringLiteral("OK-Alarm"));
    ASSERT_TRUE(usb->writeByte('V'));
    clock_.advanceBy(std::chrono::milliseconds(40));
    EXPECT_EQ(usb->readAll(), connection.simDevice()->identificationReply('V'));
}

TEST_F(PortConnectionTest, TheSimulatedDeviceKeepsWhatWasWrittenBetweenRuns)
{
    const QByteArray block = QByteArray::fromHex("0102030405060708");
    {
        PortConnection connection(clock_);
        QString error;
        ASSERT_TRUE(connection.create(QStringLiteral("sim:Switch"), &error));
        ASSERT_TRUE(connection.link()->open());
        // "W", "P" and the eight bytes, each acknowledged by the switch board.
        ASSERT_TRUE(connection.link()->writeText("WP" + block));
        // Released right after: the bytes still on their way reach the device.
        connection.link()->close();
        ASSERT_TRUE(connection.keepSimMemory(&error)) << error.toStdString();
    }
    PortConnection again(clock_);
    QString error;
    ASSERT_TRUE(again.create(QStringLiteral("sim:Switch"), &error));
    EXPECT_EQ(again.simDevice()->memory(), block);
}

TEST_F(PortConnectionTest, AnUnknownSimulatedDeviceIsRefused)
{
    PortConnection connection(clock_);
    QString error;
    EXPECT_FALSE(connection.create(QStringLiteral("sim:Lift"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Lift")));
}

}  // namespace

// The command exchange as the window runs it, over the USB-LNK cable's own driver
// (UsbCable, FT232) on a simulated FTDI chip: the cable is released after every
// identification and reopened by the transfer that follows.

#include "support/ExchangeRig.h"

#include <gtest/gtest.h>

namespace {

const QString kTimeoutMessage = QStringLiteral("Communication error - Lift intercom is not connected");

struct FlowCase {
    const char *name;
    SimKind kind;
    CommunicatorModel model;  // selected before the identification
    const char *deviceType;
    bool lateDevice;  // slow to answer, behind a chip that keeps its 16 ms latency
};

class ExchangeOverUsb : public ::testing::TestWithParam<FlowCase> {};

// The block with every byte the write carries changed.
QByteArray changed(const QByteArray &block)
{
    QByteArray result = block;
    for (char &byte : result)
        byte = char(quint8(byte) ^ 0x5A);
    return result;
}

TEST_P(ExchangeOverUsb, IdentifyReadWriteReadAsTheWindowDoes)
{
    const FlowCase c = GetParam();
    ExchangeRig rig(c.kind);
    if (c.lateDevice) {
        rig.serviceCable->line().reactionTime = std::chrono::milliseconds(40);
        rig.chip().latencyFloor = SimFtdiChip::defaultLatency;
    }
    const QString type = QString::fromLatin1(c.deviceType);
    ModelFlags flags;
    flags.select(c.model);

    ASSERT_TRUE(rig.exchange.requestIdentification(flags));
    ASSERT_TRUE(rig.runToIdle());
    ASSERT_EQ(rig.client.identifications.size(), 1);
    // A module answers 19 bytes to the 13 a TKV-C's poll takes.
    EXPECT_EQ(rig.client.identifications.front(),
              rig.device().identificationReply(flags.identificationRequest()).left(flags.identificationLength()));
    EXPECT_FALSE(rig.link().isOpen());  // released after the identification

    rig.exchange.readParameters(type);
    ASSERT_TRUE(rig.runToIdle());
    ASSERT_EQ(rig.exchange.lastResult(), ExchangeResult::Completed);
    ASSERT_EQ(rig.client.blocks.size(), 1);
    const QByteArray original = rig.device().memory();
    EXPECT_EQ(rig.client.blocks.front(), original);

    const int written = rig.device().writeLength();
    rig.client.toWrite = changed(original);
    rig.exchange.writeParameters(type);
    ASSERT_TRUE(rig.runToIdle());
    ASSERT_EQ(rig.exchange.lastResult(), ExchangeResult::Completed);
    const QByteArray stored = changed(original).left(written) + original.mid(written);
    EXPECT_EQ(rig.device().memory(), stored);

    rig.exchange.readParameters(type);
    ASSERT_TRUE(rig.runToIdle());
    ASSERT_EQ(rig.client.blocks.size(), 2);
    EXPECT_EQ(rig.client.blocks.back(), stored);
    EXPECT_TRUE(rig.messages.messages.isEmpty()) << rig.messages.messages.join(u'|').toStdString();
    // The device heard the requests and the block, nothing else.
    const QByteArray request(1, char(flags.identificationRequest()));
    EXPECT_EQ(rig.device().received, request + "RP" + "WP" + changed(original).left(written) + "RP");
}

INSTANTIATE_TEST_SUITE_P(
    Devices, ExchangeOverUsb,
    ::testing::Values(FlowCase{"TkvC", SimKind::TkvC, CommunicatorModel::TkvC, "Alarm", false},
                      FlowCase{"TkvC2", SimKind::TkvC2, CommunicatorModel::TkvC2, "Alarm", false},
                      FlowCase{"TkvC3", SimKind::TkvC3, CommunicatorModel::TkvC3, "Alarm", false},
                      FlowCase{"Option", SimKind::Option, CommunicatorModel::TkvC, "Option", false},
                      FlowCase{"Switch", SimKind::Switch, CommunicatorModel::TkvC, "Switch", false},
                      FlowCase{"TkvC2Late", SimKind::TkvC2, CommunicatorModel::TkvC2, "Alarm", true},
                      FlowCase{"TkvC3Late", SimKind::TkvC3, CommunicatorModel::TkvC3, "Alarm", true},
                      FlowCase{"SwitchLate", SimKind::Switch, CommunicatorModel::TkvC, "Switch", true}),
    [](const auto &info) { return std::string(info.param.name); });

// A cable whose read, once armed, keeps the event loop running for seconds before it
// answers: the exchange's tick runs meanwhile and ends the exchange by its time-out.
class StallingLink final : public LinkPort {
public:
    StallingLink(LinkPort &inner, Clock &clock) : inner_(inner), clock_(clock) {}

    Millis stallOnNextRead{0};

    LinkKind kind() const override { return inner_.kind(); }
    bool isPolled() const override { return inner_.isPolled(); }
    bool open() override { return inner_.open(); }
    bool isOpen() const override { return inner_.isOpen(); }
    int bytesWaiting() override { return inner_.bytesWaiting(); }
    QByteArray readAll() override
    {
        const Millis stall = std::exchange(stallOnNextRead, Millis(0));
        if (stall.count() > 0)
            clock_.wait(stall);
        return inner_.readAll();
    }
    std::optional<quint8> readByte() override { return inner_.readByte(); }
    bool writeByte(quint8 byte) override { return inner_.writeByte(byte); }
    bool writeText(const QByteArray &text) override { return inner_.writeText(text); }
    int bytesPending() override { return inner_.bytesPending(); }
    bool drain() override { return inner_.drain(); }
    void close() override { inner_.close(); }

private:
    LinkPort &inner_;
    Clock &clock_;
};

TEST(ExchangeEnded, NothingMoreGoesOutOnceTheExchangeHasTimedOut)
{
    for (const bool writing : {false, true}) {
        SCOPED_TRACE(writing ? "write" : "read");
        ExchangeRig rig(SimKind::TkvC2);
        StallingLink stalling(rig.link(), rig.clock);
        rig.exchange.setLink(stalling);
        rig.client.toWrite = rig.device().memory();
        // The read that begins the transfer outlasts the exchange's time-out.
        stalling.stallOnNextRead = std::chrono::duration_cast<Millis>(CommandExchange::usbTimeout) + Millis(500);
        if (writing)
            rig.exchange.writeParameters(QStringLiteral("Alarm"));
        else
            rig.exchange.readParameters(QStringLiteral("Alarm"));
        ASSERT_TRUE(rig.runToIdle());
        EXPECT_EQ(rig.messages.messages, QStringList{kTimeoutMessage});
        rig.clock.advanceBy(std::chrono::seconds(5));
        // No "R", "P" or "W", "P" after the end: the device is not left waiting for a block.
        EXPECT_TRUE(rig.device().received.isEmpty()) << rig.device().received.toStdString();
    }
}

}  // namespace

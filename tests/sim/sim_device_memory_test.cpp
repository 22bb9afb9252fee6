// A simulated device reports what its memory holds, and forgets a request it was
// left hanging in.

#include "sim/SimDevice.h"

#include <gtest/gtest.h>

namespace {

using std::chrono::milliseconds;

// Sends bytes one after another, 2 ms apart from the given time; returns all answers.
QByteArray send(SimDevice &device, const QByteArray &bytes, Nanos &at)
{
    QByteArray answers;
    for (const char byte : bytes) {
        at += milliseconds(2);
        answers += device.receive(quint8(byte), at);
    }
    return answers;
}

// Writes the whole block as the exchange does: "W", "P", then byte after byte.
QByteArray writeBlock(SimDevice &device, const QByteArray &block, Nanos &at)
{
    return send(device, "WP" + block.left(device.writeLength()), at);
}

struct IdentityCase {
    const char *name;
    SimKind kind;
    char request;
    QByteArray expectedAfter;  // the identification once the bytes below are written
};

class SimDeviceIdentity : public ::testing::TestWithParam<IdentityCase> {};

TEST_P(SimDeviceIdentity, AWriteOfItsOwnBytesShowsInTheNextIdentification)
{
    const IdentityCase c = GetParam();
    SimDevice device(c.kind);
    QByteArray block = device.memory();
    block[11] = char(5);     // service-call timer: 5 hours
    block[12] = char(2);     // and 2 days
    block[13] = char(0x01);  // 300 resets
    block[14] = char(0x2C);
    block[77] = char(64);    // firmware 6.4
    block[78] = char(0xA5);  // serial number 42405
    block[79] = char(0xA5);
    Nanos at{0};
    writeBlock(device, block, at);
    EXPECT_EQ(device.identificationReply(quint8(c.request)), c.expectedAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Models, SimDeviceIdentity,
    ::testing::Values(
        // TKV-C: version, resets, voltages, serial.
        IdentityCase{"TkvC", SimKind::TkvC, 'V',
                     QByteArray::fromHex("5640" "492c" "4a01" "597b" "4d84" "43a5a5")},
        // TKV-C2: version, resets, service-call timer, serial, voltages, inputs.
        IdentityCase{"TkvC2", SimKind::TkvC2, 'V',
                     QByteArray::fromHex("5640" "492c" "4a01" "4805" "4402" "43a5a5" "597d" "4d88" "509c")},
        // TKV-C3: resets and timer from the memory; version and serial number are its own.
        IdentityCase{"TkvC3", SimKind::TkvC3, 'v',
                     QByteArray::fromHex("760312" "492c" "4a01" "4805" "4402" "43" "02d24996" "0305" "ff03" "4f"
                                         "00" "12" "0104" "0201" "0c" "59f0" "4df0" "509c")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SimDeviceTimeout, AWriteLeftHangingIsDroppedAfterASecond)
{
    struct Case {
        const char *name;
        Nanos silence;
        bool identified;  // the "V" after the silence is a request again
    };
    for (const Case &c : {Case{"a moment", milliseconds(900), false}, Case{"over a second", milliseconds(1100), true}}) {
        SCOPED_TRACE(c.name);
        SimDevice device(SimKind::TkvC2);
        const QByteArray before = device.memory();
        Nanos at{0};
        send(device, "WP", at);
        at += c.silence;
        const QByteArray answer = device.receive('V', at);
        EXPECT_EQ(answer.size() == 19, c.identified);
        // Taken as block byte 1, acknowledged with "D".
        EXPECT_EQ(answer == "D", !c.identified);
        EXPECT_EQ(device.memory() == before, c.identified);
    }
}

TEST(SimTalkerVoice, AMessageBeyondTheMemoryIsRefused)
{
    SimTalkerVoice voice;
    voice.start();
    ASSERT_EQ(voice.receive('3'), "A");
    const QByteArray block(SimTalkerVoice::blockSize, char(0x40));
    const int fitting = SimTalkerVoice::capacity / SimTalkerVoice::blockSize;
    for (int i = 0; i < fitting; ++i) {
        QByteArray answer;
        for (const char byte : block)
            answer += voice.receive(quint8(byte));
        ASSERT_EQ(answer, "O") << "block " << i;
    }
    QByteArray answer;
    for (const char byte : block)
        answer += voice.receive(quint8(byte));
    EXPECT_EQ(answer, "E");
    EXPECT_FALSE(voice.isReceiving());
    EXPECT_EQ(voice.messages.value('3').size(), SimTalkerVoice::capacity);
}

}  // namespace

// ostrakel-sim on a pseudo-terminal, talked to byte by byte: what a device says
// without being asked reaches the PC too, in real time.
#include "support/PtyDevice.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

// The PC's end of the pseudo-terminal, raw.
class RawPort {
public:
    explicit RawPort(const QString &path)
    {
        fd_ = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        termios raw{};
        if (fd_ >= 0 && ::tcgetattr(fd_, &raw) == 0) {
            ::cfmakeraw(&raw);
            ::tcsetattr(fd_, TCSANOW, &raw);
        }
    }
    ~RawPort()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    RawPort(const RawPort &) = delete;
    RawPort &operator=(const RawPort &) = delete;

    bool isOpen() const { return fd_ >= 0; }
    bool write(const QByteArray &bytes) { return ::write(fd_, bytes.constData(), size_t(bytes.size())) == bytes.size(); }
    // What came until count bytes or the time was up.
    QByteArray read(int count, int timeoutMs)
    {
        QByteArray received;
        QElapsedTimer elapsed;
        elapsed.start();
        while (received.size() < count && elapsed.elapsed() < timeoutMs) {
            pollfd pfd{fd_, POLLIN, 0};
            if (::poll(&pfd, 1, int(timeoutMs - elapsed.elapsed())) <= 0)
                break;
            char chunk[256];
            const ssize_t n = ::read(fd_, chunk, sizeof chunk);
            if (n > 0)
                received.append(chunk, n);
        }
        return received;
    }

private:
    int fd_ = -1;
};

struct UnpromptedCase {
    const char *name;
    const char *kind;
    bool atOnce;
    QByteArray header;  // what starts a voice message
};

void PrintTo(const UnpromptedCase &c, std::ostream *out)
{
    *out << c.name;
}

class SimOverPty : public ::testing::TestWithParam<UnpromptedCase> {};

// A voice memory that has said "A" asks for the first block itself when no sample
// comes; the server passes that on without a byte from the PC.
TEST_P(SimOverPty, AVoiceMemoryAsksForItsFirstBlockUnprompted)
{
    const UnpromptedCase &c = GetParam();
    PtyDevice device(QString::fromLatin1(c.kind), c.atOnce ? QStringList{QStringLiteral("--at-once")} : QStringList{});
    RawPort port(device.path());
    ASSERT_TRUE(port.isOpen()) << device.path().toStdString();
    ASSERT_TRUE(port.write(c.header));
    EXPECT_EQ(port.read(1, 2000).toStdString(), "A");
    QElapsedTimer asked;
    asked.start();
    EXPECT_EQ(port.read(1, 2000).toStdString(), "O");
    // Not at once: it waits for samples first (20 ms).
    EXPECT_GE(asked.elapsed(), 10);
    // Asked once only.
    EXPECT_TRUE(port.read(1, 300).isEmpty());
}

// The server may look at the line only long after the PC's block came (a busy machine):
// a block waiting when it looks came before the device's own request fell due, so the
// device answers the block alone, not its request and the block.
TEST_P(SimOverPty, ABlockThatCameWhileTheServerWasKeptAwayIsAnsweredAlone)
{
    const UnpromptedCase &c = GetParam();
    PtyDevice device(QString::fromLatin1(c.kind), c.atOnce ? QStringList{QStringLiteral("--at-once")} : QStringList{});
    RawPort port(device.path());
    ASSERT_TRUE(port.isOpen()) << device.path().toStdString();
    ASSERT_TRUE(port.write(c.header));
    ASSERT_EQ(port.read(1, 2000).toStdString(), "A");
    const auto pid = pid_t(device.processId());
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    const bool written = port.write(QByteArray(16, '\x20'));
    ::usleep(60'000);  // well past the 20 ms after which the device asks by itself
    ASSERT_EQ(::kill(pid, SIGCONT), 0);
    ASSERT_TRUE(written);
    EXPECT_EQ(port.read(2, 500).toStdString(), "O");
}

INSTANTIATE_TEST_SUITE_P(
    VoiceMemories, SimOverPty,
    ::testing::Values(UnpromptedCase{"Module", "Talker", false, "M3"},
                      UnpromptedCase{"ModuleAtOnce", "Talker", true, "M3"},
                      UnpromptedCase{"TkvC3", "TKV-C3", false, QByteArray("Wm\x02\x40\x00", 5)},
                      UnpromptedCase{"TkvC3AtOnce", "TKV-C3", true, QByteArray("Wm\x02\x40\x00", 5)}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace

// ostrakel-sim: serves one simulated device, or a simulated BlackBox with a simulated
// communicator on its line, on a pseudo-terminal, so that the real serial code path
// can be exercised end to end without hardware.
#include "sim/SimBlackBox.h"
#include "sim/SimDevice.h"
#include "sim/SimRemoteCommunicator.h"

#include <QByteArray>
#include <algorithm>
#include <chrono>
#include <optional>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <time.h>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void requestStop(int)
{
    stopRequested = 1;
}

int usage()
{
    std::fprintf(stderr,
                 "usage: ostrakel-sim --pty KIND [--at-once] [--report] [--silent] [--error-at N] [--vanish-after N]\n"
                 "  --at-once: answers go out at once, with no line time (a device on a fast\n"
                 "             link, or a PC busy between sending and reading)\n"
                 "  --report: on SIGTERM or SIGINT, takes what is still on its way from the PC,\n"
                 "            then prints what the device holds (parameter memory, voice messages,\n"
                 "            firmware) and ends\n"
                 "  --vanish-after N: the device goes away (the process ends) after sending N bytes\n"
                 "KIND: TKV-C, TKV-C2, TKV-C3, Option, Switch, Talker, TalkerOld,\n"
                 "      or BlackBox:MODEL (a BlackBox with a communicator of MODEL, TKV-C, TKV-C2 or\n"
                 "      TKV-C3, on its line; the faults do not apply to it)\n");
    return 2;
}

// One byte on a 9600-baud wire takes 10 bit times.
void waitOneByteTime()
{
    const timespec byteTime{0, 1'041'667};
    nanosleep(&byteTime, nullptr);
}

using Steady = std::chrono::steady_clock;

// Real time for the BlackBox, which times its line by looking at the clock.
class SteadyClock final : public Clock {
public:
    Nanos now() const override { return Steady::now() - start_; }
    void wait(Millis duration) override { std::this_thread::sleep_for(duration); }
    void sleep(Nanos duration) override { std::this_thread::sleep_for(duration); }
    // The box starts no timers of its own.
    std::unique_ptr<TickTimer> createTimer(Millis, std::function<void()>) override { return nullptr; }

private:
    Steady::time_point start_ = Steady::now();
};

// Bytes from the PC, or nothing when none came within the time.
QByteArray receive(int master, int timeoutMs)
{
    pollfd pfd{master, POLLIN, 0};
    if (poll(&pfd, 1, timeoutMs) <= 0 || !(pfd.revents & POLLIN))
        return {};
    char buffer[256];
    const ssize_t n = read(master, buffer, sizeof buffer);
    return n > 0 ? QByteArray(buffer, int(n)) : QByteArray();
}

// The hex of each 256-byte page of an area that holds anything but erased bytes.
void printPages(const char *name, const QByteArray &area, int from = 0)
{
    constexpr int page = 256;
    for (int at = from; at < area.size(); at += page) {
        const QByteArray bytes = area.mid(at, page);
        if (bytes != QByteArray(bytes.size(), char(0xFF)))
            std::printf("%s 0x%06X: %s\n", name, unsigned(at), bytes.toHex().toUpper().constData());
    }
}

// What the device holds, for a test to judge a transfer by: one "key: value" line
// each, areas and messages in hex.
void printReport(const SimDevice &device)
{
    std::printf("received: %lld\n", static_cast<long long>(device.received.size()));
    std::printf("memory: %s\n", device.memory().toHex().toUpper().constData());
    std::printf("receiving voice: %s\n", device.isReceivingVoice() ? "yes" : "no");
    std::printf("loading firmware: %s\n", device.isLoadingFirmware() ? "yes" : "no");
    switch (device.kind()) {
    case SimKind::TkvC3:
        for (int i = 0; i < SimC3Voice::messageCount; ++i)
            if (!device.c3Voice.messages[size_t(i)].isEmpty())
                std::printf("voice %d: %s\n", i, device.c3Voice.messages[size_t(i)].toHex().toUpper().constData());
        break;
    case SimKind::Talker:
        for (auto it = device.talkerVoice.messages.cbegin(); it != device.talkerVoice.messages.cend(); ++it)
            std::printf("voice %c: %s\n", it.key(), it.value().toHex().toUpper().constData());
        break;
    case SimKind::TalkerOld:
        for (auto it = device.oldTalkerVoice.messages.cbegin(); it != device.oldTalkerVoice.messages.cend(); ++it)
            std::printf("voice %c: %s\n", it.key(), it.value().toHex().toUpper().constData());
        break;
    default:
        break;
    }
    if (const SimBootloader *loader = device.bootloader()) {
        std::printf("bootloader: %s\n", loader->isRunning() ? "running" : "reset");
        std::printf("erases: %d\nwrites: %d\nconfiguration writes: %d\nchecksum requests: %d\nresets: %d\n",
                    loader->erases, loader->writes, loader->configurationWrites, loader->checksumRequests,
                    loader->resets);
        // Above the bootloader's own 4 KiB.
        printPages("program", loader->programMemory, int(SimBootloader::bootloaderSize));
        printPages("user id", loader->userId);
        printPages("device information", loader->deviceInformation);
        std::printf("configuration: %s\n", loader->configuration.toHex().toUpper().constData());
    }
    if (const SimLegacyLoader *loader = device.legacyLoader()) {
        std::printf("legacy loader: %s\n", loader->isFinished() ? "finished" : "loading");
        std::printf("packets: %lld\n", static_cast<long long>(loader->packets.size()));
        printPages("flash", loader->flash);
    }
    std::fflush(stdout);
}

// The device on the master side: each byte from the PC gets the device's answer, and
// what the device says unprompted (a voice memory asking for its first block, an answer
// held back) goes out when nothing has come for its delay. Answers take their line time
// unless atOnce.
class DeviceServer {
public:
    DeviceServer(int master, SimKind kind, long vanishAfter, bool atOnce)
        : master_(master), device_(kind), vanishAfter_(vanishAfter), atOnce_(atOnce)
    {
    }

    SimDevice &device() { return device_; }

    void run()
    {
        while (!stopRequested) {
            // Bytes waiting when the unprompted answer falls due came in time: this
            // process may have been kept from looking until later, the device would not.
            const QByteArray received = receive(master_, pollTimeoutMs());
            if (!received.isEmpty())
                take(received);
            else
                hearIfDue();
        }
    }

    // On the way out: what the PC sent before it let go of the port reaches the device,
    // whose answers no one reads any more.
    void takeWhatIsLeft()
    {
        for (QByteArray left = receive(master_, 0); !left.isEmpty(); left = receive(master_, 0))
            for (const char byte : left)
                (void)device_.receive(quint8(byte));
    }

private:
    // Until the device's unprompted answer is due, at most 200 ms.
    int pollTimeoutMs() const
    {
        constexpr int longest = 200;
        const std::optional<Nanos> delay = device_.unpromptedReplyDelay();
        if (!delay)
            return longest;
        const auto left = std::chrono::ceil<Millis>(lastByteAt_ + *delay - Steady::now()).count();
        return int(std::clamp<long long>(left, 0, longest));
    }

    void take(const QByteArray &bytes)
    {
        for (const char byte : bytes) {
            lastByteAt_ = Steady::now();
            // With its arrival time, so that a request left hanging is forgotten.
            send(device_.receive(quint8(byte), Nanos(lastByteAt_ - started_)));
        }
    }

    void hearIfDue()
    {
        const std::optional<Nanos> delay = device_.unpromptedReplyDelay();
        if (delay && lastByteAt_ + *delay <= Steady::now())
            send(device_.takeUnpromptedReply());
    }

    void send(const QByteArray &reply)
    {
        for (const char byte : reply) {
            if (vanishAfter_ == 0)
                stopRequested = 1;
            if (stopRequested)
                return;
            if (!atOnce_)
                waitOneByteTime();
            if (write(master_, &byte, 1) != 1)
                return;
            --vanishAfter_;
        }
    }

    int master_;
    Steady::time_point started_ = Steady::now();
    SimDevice device_;
    long vanishAfter_;
    bool atOnce_;
    Steady::time_point lastByteAt_ = Steady::now();
};

void serveBlackBox(int master, SimKind model, bool atOnce)
{
    SteadyClock clock;
    SimRemoteCommunicator communicator(model);
    SimBlackBox box(clock, communicator);
    box.answersAtOnce = atOnce;
    while (!stopRequested) {
        for (const char received : receive(master, 2))
            box.receive(quint8(received));
        const QByteArray arrived = box.takeArrived(256);
        if (!arrived.isEmpty() && write(master, arrived.constData(), size_t(arrived.size())) != arrived.size())
            break;
    }
}

} // namespace

int main(int argc, char **argv)
{
    std::optional<SimKind> kind;
    bool blackBox = false;
    SimFaults faults;
    long vanishAfter = -1;
    bool atOnce = false;
    bool report = false;
    const QByteArray boxPrefix = "blackbox:";
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg = argv[i];
        if (arg == "--pty" && i + 1 < argc) {
            QByteArray name = argv[++i];
            blackBox = name.toLower().startsWith(boxPrefix);
            if (blackBox)
                name = name.mid(boxPrefix.size());
            kind = simKindFromName(QString::fromLocal8Bit(name));
        } else if (arg == "--at-once")
            atOnce = true;
        else if (arg == "--report")
            report = true;
        else if (arg == "--silent")
            faults.silent = true;
        else if (arg == "--error-at" && i + 1 < argc)
            faults.errorAtByte = std::atoi(argv[++i]);
        else if (arg == "--vanish-after" && i + 1 < argc)
            vanishAfter = std::atol(argv[++i]);
        else
            return usage();
    }
    const bool remoteModel = kind == SimKind::TkvC || kind == SimKind::TkvC2 || kind == SimKind::TkvC3;
    if (!kind || (blackBox && !remoteModel))
        return usage();

    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        std::fprintf(stderr, "ostrakel-sim: cannot create a pseudo-terminal: %s\n", std::strerror(errno));
        return 1;
    }
    const char *slavePath = ptsname(master);
    // Holding the slave open ourselves keeps the master from hanging up whenever
    // the program closes and reopens the port.
    const int slaveKeeper = open(slavePath, O_RDWR | O_NOCTTY);
    termios raw{};
    if (slaveKeeper < 0 || tcgetattr(slaveKeeper, &raw) != 0) {
        std::fprintf(stderr, "ostrakel-sim: cannot open %s: %s\n", slavePath, std::strerror(errno));
        return 1;
    }
    cfmakeraw(&raw);
    tcsetattr(slaveKeeper, TCSANOW, &raw);

    std::signal(SIGTERM, requestStop);
    std::signal(SIGINT, requestStop);
    std::printf("%s\n", slavePath);
    std::fflush(stdout);

    if (blackBox) {
        serveBlackBox(master, *kind, atOnce);
    } else {
        DeviceServer server(master, *kind, vanishAfter, atOnce);
        server.device().faults = faults;
        server.run();
        if (report) {
            server.takeWhatIsLeft();
            printReport(server.device());
        }
    }
    close(slaveKeeper);
    close(master);
    return 0;
}

/*
 * Tests run ComPort against a pseudo-terminal and check its behaviour through its public calls.
 * Received bytes are announced through dataReceived with the total waiting and kept until read.
 * Writes queue in an output buffer of settable size and are refused whole when they don't fit.
 * Opening checks the number or explicit path, and closing or destroying the port still delivers
 * queued bytes. drain waits for the queue within a time bound, and a closed peer ends the port
 * with one portLost. ComLink is checked to turn the port's thrown ComPortError into a false or
 * empty result and keep the text as lastError.
 */
#include "link/ComLink.h"
#include "link/ComPort.h"
#include "link/PseudoTerminal.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Returns the 256 byte values 0 to 255 in order, so NUL and 0xFF go through the port too; the cast
// to char keeps the bit pattern for 128 to 255.
QByteArray allByteValues()
{
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(static_cast<char>(i));
    return bytes;
}

// Catches the ComPortError thrown by open and returns its text, or an empty string when open
// succeeds, so a table row can compare the message with EXPECT_EQ.
QString openError(ComPort &port)
{
    try {
        port.open();
    } catch (const ComPortError &error) {
        return error.text();
    }
    return QString();
}

// A port on a fresh pseudo-terminal, opened.
struct OpenPort {
    // The slave path given with the number is used instead of a numbered device, as the
    // renumbering test shows; a failed open throws and so fails the test that builds the fixture.
    OpenPort()
    {
        port.setComNumber(1, pty.slavePath());
        port.open();
    }
    // Declared before port: members are built in order and destroyed in reverse, so the terminal
    // outlives the port that has it open.
    PseudoTerminal pty;
    ComPort port;
};

TEST(ComPortData, ArrivalsAreByteExactAnnouncedAndKeptUntilRead)
{
    OpenPort open;
    ASSERT_TRUE(open.pty.isValid());
    // The spy records each dataReceived call with its int argument, read back as
    // announced.last().at(0).
    QSignalSpy announced(&open.port, &ComPort::dataReceived);
    const QByteArray sent = allByteValues();

    ASSERT_TRUE(open.pty.write(sent));
    // The count announced is the total waiting, not the latest chunk, so only a last announcement
    // of 256 proves that every byte arrived, however the terminal split them.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !announced.isEmpty() && announced.last().at(0).toInt() == sent.size(); }, 5000));

    // Nothing is taken away by the announcement or by later events.
    QCoreApplication::processEvents();
    EXPECT_EQ(open.port.bytesWaiting(), sent.size());
    // readAll takes everything, so the count drops to zero and a second readAll returns an empty
    // array.
    EXPECT_EQ(open.port.readAll(), sent);
    EXPECT_EQ(open.port.bytesWaiting(), 0);
    EXPECT_TRUE(open.port.readAll().isEmpty());
}

TEST(ComPortData, ArrivalsDuringAWaitingHandlerAreAnnounced)
{
    OpenPort open;
    ASSERT_TRUE(open.pty.isValid());
    QList<int> counts;
    // The first announcement waits in a nested event loop while more bytes arrive,
    // as the exchange does when it lets pending events run.
    QObject::connect(&open.port, &ComPort::dataReceived, [&](int count) {
        counts.append(count);
        if (counts.size() == 1) {
            open.pty.write("5678");
            // qWait runs a nested event loop for 100 ms while the second four bytes arrive; the
            // port must still announce them, and since nothing was read the last count is 4 + 4 =
            // 8.
            QTest::qWait(100);
        }
    });
    ASSERT_TRUE(open.pty.write("1234"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !counts.isEmpty() && counts.last() == 8; }, 5000))
        << "announcements: " << counts.size();
    EXPECT_EQ(open.port.readAll(), QByteArray("12345678"));
}

TEST(ComPortData, WaitingBytesAreAnnouncedAgain)
{
    OpenPort open;
    ASSERT_TRUE(open.pty.isValid());
    QSignalSpy announced(&open.port, &ComPort::dataReceived);
    ASSERT_TRUE(open.pty.write("A"));
    // Left unread, the byte is announced again while it waits.
    EXPECT_TRUE(QTest::qWaitFor([&] { return announced.size() >= 2; }, 5000));
    // The single byte stays unread, so every repeated announcement carries a count of 1.
    for (const auto &signal : announced)
        EXPECT_EQ(signal.at(0).toInt(), 1);
}

TEST(ComPortData, ReadCharTakesOneByteAndFailsWhenNoneWaits)
{
    OpenPort open;
    ASSERT_TRUE(open.pty.write("AB"));
    // readChar does not wait for data, so the test first waits until both bytes are buffered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return open.port.bytesWaiting() == 2; }, 5000));

    EXPECT_EQ(open.port.readChar(), 'A');
    EXPECT_EQ(open.port.readChar(), 'B');
    // With both bytes taken, the third readChar must throw; text() and what() carry the same
    // message, trailing space included.
    try {
        open.port.readChar();
        FAIL() << "no byte waits";
    } catch (const ComPortError &error) {
        EXPECT_EQ(error.text(), "ComPort - Read data error ");
        EXPECT_STREQ(error.what(), "ComPort - Read data error ");
    }
}

TEST(ComPortData, WrittenBytesReachTheDeviceExactly)
{
    OpenPort open;
    const QByteArray sent = allByteValues();
    open.port.writeText(sent);
    // Nothing has run the event loop yet, so all 256 bytes are still counted as pending right
    // after the write.
    EXPECT_EQ(open.port.bytesPending(), sent.size());
    EXPECT_EQ(open.pty.read(sent.size()), sent);
    // The pending count reaches zero only once events let the port record the bytes as sent.
    EXPECT_TRUE(QTest::qWaitFor([&] { return open.port.bytesPending() == 0; }, 5000));
}

TEST(ComPortData, ClosedPortHasNothingToReadAndTakesNothing)
{
    // A port that was never opened answers reads with empty or zero values but throws on readChar
    // and writeText.
    ComPort port;
    EXPECT_FALSE(port.isActive());
    EXPECT_TRUE(port.readAll().isEmpty());
    EXPECT_EQ(port.bytesWaiting(), 0);
    EXPECT_EQ(port.bytesPending(), 0);
    EXPECT_THROW(port.readChar(), ComPortError);
    EXPECT_THROW(port.writeText("V"), ComPortError);
}

// One overflow row: buffer capacity, bytes queued first, size of the write that must be refused,
// and the exact error text expected.
struct WriteOverflowCase {
    int outBufSize;
    int alreadyPending;
    int requested;
    const char *error;
};

class ComPortWriteOverflow : public testing::TestWithParam<WriteOverflowCase> {};

// The buffer is filled without returning to the event loop, so nothing drains it
// between the writes.
TEST_P(ComPortWriteOverflow, IsRefusedWholeWithTheSizes)
{
    const WriteOverflowCase &row = GetParam();
    OpenPort open;
    open.port.setOutBufSize(row.outBufSize);
    const QByteArray first(row.alreadyPending, 'a');
    // A zero-length first write is skipped, so the row with nothing pending queues nothing before
    // the refused write.
    if (!first.isEmpty())
        open.port.writeText(first);

    try {
        // The error names the requested size and the room left, capacity minus pending: 2048 -
        // 2000 = 48 free against 49 requested.
        open.port.writeText(QByteArray(row.requested, 'b'));
        FAIL() << "the write must be refused";
    } catch (const ComPortError &error) {
        EXPECT_EQ(error.text(), QString::fromLatin1(row.error));
    }
    // Pending is unchanged, so not even the part of the refused write that would have fitted was
    // queued.
    EXPECT_EQ(open.port.bytesPending(), row.alreadyPending);

    // The device gets the first write and the marker, none of the refused bytes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return open.port.bytesPending() == 0; }, 5000));
    // The marker goes out after the queue empties; reading first.size() + 1 bytes must give first
    // + "!", so any refused 'b' byte would show before the marker.
    open.port.writeText("!");
    EXPECT_EQ(open.pty.read(first.size() + 1), first + "!");
}

// Rows cover a write too big for an empty buffer, one byte over the room left, one byte into a
// full buffer, and a small 16-byte buffer.
INSTANTIATE_TEST_SUITE_P(
    ComPort, ComPortWriteOverflow,
    testing::Values(
        WriteOverflowCase{2048, 0, 2049, "ComPort - Write data error [requested: 2049, free: 2048] "},
        WriteOverflowCase{2048, 2000, 49, "ComPort - Write data error [requested: 49, free: 48] "},
        WriteOverflowCase{2048, 2048, 1, "ComPort - Write data error [requested: 1, free: 0] "},
        WriteOverflowCase{16, 0, 17, "ComPort - Write data error [requested: 17, free: 16] "}));

TEST(ComPortOpen, ErrorsNameTheComponentAndThePort)
{
    // emptyDevices gives numbers no device to resolve to; files holds a regular file that exists
    // but is not a terminal.
    QTemporaryDir emptyDevices;
    QTemporaryDir files;
    const QString notATerminal = files.filePath(QStringLiteral("plain"));
    QFile plain(notATerminal);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();

    struct Row {
        int number;
        QString path;
        QString name;
        QString error;
    };
    // Numbers 0 and -1 are invalid, 2 finds nothing in the empty folder, a missing explicit path
    // reports as an invalid number, an existing non-terminal fails only at open, and a set object
    // name replaces "ComPort" as the prefix.
    const Row rows[] = {
        {0, QString(), QString(), "ComPort - Invalid port number (COM0) "},
        {-1, QString(), QString(), "ComPort - Invalid port number (COM-1) "},
        {2, QString(), QString(), "ComPort - Invalid port number (COM2) "},
        {3, files.filePath(QStringLiteral("missing")), QString(), "ComPort - Invalid port number (COM3) "},
        {4, notATerminal, QString(), "ComPort - Can't open device COM4 "},
        {5, QString(), QStringLiteral("AfComPort1"), "AfComPort1 - Invalid port number (COM5) "},
    };
    for (const Row &row : rows) {
        ComPort port;
        port.setDeviceFolder(emptyDevices.path());
        port.setObjectName(row.name);
        port.setComNumber(row.number, row.path);
        EXPECT_EQ(openError(port), row.error) << row.number;
        EXPECT_FALSE(port.isActive());
    }
}

TEST(ComPortOpen, PortHeldElsewhereCannotBeOpened)
{
    OpenPort holder;
    ComPort second;
    // The same slave path, already held by the first port, gives "Can't open device" and leaves
    // the holder active.
    second.setComNumber(7, holder.pty.slavePath());
    EXPECT_EQ(openError(second), "ComPort - Can't open device COM7 ");
    EXPECT_TRUE(holder.port.isActive());
}

TEST(ComPortOpen, PseudoTerminalWithoutModemLinesOpensWithAWarning)
{
    PseudoTerminal pty;
    ComPort port;
    QSignalSpy warnings(&port, &ComPort::warning);
    port.setComNumber(1, pty.slavePath());
    // The pseudo-terminal has no modem lines, so opening emits one warning; afterwards DTR reads
    // false and RTS true.
    port.open();
    EXPECT_TRUE(port.isActive());
    EXPECT_EQ(warnings.size(), 1);
    EXPECT_FALSE(port.dtr());
    EXPECT_TRUE(port.rts());

    // Setting DTR warns a second time yet reads back true and keeps the port active.
    port.setDtr(true);
    EXPECT_TRUE(port.dtr());
    EXPECT_EQ(warnings.size(), 2);
    EXPECT_TRUE(port.isActive());
}

TEST(ComPortOpen, OpenIsIdempotentAndCloseEndsReading)
{
    OpenPort open;
    // A second open on an open port keeps it active; after close, readAll returns nothing.
    open.port.open();
    EXPECT_TRUE(open.port.isActive());
    open.port.close();
    EXPECT_FALSE(open.port.isActive());
    EXPECT_TRUE(open.port.readAll().isEmpty());
}

// COM 1 and COM 2 are two pseudo-terminals placed in a device folder of their own.
struct TwoNumberedPorts {
    TwoNumberedPorts()
    {
        // Links ttyUSB0 and ttyUSB1 in the temporary folder, so COM 1 and COM 2 resolve to the two
        // terminals, as the resolvedPath check on COM 2 shows.
        QFile::link(first.slavePath(), devices.filePath(QStringLiteral("ttyUSB0")));
        QFile::link(second.slavePath(), devices.filePath(QStringLiteral("ttyUSB1")));
        port.setDeviceFolder(devices.path());
    }
    PseudoTerminal first;
    PseudoTerminal second;
    QTemporaryDir devices;
    ComPort port;
};

struct CloseCase {
    const char *name;
    int bytes;
    // With destroy set, the port is never closed and its destructor must deliver the bytes.
    bool destroy;  // the port object goes away instead of being closed
};

// GoogleTest calls this to print a parameter, so failures show the case name.
void PrintTo(const CloseCase &c, std::ostream *out)
{
    *out << c.name;
}

class ComPortCloseDelivers : public testing::TestWithParam<CloseCase> {};

// A program that writes its last bytes and ends at once (the command line after an
// upload) closes the port with them still in the buffer: they must reach the device
// all the same. Nothing runs the event loop between the write and the close.
TEST_P(ComPortCloseDelivers, EveryByteWrittenJustBefore)
{
    const CloseCase &c = GetParam();
    PseudoTerminal pty;
    ASSERT_TRUE(pty.isValid());
    QByteArray sent;
    for (int i = 0; i < c.bytes; ++i)
        sent.append(char((i * 7 + 1) & 0xFF));
    {
        // The port lives only in this block, so its close or destruction happens before the
        // terminal is read.
        ComPort port;
        port.setComNumber(1, pty.slavePath());
        port.open();
        port.writeText(sent);
        // Confirms that every byte is still pending when the port is closed, so the close itself
        // has to send them.
        ASSERT_EQ(port.bytesPending(), sent.size());
        if (!c.destroy) {
            port.close();
            EXPECT_FALSE(port.isActive());
        }
    }
    // Hex strings make a failure print the bytes readably.
    EXPECT_EQ(pty.read(int(sent.size())).toHex().toStdString(), sent.toHex().toStdString());
}

// FullBufferClosed leaves the whole default buffer pending at close; the last argument names each
// instance from its name field.
INSTANTIATE_TEST_SUITE_P(ComPort, ComPortCloseDelivers,
                         testing::Values(CloseCase{"OneByteClosed", 1, false},
                                         CloseCase{"FillerBlockClosed", 16, false},
                                         CloseCase{"FullBufferClosed", ComPort::DefaultOutBufSize, false},
                                         CloseCase{"FillerBlockDestroyed", 16, true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ComPortDrain, ReturnsOnceTheBytesHaveLeftWithoutTheEventLoop)
{
    OpenPort open;
    const QByteArray sent = allByteValues();
    open.port.writeText(sent);
    // drain blocks until the bytes have left without the event loop and reports true, with the
    // port still open.
    EXPECT_TRUE(open.port.drain());
    EXPECT_EQ(open.port.bytesPending(), 0);
    EXPECT_TRUE(open.port.isActive());
    EXPECT_EQ(open.pty.read(int(sent.size())), sent);
    // Nothing queued: at once.
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_TRUE(open.port.drain());
    EXPECT_LT(elapsed.elapsed(), 100);
    ComPort closed;
    // A port that was never opened also drains at once with true.
    EXPECT_TRUE(closed.drain());
}

// A device that takes nothing more (its side of the pseudo-terminal full and never
// read) keeps the bytes: the drain gives up after their line time and a margin.
TEST(ComPortDrain, GivesUpWhenTheBytesCannotLeave)
{
    OpenPort open;
    // A fast line keeps the bound, and the test, short.
    constexpr int rate = 4'000'000;
    open.port.setBaudRate(rate);
    // More than a pseudo-terminal holds unread.
    constexpr int size = 256 * 1024;
    open.port.setOutBufSize(size);
    const QByteArray sent(size, 'x');
    open.port.writeText(sent);
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_FALSE(open.port.drain());
    // Twice the data's line time at ten bits per byte plus the margin: 524288 * 10 * 1000 /
    // 4000000 = 1310 ms; qint64 keeps the 5,242,880,000 product from overflowing int.
    const qint64 boundMs = qint64(2 * size) * 10 * 1000 / rate + ComPort::drainMarginMs;
    EXPECT_LE(elapsed.elapsed(), boundMs + 1000);
    // Giving up does not discard: the bytes the device would not take stay pending.
    EXPECT_GT(open.port.bytesPending(), 0);
}

TEST(ComPortNumber, RenumberingAnOpenPortReopensItOnTheNewPort)
{
    TwoNumberedPorts ports;
    ports.port.setComNumber(1);
    ports.port.open();
    ASSERT_TRUE(ports.port.isActive());
    ports.port.writeText("1");
    EXPECT_EQ(ports.first.read(1), "1");

    // Changing the number of an open port closes it and opens COM 2 at once, so the next write
    // reaches the second terminal.
    ports.port.setComNumber(2);
    ASSERT_TRUE(ports.port.isActive());
    ports.port.writeText("2");
    EXPECT_EQ(ports.second.read(1), "2");
    // COM 1 is free again: another port can have it.
    ComPort other;
    other.setComNumber(9, ports.first.slavePath());
    // The first terminal was released by the renumbering, so another port can open it by path.
    EXPECT_NO_THROW(other.open());

    // An explicit path wins over the number.
    other.close();
    ports.port.setComNumber(2, ports.first.slavePath());
    ASSERT_TRUE(ports.port.isActive());
    ports.port.writeText("3");
    EXPECT_EQ(ports.first.read(1), "3");
}

TEST(ComPortNumber, RenumberingAClosedPortOpensNothing)
{
    TwoNumberedPorts ports;
    ports.port.setComNumber(2);
    // On a closed port setComNumber only changes the resolved path; nothing is opened.
    EXPECT_FALSE(ports.port.isActive());
    EXPECT_EQ(ports.port.resolvedPath(), ports.devices.filePath(QStringLiteral("ttyUSB1")));
    ports.port.setComNumber(3);
    // No link for COM 3 exists in the folder, so open reports an invalid number.
    EXPECT_EQ(openError(ports.port), "ComPort - Invalid port number (COM3) ");
}

TEST(ComPortLost, ClosedPeerClosesThePortOnce)
{
    OpenPort open;
    QSignalSpy lost(&open.port, &ComPort::portLost);
    QSignalSpy announced(&open.port, &ComPort::dataReceived);

    // Closing the master hangs the line up; the port must notice, close itself and emit portLost
    // once.
    open.pty.closeMaster();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !open.port.isActive(); }, 5000));
    EXPECT_EQ(lost.size(), 1);
    // Closed means quiet: no error loop and no announcements follow.
    QCoreApplication::processEvents();
    EXPECT_EQ(lost.size(), 1);
    EXPECT_TRUE(announced.isEmpty());
}

TEST(ComLinkOpen, FailureKeepsThePortErrorText)
{
    ComPort port;
    ComLink link(port);
    EXPECT_EQ(link.kind(), LinkKind::ComPort);
    EXPECT_FALSE(link.isPolled());
    // With the default number 0 the link's open returns false instead of throwing and keeps the
    // port's text as lastError.
    EXPECT_FALSE(link.open());
    EXPECT_FALSE(link.isOpen());
    EXPECT_EQ(link.lastError(), "ComPort - Invalid port number (COM0) ");

    PseudoTerminal pty;
    port.setComNumber(1, pty.slavePath());
    // A later successful open clears lastError, and link.close closes the underlying port.
    EXPECT_TRUE(link.open());
    EXPECT_TRUE(link.isOpen());
    EXPECT_TRUE(link.lastError().isEmpty());
    link.close();
    EXPECT_FALSE(port.isActive());
}

TEST(ComLinkData, ArrivalsReachTheHandlerAndStayUntilRead)
{
    OpenPort open;
    ComLink link(open.port);
    int announced = 0;
    // The handler receives the total count from the port's dataReceived announcements.
    link.setArrivalHandler([&](int count) { announced = count; });

    ASSERT_TRUE(open.pty.write("V\x01"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return announced == 2; }, 5000));
    EXPECT_EQ(link.bytesWaiting(), 2);
    EXPECT_EQ(link.readByte(), 'V');
    EXPECT_EQ(link.readAll(), "\x01");
    // With nothing waiting, readByte returns nullopt instead of throwing and stores the read error
    // text.
    EXPECT_EQ(link.readByte(), std::nullopt);
    EXPECT_EQ(link.lastError(), "ComPort - Read data error ");
}

TEST(ComLinkData, WritesCharacterByCharacterAndStopsAtTheFirstRefusal)
{
    OpenPort open;
    ComLink link(open.port);
    // An empty write returns false and queues nothing.
    EXPECT_FALSE(link.writeText(QByteArray()));
    EXPECT_EQ(link.bytesPending(), 0);

    EXPECT_TRUE(link.writeByte(0x55));
    EXPECT_TRUE(link.writeText("AB"));
    EXPECT_EQ(link.bytesPending(), 3);
    EXPECT_EQ(open.pty.read(3), "\x55" "AB");

    // Nothing drains between these writes: three of the five characters fit.
    open.port.setOutBufSize(3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return link.bytesPending() == 0; }, 5000));
    // Writes go one character at a time: C, D and E fill the three-byte buffer, F is refused with
    // requested 1, free 0, and G is not tried.
    EXPECT_FALSE(link.writeText("CDEFG"));
    EXPECT_EQ(link.lastError(), "ComPort - Write data error [requested: 1, free: 0] ");
    EXPECT_EQ(link.bytesPending(), 3);
    EXPECT_EQ(open.pty.read(3), "CDE");
}

} // namespace

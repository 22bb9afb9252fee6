/*
 * Checks the exchange tables built for dialling and for the keep-alive, the pause before each dial
 * step, and ReplyBuffer, which cuts received bytes into replies at CR LF. The tables are vectors
 * of ExchangeStep indexed by step number, and each step pairs a command with the reply it expects
 * and an accepts() check.
 */
#include "remote/ExchangeTables.h"
#include "remote/ReplyBuffer.h"

#include <gtest/gtest.h>

namespace {

// One dial case: the dial fields and the commands expected at step 4 (number), step 5 (selection)
// and step 8 (password).
struct DialCase {
    const char *name;
    DialParameters dial;
    QByteArray number;    // step 4
    QByteArray select;    // step 5
    QByteArray password;  // step 8
};

TEST(RemoteTables, DialTableCarriesTheTrimmedDialFields)
{
    // Each field is trimmed before use. The number goes after "ATDE", the second field goes
    // between "ATDE" and "B" (an empty one gives "ATDEB"), and the third goes after "ATDE#". With
    // the fifth flag set, a '#' follows the trimmed number, so " 0123 " gives "ATDE0123#".
    // Characters such as P, * and # inside the number are kept.
    const DialCase cases[] = {
        {"plain", {"0123", "3", "1234", false, false}, "ATDE0123\r\n", "ATDE3B\r\n", "ATDE#1234\r\n"},
        {"empty parallel number", {"0123", "", "1234", false, false}, "ATDE0123\r\n", "ATDEB\r\n", "ATDE#1234\r\n"},
        {"add # right after the trimmed number", {" 0123 ", " 2 ", " 9876 ", false, true}, "ATDE0123#\r\n",
         "ATDE2B\r\n", "ATDE#9876\r\n"},
        {"dial codes kept", {"P0*12#R", "1", "0000", true, false}, "ATDEP0*12#R\r\n", "ATDE1B\r\n",
         "ATDE#0000\r\n"},
    };
    for (const DialCase &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<ExchangeStep> table = buildDialTable(c.dial);
        // Each table must have the size its step count gives, since callers index it by step.
        ASSERT_EQ(table.size(), size_t(DialStep::Count));
        EXPECT_EQ(table[4].command, c.number);
        EXPECT_EQ(table[5].command, c.select);
        EXPECT_EQ(table[8].command, c.password);
    }
}

TEST(RemoteTables, FixedStepsOfBothTables)
{
    const std::vector<ExchangeStep> dial = buildDialTable({"1", "", "1234", false, false});
    // Command and expected reply of each dial step that does not depend on the dial fields. The
    // last three (ATDE8A, AT@RECE, and AT@RECN expecting BOK) carry the same commands as the
    // keep-alive table below.
    const QByteArray fixed[][2] = {
        {"AT@RESET\r\n", "RESET"}, {"AT@DEFAULT\r\n", "OK"}, {"AT@NORM\r\n", "OK"}, {"ATA\r\n", "OK"},
        {"AT@RECE\r\n", "OK"},     {"AT@RECN\r\n", "AOK"},   {"ATDE8A\r\n", "OK"}, {"AT@RECE\r\n", "OK"},
        {"AT@RECN\r\n", "BOK"},
    };
    const int steps[] = {0, 1, 2, 3, 6, 7, 9, 10, 11};
    for (size_t i = 0; i < std::size(steps); ++i) {
        EXPECT_EQ(dial[size_t(steps[i])].command, fixed[i][0]) << steps[i];
        EXPECT_EQ(dial[size_t(steps[i])].expectedReply, fixed[i][1]) << steps[i];
    }
    const std::vector<ExchangeStep> keepAlive = buildKeepAliveTable();
    ASSERT_EQ(keepAlive.size(), size_t(KeepAliveStepCount));
    EXPECT_EQ(keepAlive[0].command, "ATDE8A\r\n");
    EXPECT_EQ(keepAlive[1].command, "AT@RECE\r\n");
    EXPECT_EQ(keepAlive[2].command, "AT@RECN\r\n");
    EXPECT_EQ(keepAlive[2].expectedReply, "BOK");
}

// The RESET step accepts any reply whose last line ends in "RESET", even after other lines, but
// rejects one where text follows it. The OK step wants the whole reply to be exactly "OK", so a
// second line fails it.
TEST(RemoteTables, ResetIsRecognisedAtTheEndOfAnyLine)
{
    const ExchangeStep reset = buildDialTable({"1", "", "1234", false, false})[0];
    EXPECT_TRUE(reset.accepts("RESET"));
    EXPECT_TRUE(reset.accepts("garbage\r\nBOOT RESET"));
    EXPECT_FALSE(reset.accepts("RESET OK"));
    const ExchangeStep ok = buildDialTable({"1", "", "1234", false, false})[1];
    EXPECT_TRUE(ok.accepts("OK"));
    EXPECT_FALSE(ok.accepts("OK\r\nOK"));
}

TEST(RemoteTables, PausesBeforeEachDialStep)
{
    // Expected pause before each step; index 0 is never read because the loop starts at step 1.
    // dialWait gives 1500 for false and 5000 for true.
    const int expected[] = {50, 50, 550, 550, 2050, 550, 50, 550, 50, 2050, 50, 550};
    for (int step = 1; step < DialStep::Count; ++step)
        EXPECT_EQ(pauseBeforeDialStep(step).count(), expected[step]) << step;
    EXPECT_EQ(dialWait(false).count(), 1500);
    EXPECT_EQ(dialWait(true).count(), 5000);
}

// reply() peeks at the oldest complete line and take() removes it. A line is complete only after
// CR LF, so "OK\r" alone is not yet a reply, and text() holds the bytes still waiting for their
// line end.
TEST(ReplyBuffer, EachLineIsOneReplyTakenInItsOrder)
{
    ReplyBuffer buffer;
    buffer.append("O");
    EXPECT_FALSE(buffer.reply());
    buffer.append("K\r");
    EXPECT_FALSE(buffer.reply());
    // Two lines and the start of a third in one read.
    buffer.append("\nBOK\r\nFU");
    ASSERT_TRUE(buffer.reply());
    EXPECT_EQ(buffer.reply()->text, "OK");  // looking does not take it
    EXPECT_EQ(buffer.take()->text, "OK");
    const std::optional<ReplyBuffer::Reply> second = buffer.take();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->text, "BOK");
    EXPECT_FALSE(second->overflow);
    EXPECT_EQ(second->line(), "BOK\r\n");
    // The line still without its CR LF waits for the rest.
    EXPECT_FALSE(buffer.take());
    EXPECT_EQ(buffer.text(), "FU");
    buffer.append("LL\r\n");
    EXPECT_EQ(buffer.take()->text, "FULL");
    EXPECT_TRUE(buffer.text().isEmpty());
    EXPECT_FALSE(buffer.take());
}

// MaxLength bytes without a line end still wait, but one more byte turns the pending text into an
// overflow reply of MaxLength + 1 bytes. Text appended after that starts a fresh line, so "OK" is
// taken as the next reply.
TEST(ReplyBuffer, AFloodWithoutLineEndOverflows)
{
    ReplyBuffer buffer;
    buffer.append(QByteArray(ReplyBuffer::MaxLength, 'x'));
    EXPECT_FALSE(buffer.reply());
    buffer.append("x");
    ASSERT_TRUE(buffer.reply());
    EXPECT_TRUE(buffer.reply()->overflow);
    // The flood is taken as one wrong reply; a line after it is a reply of its own.
    buffer.append("OK\r\n");
    const std::optional<ReplyBuffer::Reply> flood = buffer.take();
    ASSERT_TRUE(flood);
    EXPECT_TRUE(flood->overflow);
    EXPECT_EQ(flood->text, QByteArray(ReplyBuffer::MaxLength + 1, 'x'));
    EXPECT_EQ(buffer.take()->text, "OK");
}

}  // namespace

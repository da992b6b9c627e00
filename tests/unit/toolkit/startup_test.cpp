// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <set>

#include "double/fake_device.h"
#include "platform/console.h"
#include "platform/program.h"
#include "platform/screen.h"
#include "toolkit/startup.h"

namespace {

// Runs CheckCommandLine on argv as the shell would pass it.
int CommandLineOutcome(std::vector<std::string> arguments, int& count)
{
    // The fake device is reset first so that standard output left from an earlier case does not
    // reach FakeStandardOutput.
    FakeReset();
    // argv[0] is the program name. The other entries point into `arguments`, a by-value copy that
    // outlives the call.
    std::vector<char*> argv{const_cast<char*>("probe")};
    for (std::string& a : arguments)
        argv.push_back(a.data());
    SetCommandTail(static_cast<int>(argv.size()), argv.data());
    // If the run ends inside CheckCommandLine, the lambda's assignment never happens and count
    // keeps -1.
    count = -1;
    // EndOfRun returns a ProgramEnded when the step ends the run, and an empty optional when the
    // step returns normally.
    const std::optional<ProgramEnded> end =
        EndOfRun([&count] { count = CheckCommandLine(CommandLineTexts{"PROBE", {"HELP"}, false}); });
    if (end)
        return end->ExitCode;
    PresentConsole();
    // -1 is not an exit code the cases expect: it marks a normal return.
    return -1;  // returned to the caller
}

TEST(CheckCommandLine, SplitsTheTailAndPicksHelpUsageOrPlay)
{
    // Output from the test program's ShowUsage, which calls ShowUsageOf("PROBE").
    const std::string usage = "\nUsage: PROBE\n   or: PROBE ?\n";
    const struct {
        std::vector<std::string> Arguments;
        int Count;  // -1: the usage text ended the run
        const char* Output;
    } cases[] = {
        {{}, 0, ""},
        {{""}, 0, ""},               // an empty argument is no argument
        {{" \t "}, 0, ""},
        {{"?"}, 1, "\nHELP\n"},
        {{"? "}, 1, "\nHELP\n"},       // blanks only separate
        {{"\t?\t"}, 1, "\nHELP\n"},
        {{"??"}, -1, usage.c_str()},
        {{"/?"}, -1, usage.c_str()},
        {{"-?"}, -1, usage.c_str()},
        {{"help"}, -1, usage.c_str()},
        {{"?", "?"}, -1, usage.c_str()},
        {{"? ?"}, -1, usage.c_str()},  // one argv entry, two arguments after the split
        {{"x"}, -1, usage.c_str()},
    };
    // Blanks and tabs only separate arguments. No argument gives count 0, and a lone "?" gives the
    // help text and count 1. Any other argument, or a second one, gives the usage text and exit
    // code 2.
    for (const auto& c : cases) {
        int count = 0;
        const int exitCode = CommandLineOutcome(c.Arguments, count);
        // A failure is labelled with the first argv entry, or "(none)" when there are no
        // arguments.
        const std::string shown = c.Arguments.empty() ? "(none)" : c.Arguments[0];
        if (c.Count < 0) {
            EXPECT_EQ(exitCode, 2) << shown;
        } else {
            EXPECT_EQ(exitCode, -1) << shown;
            EXPECT_EQ(count, c.Count) << shown;
        }
        EXPECT_EQ(FakeStandardOutput(), c.Output) << shown;
    }
}

TEST(RandomBetween, StaysInItsRangeAndReachesBothEnds)
{
    // A fixed seed makes the 2000 draws the same on every run, so reaching both 3 and 9 is
    // deterministic.
    SeedRandom(12345);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        EXPECT_EQ(RandomBetween(5, 5), 5);
        // A reversed range gives 0, and a range of one value gives that value.
        EXPECT_EQ(RandomBetween(9, 3), 0);
        const int n = RandomBetween(3, 9);
        ASSERT_GE(n, 3);
        ASSERT_LE(n, 9);
        seen.insert(n);
        // The span from INT32_MIN to INT32_MAX has 2^32 values, more than an int32_t holds. Only
        // the absence of overflow is checked here.
        const int32_t wide = RandomBetween(INT32_MIN, INT32_MAX);
        (void)wide;  // the whole 32-bit span must not overflow (the sanitizers watch)
    }
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6, 7, 8, 9}));
}

TEST(ColoursAndBell, SetTheCurrentColoursAndRingWithoutMoving)
{
    FakeReset();
    SetTextMode(80);
    NormalColors();
    WriteChar('a');
    HighlightColors();
    WriteChar('b');
    Beep();
    // Normal colours are foreground 14 on background 0. Highlight colours are foreground 0 on
    // background 2, and the flag stays false in both.
    EXPECT_EQ(FakeCell(1, 1).Colors, (CellColors{14, 0, false}));
    EXPECT_EQ(FakeCell(2, 1).Colors, (CellColors{0, 2, false}));
    EXPECT_EQ(FakeBells(), 1);
    // Two characters leave the cursor at column 3. The bell neither moves it nor writes a cell.
    EXPECT_EQ(CursorColumn(), 3);
    EXPECT_EQ(FakeCell(3, 1).Code, ' ');
}

TEST(ToneRoutine, SoundsForItsDurationThenKeepsTwentyMillisecondsOfSilence)
{
    FakeReset();
    Tone(400, 200);
    ASSERT_EQ(FakeTones().size(), 1u);
    EXPECT_EQ(FakeTones()[0].Frequency, 400);
    EXPECT_EQ(FakeTones()[0].LengthMs, 200);
    // The fake clock advances by the 200 ms tone plus the 20 ms of silence, which gives 220.
    EXPECT_EQ(FakeNowMs(), 220);
}

TEST(FlushKeyboard, DiscardsOnlyWhatWasTypedAhead)
{
    FakeReset();
    // Type-ahead keys count as typed before the flush and are discarded. Keys from FakeKeys remain
    // to be read.
    FakeTypeAhead("xy");
    FakeKeys("z");
    FlushKeyboard();
    EXPECT_EQ(ReadKeyCode(), 'z');
}

}  // namespace

// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basehunt/game.h"
#include "play_screen.h"
#include "support/pc_keys.h"
#include "support/text.h"
#include "platform/program.h"
#include "platform/screen.h"

namespace {


// The program name comes first, as argv[0]. The arguments are taken by value so that data() yields
// the writable char pointers argv holds.
void StartWith(std::vector<std::string> arguments)
{
    FakeReset();
    std::vector<char*> argv{const_cast<char*>("basehunt")};
    for (std::string& a : arguments)
        argv.push_back(a.data());
    SetCommandTail(static_cast<int>(argv.size()), argv.data());
}

// The number the run's first game hides: the run seeds from the clock before any wait.
int32_t FirstHiddenNumber()
{
    // The run resets the fakes itself, so this replays its seeding from the same fake clock and
    // draws the same first number.
    FakeReset();
    SeedRandomFromClock();
    return RandomBetween(256, 4095);
}

std::string Hex(int32_t value)
{
    char text[16];
    // %X gives the uppercase digits a player types in base 16. Sixteen bytes hold any 32-bit value
    // and its terminator.
    std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(value));
    return text;
}


TEST(RunGuessingGame, TheHelpTextIsShownOnTheEightyColumnScreenAndNothingIsPlayed)
{
    StartWith({"?"});
    // The help text returns 0 rather than ending the run, and row 18 stays blank because no
    // summary is written.
    EXPECT_EQ(RunGuessingGame(), 0);
    EXPECT_EQ(ConsoleScreen().Columns, 80);
    EXPECT_EQ(TrimmedRight(FakeRowText(2)), "BASEHUNT (Ver 1.2)");
    EXPECT_EQ(TrimmedRight(FakeRowText(4)), "Basehunt is an educational variation of the good old number guessing game.");
    EXPECT_EQ(TrimmedRight(FakeRowText(17)), "shows your each guess also in decimal.");
    EXPECT_EQ(FakeCell(1, 2).Colors.Foreground, 14);
    EXPECT_EQ(FakeCell(1, 2).Colors.Background, 0);
    EXPECT_EQ(TrimmedRight(FakeRowText(18)), "") << "no summary";
}

TEST(RunGuessingGame, AnyOtherCommandLineShowsTheUsageAndEnds)
{
    // Two question marks in one argument, or a second argument, count as "any other" command line.
    const std::vector<std::vector<std::string>> commandLines = {{"x"}, {"??"}, {"/?"}, {"-?"}, {"help"}, {"?", "?"}};
    for (const auto& arguments : commandLines) {
        SCOPED_TRACE(arguments[0] + (arguments.size() > 1 ? " ..." : ""));
        StartWith(arguments);
        const std::optional<ProgramEnded> end = EndOfRun([] { RunGuessingGame(); });
        ASSERT_TRUE(end) << "the run goes on";
        EXPECT_EQ(end->ExitCode, UsageExitCode);
        EXPECT_EQ(FakeStandardOutput(), "\nUsage: BASEHUNT\n   or: BASEHUNT ?\n");
        EXPECT_FALSE(ConsoleIsScreen()) << "the screen mode is not touched";
    }
}

TEST(RunGuessingGame, TheBannerAndFramesStandBeforeTheBaseIsAsked)
{
    StartWith({});
    // Only the drawing that comes before the first key read can be checked, because the throw
    // stops the run at the base prompt.
    EXPECT_THROW(RunGuessingGame(), OutOfScriptedKeys) << "no keys: the run waits for the base";
    EXPECT_EQ(ConsoleScreen().Columns, 40);
    // The banner fills the 40 columns: 18 characters plus 22 blanks.
    EXPECT_EQ(FakeRowText(1), " BASEHUNT, Ver 1.2" + Repeat(' ', 22));
    EXPECT_EQ(FakeCell(2, 1).Colors.Foreground, 14);
    // There are two framed windows side by side, with interiors 24 and 12 wide, across the 40
    // columns.
    EXPECT_EQ(FakeRowText(2), "\xC9" + Repeat('\xCD', 24) + "\xBB\xC9" + Repeat('\xCD', 12) + "\xBB");
    EXPECT_EQ(FakeRowText(3).substr(0, 14), "\xBA" "CHOOSE BASE  ");
    EXPECT_EQ(FakeRowText(4).substr(0, 14), "\xBA(2/8/10/16)? ");
}

TEST(RunGuessingGame, EscEndsOnTheEightyColumnScreenWithTheSummaryOnRowTwo)
{
    const int32_t hidden = FirstHiddenNumber();
    StartWith({});
    // The delays on the base's first key and on the guess's first key put 2 s and 3 s on the fake
    // clock.
    FakeKey('1', 2000);
    FakeKeys("6\r");
    const std::string guess = Hex(hidden) + "\r";
    FakeKey(guess[0], 3000);
    FakeKeys(guess.substr(1));
    FakeKey(EscKey);
    EXPECT_EQ(RunGuessingGame(), 0);
    EXPECT_EQ(ConsoleScreen().Columns, 80);
    EXPECT_EQ(TrimmedRight(FakeRowText(1)), "");
    // 2 s for the base, 3 s for the guess, 1.78 s of the victory tune.
    EXPECT_EQ(TrimmedRight(FakeRowText(2)), " DATE: Wed-16-December-2026 10:00:06   ELAPSED: 00:00:06.78");
    EXPECT_EQ(TrimmedRight(FakeRowText(3)), "");
    EXPECT_EQ(CursorRow(), 3);
    // A foreground of -1 shows the start-up colours are restored.
    EXPECT_EQ(FakeCell(2, 2).Colors.Foreground, -1) << "the start-up colours";
}

TEST(RunGuessingGame, TheSecondGamesTopIsTheFirstGamesFinalScore)
{
    const int32_t hidden = FirstHiddenNumber();
    StartWith({});
    // In base 10, the wrong guess "0" and then the hidden number make two guesses, with no time
    // passing on the fake clock. The top score is therefore 410 - 2*10 = 390.
    FakeKeys("10\r");
    FakeKeys("0\r");
    FakeKeys(std::to_string(hidden) + "\r");
    FakeExtendedKey(F3ScanCode);
    EXPECT_THROW(RunGuessingGame(), OutOfScriptedKeys) << "the script ends in the second game";
    EXPECT_EQ(FakeRowText(9).substr(27, 12), "TOP:     390");
    // The second game shows no guesses yet, while its TOP already shows the first game's score.
    EXPECT_EQ(FakeRowText(3).substr(27, 12), "GUESSES:   0");
    EXPECT_EQ(FakeRowText(3).substr(1, 24), "YOUR GUESS? " + Repeat(' ', 12)) << "window 1 starts afresh";
}

}  // namespace

// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "basehunt/play.h"
#include "play_screen.h"
#include "support/pc_keys.h"
#include "support/digits_in_base.h"

namespace {

// Every NextHiddenNumber call reseeds with this value, so the number a test works out is the one
// PlayGame then draws.
constexpr uint64_t Seed = 1989;

// The number the next game hides, drawn the way the game draws it.
int32_t NextHiddenNumber(int base)
{
    SeedRandom(Seed);
    // The range runs from 256 up to 2047 in base 2, the largest number eleven binary digits hold,
    // and up to 4095 in the other bases.
    const int32_t hidden = RandomBetween(256, base == 2 ? 2047 : 4095);
    // Reseeding rewinds the generator, so the game's first draw repeats the one just made here.
    SeedRandom(Seed);
    return hidden;
}

// Only the first character carries the afterMs wait; the other characters and the Enter follow at
// once, so all of a guess's thinking time falls before its first key.
void TypeGuess(const std::string& typed, int afterMs = 0)
{
    FakeKeys(typed.substr(0, 1), afterMs);
    FakeKeys(typed.substr(1));
    FakeKey(EnterKey);
}

// Games as the run plays them: the best final score so far is the next game's top score.
struct Game {
    // Constructing a Game resets the fake device through FreshPlayScreen, so every test builds its
    // Game before it scripts keys or sets the time of day.
    WindowTable Windows = FreshPlayScreen();
    int TopScore = 0;
    int Score = 0;
    bool PlayAgain = false;

    void Play(int base, int gameNumber)
    {
        // PlayGame is given only the best score of the earlier games; this game's score joins it
        // afterwards, e.g. scores 380, 400, 349 leave TopScore at 380, 400, 400.
        const GameResult result = PlayGame(Windows, base, gameNumber, TopScore);
        Score = result.Score;
        PlayAgain = result.PlayAgain;
        TopScore = std::max(TopScore, Score);
    }
};

TEST(PlayGame, ARightFirstGuessMadeAtOnceScoresFourHundred)
{
    Game game;
    const int32_t hidden = NextHiddenNumber(16);
    TypeGuess(InBase(hidden, 16));
    FakeKey(EscKey);
    game.Play(16, 1);
    // One counted guess and no seconds: 410 less 10 for the guess gives 400.
    EXPECT_EQ(game.Score, 400);
    EXPECT_FALSE(game.PlayAgain);
    EXPECT_EQ(InteriorLine(game.Windows, 1, 1), "YOUR GUESS? " + InBase(hidden, 16));
    EXPECT_EQ(InteriorLine(game.Windows, 1, 2), "RIGHT");
    EXPECT_EQ(InteriorLine(game.Windows, 4, 1), std::to_string(hidden));
    EXPECT_EQ(InteriorRow(game.Windows, 2, 1), "GUESSES:   1");
    EXPECT_EQ(InteriorRow(game.Windows, 2, 5), "SCORE:   400") << "the tune's time does not count";
    EXPECT_EQ(FakeTones().size(), 14u) << "the victory tune";
}

TEST(PlayGame, VerdictsWithTheirTonesAndOnlyValidLinesCount)
{
    Game game;
    const int32_t hidden = NextHiddenNumber(16);
    TypeGuess("0", 1000);
    FakeKey(EnterKey, 1000);  // an empty line
    TypeGuess("XYZ", 1000);
    TypeGuess("7FFFFFFF", 1000);
    TypeGuess(InBase(hidden, 16), 1000);
    FakeExtendedKey(F3ScanCode);
    game.Play(16, 1);
    // Each line read leaves two rows in window 1, its echoed prompt and its verdict: five lines,
    // ten rows.
    const std::string lines[] = {"YOUR GUESS? 0",        "TOO SMALL",      "YOUR GUESS?", "ILLEGAL CHARACTER",
                                 "YOUR GUESS? XYZ",      "ILLEGAL CHARACTER Z", "YOUR GUESS? 7FFFFFFF",
                                 "TOO LARGE",            "YOUR GUESS? " + InBase(hidden, 16), "RIGHT"};
    for (int row = 1; row <= 10; ++row)
        EXPECT_EQ(InteriorLine(game.Windows, 1, row), lines[row - 1]) << "row " << row;
    // InteriorLine gives row 4 as just the words, so the raw row is read to see the blank that
    // reports the empty line's refused character.
    EXPECT_EQ(InteriorRow(game.Windows, 1, 4).substr(0, 19), "ILLEGAL CHARACTER  ") << "the refused blank";
    // One bell for each refused line, the empty one and XYZ.
    EXPECT_EQ(FakeBells(), 2);
    // Sixteen tones: the TOO SMALL and TOO LARGE tones first, then the fourteen of the victory
    // tune.
    ASSERT_EQ(FakeTones().size(), 16u);
    EXPECT_EQ(FakeTones()[0].Frequency, 130);
    EXPECT_EQ(FakeTones()[0].LengthMs, 100);
    EXPECT_EQ(FakeTones()[1].Frequency, 523);
    EXPECT_EQ(FakeTones()[1].LengthMs, 50);
    EXPECT_EQ(InteriorRow(game.Windows, 2, 1), "GUESSES:   3");
    // 5 s of typing and 170 ms of the two tones: 410 - 30 - 5.
    EXPECT_EQ(InteriorRow(game.Windows, 2, 3), "TIME:      5");
    // 410, less 30 for the three counted guesses, less 5 for the seconds, gives 375.
    EXPECT_EQ(game.Score, 375);
    EXPECT_TRUE(game.PlayAgain);
}

TEST(PlayGame, AnInvalidLineMovesTheTimeOnButNotTheGuesses)
{
    Game game;
    NextHiddenNumber(10);
    TypeGuess("12x", 3000);
    // The script ends at the next prompt: the panel after the refused line is what is looked at.
    EXPECT_THROW(game.Play(10, 1), OutOfScriptedKeys);
    // The refused line adds no guess, but its 3 s are charged: 410 - 3 = 407.
    EXPECT_EQ(InteriorRow(game.Windows, 2, 1), "GUESSES:   0");
    EXPECT_EQ(InteriorRow(game.Windows, 2, 3), "TIME:      3");
    EXPECT_EQ(InteriorRow(game.Windows, 2, 5), "SCORE:   407");
    EXPECT_EQ(InteriorLine(game.Windows, 1, 2), "ILLEGAL CHARACTER x");
}

TEST(PlayGame, TheBoardStartsAtZeroTimeAndFullScore)
{
    Game game;
    EXPECT_THROW(game.Play(2, 1), OutOfScriptedKeys) << "no keys: the game waits at its first prompt";
    EXPECT_EQ(InteriorRow(game.Windows, 2, 1), "GUESSES:   0");
    EXPECT_EQ(InteriorRow(game.Windows, 2, 3), "TIME:      0");
    EXPECT_EQ(InteriorRow(game.Windows, 2, 5), "SCORE:   410");
    // Window 3 names the base being played.
    EXPECT_EQ(InteriorLine(game.Windows, 3, 2), "BINARY");
    EXPECT_EQ(InteriorLine(game.Windows, 1, 1), "YOUR GUESS?");
}

TEST(PlayGame, BaseTenLeavesTheEchoEmptyOtherBasesEchoInDecimal)
{
    const struct {
        int Base;
        const char* Typed;
        const char* Echo;  // window 4 once the guess is read
    } cases[] = {{16, "100", "256"}, {8, "777", "511"}, {2, "11111111111", "2047"}, {10, "4096", ""}};
    for (auto c : cases) {
        SCOPED_TRACE(c.Base);
        // std::stoi reads Typed in the case's base, e.g. "777" in base 8 is 511 and "100" in base
        // 16 is 256.
        const int32_t typed = std::stoi(c.Typed, nullptr, c.Base);
        Game guessing;
        const int32_t hidden = NextHiddenNumber(c.Base);
        TypeGuess(c.Typed);
        EXPECT_THROW(guessing.Play(c.Base, 1), OutOfScriptedKeys) << "the game waits for the next guess";
        EXPECT_EQ(InteriorLine(guessing.Windows, 4, 1), c.Echo);
        // In base 10, 4096 lies above the largest hidden number, 4095, so it can only be TOO
        // LARGE; in the other bases the typed value may meet the hidden number, so all three
        // verdicts are allowed.
        EXPECT_EQ(InteriorLine(guessing.Windows, 1, 2), typed == hidden ? "RIGHT" : typed < hidden ? "TOO SMALL" : "TOO LARGE");

        // The second Game resets the device again, so the seed has to be set again; the same seed
        // gives the same hidden number as before.
        Game won;
        NextHiddenNumber(c.Base);
        TypeGuess(c.Typed);
        TypeGuess(InBase(hidden, c.Base));
        FakeKey(EscKey);
        won.Play(c.Base, 1);
        EXPECT_EQ(InteriorLine(won.Windows, 4, 1), c.Base == 10 ? "" : std::to_string(hidden)) << "the latest guess";
    }
}

TEST(PlayGame, TheEchoShowsTheLatestGuessOnly)
{
    Game game;
    const int32_t hidden = NextHiddenNumber(16);
    TypeGuess("0");
    TypeGuess("7FFFFFFF");
    TypeGuess(InBase(hidden, 16));
    FakeKey(EscKey);
    game.Play(16, 1);
    // Window 4's row is 12 columns; the ten-digit echo of 7FFFFFFF, 2147483647, has to be wholly
    // overwritten by the shorter hidden number and blanks.
    EXPECT_EQ(InteriorRow(game.Windows, 4, 1), std::to_string(hidden) + Repeat(' ', 12 - static_cast<int>(std::to_string(hidden).size())));
}

TEST(PlayGame, FortyOneGuessesScoreZeroWhateverTheTime)
{
    Game game;
    const int32_t hidden = NextHiddenNumber(10);
    for (int i = 0; i < 40; ++i)
        TypeGuess("0");
    TypeGuess(std::to_string(hidden));
    FakeKey(EscKey);
    game.Play(10, 1);
    // 41 guesses cost 410, and the 40 wrong guesses' tones add about 4.8 s more, yet the score
    // shows 0 and not a negative number.
    EXPECT_EQ(game.Score, 0);
    EXPECT_EQ(InteriorRow(game.Windows, 2, 1), "GUESSES:  41");
    EXPECT_EQ(InteriorLine(game.Windows, 1, 22), "RIGHT") << "window 1 scrolled";
    // 82 rows were written but only 22 are used, so the window scrolled and RIGHT sits on its last
    // row.
    EXPECT_EQ(game.Windows[0].LinesUsed, 22);
}

TEST(PlayGame, AGameAcrossMidnightShowsASmallPositiveTime)
{
    Game game;
    // Starting at 23:59:50, twenty seconds of typing ends past midnight; the time still reads 20,
    // and the score is 410 - 10 - 20 = 380.
    FakeSetTimeOfDay(23, 59, 50, 0);
    const int32_t hidden = NextHiddenNumber(10);
    TypeGuess(std::to_string(hidden), 20000);
    FakeKey(EscKey);
    game.Play(10, 1);
    EXPECT_EQ(InteriorRow(game.Windows, 2, 3), "TIME:     20");
    EXPECT_EQ(game.Score, 380);
}

TEST(PlayGame, KeysTypedBeforeTheGameAreFlushed)
{
    Game game;
    const int32_t hidden = NextHiddenNumber(10);
    // Had the typed-ahead "0" and Enter been read, they would make a wrong guess and a score of
    // 390, not 400.
    FakeTypeAhead("0\r");
    TypeGuess(std::to_string(hidden));
    FakeKey(EscKey);
    game.Play(10, 1);
    EXPECT_EQ(game.Score, 400);
}

TEST(PlayGame, TheTopScoreIsTheBestFinalScoreOfTheEarlierGames)
{
    Game game;
    // Game 1 takes three guesses, 410 - 30 = 380; game 3 takes six guesses plus 5 × 120 ms of
    // tones, 410 - 60 - 1 = 349; the first game shows TOP blank because no earlier game scored.
    const struct {
        int WrongGuesses;
        int FinalScore;
        const char* TopShown;
    } games[] = {{2, 380, "TOP:        "}, {0, 400, "TOP:     380"}, {5, 349, "TOP:     400"}, {0, 400, "TOP:     400"}};
    // Each wrong guess's tone takes 120 ms: five of them cost a second.
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        const auto& g = games[n - 1];
        const int32_t hidden = NextHiddenNumber(10);
        for (int i = 0; i < g.WrongGuesses; ++i)
            TypeGuess("0");
        TypeGuess(std::to_string(hidden));
        FakeExtendedKey(F3ScanCode);
        game.Play(10, n);
        EXPECT_EQ(game.Score, g.FinalScore);
        EXPECT_EQ(InteriorRow(game.Windows, 2, 7), g.TopShown);
        // Two rows per guess, counted from an empty window in each game.
        EXPECT_EQ(game.Windows[0].LinesUsed, 2 * (g.WrongGuesses + 1)) << "window 1 starts empty each game";
    }
    EXPECT_EQ(game.TopScore, 400);
}

TEST(AskAgain, OnlyF3AndEscEndTheWait)
{
    const struct {
        const char* What;
        bool Again;
    } answers[] = {{"F3", true}, {"Esc", false}};
    for (auto a : answers) {
        SCOPED_TRACE(a.What);
        WindowTable windows = FreshPlayScreen();
        // Enter, letters, a blank, F1, the arrows, an extended 27 and zero scan codes all come
        // before the answer, and each has to be passed over without a bell.
        FakeKey(EnterKey);
        FakeKeys("qN ");
        FakeExtendedKey(F1ScanCode);
        FakeExtendedKey(UpScanCode);
        FakeExtendedKey(LeftScanCode);
        FakeExtendedKey(EscKey);  // an extended key whose scan code happens to be 27
        FakeKey(0);
        FakeKey(0);  // Ctrl-@ or similar: a scan code of 0
        if (a.Again)
            FakeExtendedKey(F3ScanCode);
        else
            FakeKey(EscKey);
        EXPECT_EQ(AskAgain(windows), a.Again);
        EXPECT_EQ(FakeKeysLeft(), 0);
        EXPECT_EQ(FakeBells(), 0);
    }
}

TEST(AskAgain, ShowsTheKeysWithABlinkingF3)
{
    WindowTable windows = FreshPlayScreen();
    FakeKey(EscKey);
    AskAgain(windows);
    EXPECT_EQ(InteriorRow(windows, 5, 1), "AGAIN: F3   ");
    EXPECT_EQ(InteriorRow(windows, 5, 2), "QUIT: ESC   ");
    // The two cells checked are where F3 stands on the screen; they must blink in colour 14 on 0,
    // while column 33 beside them does not blink.
    for (int column : {35, 36}) {
        const Cell cell = FakeCell(column, 20);
        EXPECT_EQ(cell.Colors.Foreground, 14);
        EXPECT_EQ(cell.Colors.Background, 0);
        EXPECT_TRUE(cell.Colors.Blink) << "column " << column;
    }
    EXPECT_FALSE(FakeCell(33, 20).Colors.Blink);
    // After AskAgain, the colours used for further writing no longer blink.
    EXPECT_FALSE(ConsoleScreen().Current.Blink) << "back to the normal colours";
}

}  // namespace

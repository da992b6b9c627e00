// SPDX-License-Identifier: MIT
#include "panel.h"

#include <algorithm>

#include "layout.h"
#include "platform/console.h"
#include "toolkit/clock.h"
#include "toolkit/startup.h"

namespace {

// The labels start at column 1, and "GUESSES:" takes 8 characters, so the 4-wide right-aligned
// figures start at column 9.
constexpr int FigureColumn = 9;
constexpr int FigureWidth = 4;
constexpr int GuessesRow = 1;
constexpr int TimeRow = 3;
constexpr int ScoreRow = 5;
constexpr int TopRow = 7;

// For example, 3 guesses in 47 seconds score 410 - 30 - 47 = 333.
constexpr int FullScore = 410;
constexpr int PointsPerGuess = 10;

struct BaseName {
    int Base;
    const char* Name;
};

const BaseName BaseNames[] = {
    {2, "BINARY"},
    {8, "OCTAL"},
    {10, "DECIMAL"},
    {16, "HEXADECIMAL"},
};

const char* NameOfBase(int base)
{
    for (const BaseName& b : BaseNames)
        if (b.Base == base)
            return b.Name;
    // A base with no entry gets an empty name, so the base panel's second row stays blank.
    return "";
}

void WriteAt(int column, int row, const char* text)
{
    MoveCursor(column, row);
    WriteText(text);
}

void WriteFigure(int row, long value)
{
    MoveCursor(FigureColumn, row);
    WriteInteger(value, FigureWidth);
}

}  // namespace

void ShowBoardLabels(WindowTable& windows, int base)
{
    ClearWindow(windows, ScoreWindow);
    WriteAt(1, GuessesRow, "GUESSES:");
    WriteAt(1, TimeRow, "TIME:");
    // Only the SCORE label is highlighted; the colours go back to normal before TOP.
    HighlightColors();
    WriteAt(1, ScoreRow, "SCORE:");
    NormalColors();
    WriteAt(1, TopRow, "TOP:");
    ClearWindow(windows, BaseWindow);
    WriteAt(1, 1, "GUESS");
    WriteAt(1, 2, NameOfBase(base));
}

// For example, 1250 hundredths gives (1250 + 50) / 100 = 13 seconds, while 1249 gives 12.
int GameSeconds(double gameStart)
{
    // Counted in whole hundredths, as the clock gives them, so an exact half is exact.
    return static_cast<int>((HundredthsSince(gameStart) + 50) / 100);
}

int ScoreFor(int guessCount, int seconds)
{
    // The score stops at 0: 40 guesses in 20 seconds would be 410 - 400 - 20 = -10, which becomes
    // 0.
    return std::max(FullScore - PointsPerGuess * guessCount - seconds, 0);
}

// This is called before every prompt and after every line typed, so the time figure moves on and
// the score it returns is fixed at the moment of the call.
int ShowScorePanel(const WindowTable& windows, int guessCount, double gameStart)
{
    EnterWindow(windows, ScoreWindow);
    WriteFigure(GuessesRow, guessCount);
    const int seconds = GameSeconds(gameStart);
    WriteFigure(TimeRow, seconds);
    const int score = ScoreFor(guessCount, seconds);
    HighlightColors();
    WriteFigure(ScoreRow, score);
    NormalColors();
    return score;
}

// Only the figure is written; the TOP label comes from ShowBoardLabels.
void ShowTopScore(const WindowTable& windows, int topScore)
{
    EnterWindow(windows, ScoreWindow);
    WriteFigure(TopRow, topScore);
}

#include "panel.h"

#include <algorithm>
#include <cmath>

#include "platform/console.h"
#include "toolkit/clock.h"
#include "toolkit/startup.h"

namespace {

constexpr int16_t ScoreWindow = 2;
constexpr int16_t BaseWindow = 3;
constexpr int FigureColumn = 9;
constexpr int FigureWidth = 4;
constexpr int GuessesRow = 1;
constexpr int TimeRow = 3;
constexpr int ScoreRow = 5;
constexpr int TopRow = 7;

constexpr int FullScore = 410;
constexpr int PointsPerGuess = 10;

struct BaseName {
    int16_t Base;
    const char* Name;
};

const BaseName BaseNames[] = {
    {2, "BINARY"},
    {8, "OCTAL"},
    {10, "DECIMAL"},
    {16, "HEXADECIMAL"},
};

const char* NameOfBase(int16_t base)
{
    for (const BaseName& b : BaseNames)
        if (b.Base == base)
            return b.Name;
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

void ShowBoardLabels(WindowTable& windows, int16_t base)
{
    ClearWindow(windows, ScoreWindow);
    WriteAt(1, GuessesRow, "GUESSES:");
    WriteAt(1, TimeRow, "TIME:");
    HighlightColors();
    WriteAt(1, ScoreRow, "SCORE:");
    NormalColors();
    WriteAt(1, TopRow, "TOP:");
    ClearWindow(windows, BaseWindow);
    WriteAt(1, 1, "GUESS");
    WriteAt(1, 2, NameOfBase(base));
}

int32_t GameSeconds(double gameStart)
{
    // Counted in whole hundredths, as the clock gives them, so an exact half is exact.
    const long long hundredths = std::llround(SecondsSince(gameStart) * 100);
    return static_cast<int32_t>((hundredths + 50) / 100);
}

int16_t ScoreFor(int16_t guessCount, int32_t seconds)
{
    const long score = FullScore - static_cast<long>(PointsPerGuess) * guessCount - seconds;
    return static_cast<int16_t>(std::max(score, 0L));
}

int16_t ShowScorePanel(WindowTable& windows, int16_t guessCount, double gameStart)
{
    EnterWindow(windows, ScoreWindow);
    WriteFigure(GuessesRow, guessCount);
    const int32_t seconds = GameSeconds(gameStart);
    WriteFigure(TimeRow, seconds);
    const int16_t score = ScoreFor(guessCount, seconds);
    HighlightColors();
    WriteFigure(ScoreRow, score);
    NormalColors();
    return score;
}

void ShowTopScore(WindowTable& windows, int16_t topScore)
{
    EnterWindow(windows, ScoreWindow);
    WriteFigure(TopRow, topScore);
}

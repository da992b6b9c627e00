// SPDX-License-Identifier: MIT
#include "play.h"

#include <string>

#include "base.h"
#include "layout.h"
#include "notes.h"
#include "panel.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "platform/pc_colors.h"
#include "toolkit/clock.h"
#include "toolkit/startup.h"

namespace {

constexpr int32_t Lowest = 256;
constexpr int32_t HighestInBinary = 2047;  // 11 binary digits fill the guess line
constexpr int32_t Highest = 4095;

void SetUpBoard(WindowTable& windows, int base, int gameNumber, int topScore)
{
    ClearWindow(windows, MessageWindow);
    ClearWindow(windows, EchoWindow);
    ClearWindow(windows, AgainWindow);
    ShowBoardLabels(windows, base);
    if (gameNumber > 1)
        ShowTopScore(windows, topScore);
}

// The two wrong answers and the low or high "c" each sounds.
struct Verdict {
    const char* Text;
    int Octave;
    int Length;
};

const Verdict TooSmall{"TOO SMALL", 3, 4};
const Verdict TooLarge{"TOO LARGE", 5, 8};

// What the guess is after the verdict on it: right or not, and the score the panel then shows.
struct Answered {
    bool Right;
    int Score;
};

// Writes the verdict on guess and sounds it. The score is fixed before the sound, so the
// tune's time does not count.
Answered Answer(WindowTable& windows, int32_t guess, int32_t hidden, int guessCount, double gameStart)
{
    if (guess == hidden) {
        WindowWrite(windows, MessageWindow, "RIGHT");
        const int score = ShowScorePanel(windows, guessCount, gameStart);
        VictoryTune();
        return Answered{true, score};
    }
    const Verdict& verdict = guess < hidden ? TooSmall : TooLarge;
    WindowWrite(windows, MessageWindow, verdict.Text);
    const int score = ShowScorePanel(windows, guessCount, gameStart);
    PlayNote("c", verdict.Octave, verdict.Length);
    return Answered{false, score};
}

}  // namespace

GameResult PlayGame(WindowTable& windows, int base, int gameNumber, int topScore)
{
    SetUpBoard(windows, base, gameNumber, topScore);
    const int32_t hidden = RandomBetween(Lowest, base == 2 ? HighestInBinary : Highest);
    int guessCount = 0;
    FlushKeyboard();
    const double gameStart = TimeOfDaySeconds();
    Answered answered{false, 0};
    while (!answered.Right) {
        ShowScorePanel(windows, guessCount, gameStart);
        const int32_t guess = ReadGuess(windows, base, guessCount, gameStart);
        if (base != 10)
            WindowWrite(windows, EchoWindow, std::to_string(guess));
        ++guessCount;
        answered = Answer(windows, guess, hidden, guessCount, gameStart);
    }
    return GameResult{answered.Score, AskAgain(windows)};
}

int32_t ReadGuess(WindowTable& windows, int base, int guessCount, double gameStart)
{
    for (;;) {
        std::string line = WindowPrompt(windows, MessageWindow, "YOUR GUESS? ");
        // An empty line is refused as a blank rather than read as 0.
        if (line.empty())
            line = " ";
        const NumberRead guess = ParseInBase(line, base);
        if (!guess.Value) {
            WindowWrite(windows, MessageWindow, guess.Refusal);
            Beep();
        }
        ShowScorePanel(windows, guessCount, gameStart);
        if (guess.Value)
            return *guess.Value;
    }
}

bool AskAgain(const WindowTable& windows)
{
    EnterWindow(windows, AgainWindow);
    MoveCursor(1, 1);
    WriteText("AGAIN:");
    MoveCursor(1, 2);
    WriteText("QUIT: ESC");
    SetForeground(Yellow + Blink);
    MoveCursor(8, 1);
    WriteText("F3");
    NormalColors();
    for (;;) {
        const int code = ReadKeyCode();
        if (code == EscKey)
            return false;
        if (code == ExtendedKey && ReadKeyCode() == F3ScanCode)
            return true;
    }
}

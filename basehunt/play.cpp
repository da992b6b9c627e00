#include "play.h"

#include <string>

#include "base.h"
#include "notes.h"
#include "panel.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "toolkit/clock.h"
#include "toolkit/startup.h"

namespace {

constexpr int16_t MessageWindow = 1;
constexpr int16_t EchoWindow = 4;
constexpr int16_t AgainWindow = 5;
constexpr int32_t Lowest = 256;
constexpr int32_t HighestInBinary = 2047;  // 11 binary digits fill the guess line
constexpr int32_t Highest = 4095;

constexpr int BlinkingYellow = 14 + 128;

void SetUpBoard(WindowTable& windows, int16_t base, int16_t gameNumber, int16_t& topScore, int16_t score)
{
    ClearWindow(windows, MessageWindow);
    ClearWindow(windows, EchoWindow);
    ClearWindow(windows, AgainWindow);
    ShowBoardLabels(windows, base);
    if (gameNumber <= 1)
        return;
    if (score > topScore)
        topScore = score;
    ShowTopScore(windows, topScore);
}

// The two wrong answers and the low or high "c" each sounds.
struct Verdict {
    const char* Text;
    int16_t Octave;
    int16_t Length;
};

const Verdict TooSmall{"TOO SMALL", 3, 4};
const Verdict TooLarge{"TOO LARGE", 5, 8};

// Writes the verdict on guess and sounds it; true when the guess is right.
// The score is fixed before the sound, so the tune's time does not count.
bool Answer(WindowTable& windows, int32_t guess, int32_t hidden, int16_t guessCount, double gameStart,
            int16_t& score)
{
    if (guess == hidden) {
        WindowWrite(windows, MessageWindow, "RIGHT");
        score = ShowScorePanel(windows, guessCount, gameStart);
        VictoryTune();
        return true;
    }
    const Verdict& verdict = guess < hidden ? TooSmall : TooLarge;
    WindowWrite(windows, MessageWindow, verdict.Text);
    score = ShowScorePanel(windows, guessCount, gameStart);
    PlayNote("c", verdict.Octave, verdict.Length);
    return false;
}

}  // namespace

void PlayGame(WindowTable& windows, int16_t base, int16_t gameNumber, int16_t& topScore, int16_t& score,
              bool& playAgain)
{
    SetUpBoard(windows, base, gameNumber, topScore, score);
    const int32_t hidden = RandomBetween(Lowest, base == 2 ? HighestInBinary : Highest);
    int16_t guessCount = 0;
    FlushKeyboard();
    const double gameStart = TimeOfDaySeconds();
    bool right = false;
    while (!right) {
        score = ShowScorePanel(windows, guessCount, gameStart);
        const int32_t guess = ReadGuess(windows, base, guessCount, gameStart);
        if (base != 10)
            WindowWrite(windows, EchoWindow, std::to_string(guess));
        ++guessCount;
        right = Answer(windows, guess, hidden, guessCount, gameStart, score);
    }
    playAgain = AskAgain(windows);
}

int32_t ReadGuess(WindowTable& windows, int16_t base, int16_t guessCount, double gameStart)
{
    for (;;) {
        std::string line;
        WindowPrompt(windows, MessageWindow, "YOUR GUESS? ", line);
        // An empty line is refused as a blank rather than read as 0.
        if (line.empty())
            line = " ";
        const int32_t guess = ParseInBase(windows, line, base);
        ShowScorePanel(windows, guessCount, gameStart);
        if (guess != -1)
            return guess;
    }
}

bool AskAgain(WindowTable& windows)
{
    EnterWindow(windows, AgainWindow);
    MoveCursor(1, 1);
    WriteText("AGAIN:");
    MoveCursor(1, 2);
    WriteText("QUIT: ESC");
    SetForeground(BlinkingYellow);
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

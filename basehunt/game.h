#pragma once
// The guessing game's run: start-up, the games, and the summary.
#include <cstdint>

// Owned by the main flow for the whole run.
struct RunState {
    int16_t ArgumentCount = 0;
    int16_t ChosenBase = 0;  // 2, 8, 10 or 16, fixed for the run
    int16_t GamesStarted = 0;
    int16_t TopScore = 0;    // best final score of the earlier games
    int16_t Score = 0;       // the last game's score, kept for the next game's top score
    bool PlayAgain = false;
};

// The whole run; returns the exit code.
int RunGuessingGame();
// Clears the screen and writes the banner on its first row.
void ShowBanner();

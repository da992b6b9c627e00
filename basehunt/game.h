// SPDX-License-Identifier: MIT
#pragma once
// The guessing game's run: start-up, the games, and the summary.

// Owned by the main flow for the whole run.
struct RunState {
    double ProgramStart = 0;  // time of day the run began
    int ArgumentCount = 0;
    int ChosenBase = 0;  // 2, 8, 10 or 16, fixed for the run
    int GamesStarted = 0;
    int TopScore = 0;  // best final score of the games played so far
    bool PlayAgain = false;
};

// The whole run; returns the exit code.
int RunGuessingGame();
// Clears the screen and writes the banner on its first row.
void ShowBanner();

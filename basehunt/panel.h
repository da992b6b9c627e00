// SPDX-License-Identifier: MIT
#pragma once
// The right-hand panels: labels, the live score and the top score.
#include "windows/windows.h"

// Clears windows 2 and 3 and writes their labels and the name of the base.
void ShowBoardLabels(WindowTable& windows, int base);
// Refreshes guesses, time and score in window 2; returns the score.
int ShowScorePanel(const WindowTable& windows, int guessCount, double gameStart);
void ShowTopScore(const WindowTable& windows, int topScore);

// Whole seconds since gameStart (a time of day), halves rounded up; midnight adds a day.
int GameSeconds(double gameStart);
// 410 less 10 a guess and 1 a second, never below 0.
int ScoreFor(int guessCount, int seconds);

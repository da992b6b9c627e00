#pragma once
// The right-hand panels: labels, the live score and the top score.
#include <cstdint>

#include "windows/windows.h"

// Clears windows 2 and 3 and writes their labels and the name of the base.
void ShowBoardLabels(WindowTable& windows, int16_t base);
// Refreshes guesses, time and score in window 2; returns the score.
int16_t ShowScorePanel(WindowTable& windows, int16_t guessCount, double gameStart);
void ShowTopScore(WindowTable& windows, int16_t topScore);

// Whole seconds since gameStart (a time of day), halves rounded up; midnight adds a day.
int32_t GameSeconds(double gameStart);
// 410 less 10 a guess and 1 a second, never below 0.
int16_t ScoreFor(int16_t guessCount, int32_t seconds);

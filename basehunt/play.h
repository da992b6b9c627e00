// SPDX-License-Identifier: MIT
#pragma once
// One game: a hidden number, the guesses, the verdicts and the again question.
#include <cstdint>

#include "windows/windows.h"

// How a game ended: its final score, and whether F3 asked for another (Esc did not).
struct GameResult {
    int Score = 0;
    bool PlayAgain = false;
};

// Plays one game in base; gameNumber counts the run's games from 1, and from the second on
// the panel shows topScore, the best final score of the earlier games.
GameResult PlayGame(WindowTable& windows, int base, int gameNumber, int topScore);
// Prompts in window 1 until a line is a number in base; the panel moves on after every line.
int32_t ReadGuess(WindowTable& windows, int base, int guessCount, double gameStart);
// Waits for F3 (true) or Esc (false); every other key is ignored.
bool AskAgain(const WindowTable& windows);

#pragma once
// One game: a hidden number, the guesses, the verdicts and the again question.
#include <cstdint>

#include "windows/windows.h"

// Plays one game in base; gameNumber counts the run's games from 1. The
// previous game's score (in score) raises topScore from the second game on;
// out: score, the final score, and playAgain, F3 (true) or Esc (false).
void PlayGame(WindowTable& windows, int16_t base, int16_t gameNumber, int16_t& topScore, int16_t& score,
              bool& playAgain);
// Prompts in window 1 until a line is a number in base; the panel moves on after every line.
int32_t ReadGuess(WindowTable& windows, int16_t base, int16_t guessCount, double gameStart);
// Waits for F3 (true) or Esc (false); every other key is ignored.
bool AskAgain(WindowTable& windows);

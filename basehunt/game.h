#pragma once
// The guessing game's run: start-up, the games, and the summary.

// The whole run; returns the exit code.
int RunGuessingGame();

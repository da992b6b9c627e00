// SPDX-License-Identifier: MIT
#pragma once
// The play screen: five framed windows under the banner row, by number.
#include "windows/windows.h"

constexpr int MessageWindow = 1;  // questions, prompts with the answers, input errors and verdicts
constexpr int ScoreWindow = 2;    // guesses, time, score and top score
constexpr int BaseWindow = 3;     // "GUESS" and the name of the base
constexpr int EchoWindow = 4;     // the last guess in decimal
constexpr int AgainWindow = 5;    // the keys for another game and for quitting

// The five windows, every one empty.
WindowTable PlayScreenWindows();

// SPDX-License-Identifier: MIT
#pragma once
// The guessing game's help and usage texts.
#include "toolkit/startup.h"

CommandLineTexts GuessingGameTexts();

// SPDX-License-Identifier: MIT
#pragma once
// The drill's banner, help and usage texts.
#include "toolkit/startup.h"

CommandLineTexts DrillTexts();
// Clears the screen and writes the banner on rows 1 and 2.
void ShowBanner();

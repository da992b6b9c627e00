// SPDX-License-Identifier: MIT
#pragma once
// Local date and time of day, read once per call, and waits on the monotonic clock.
#include "clock_reading.h"

ClockReading ReadClock();
// Wait this many milliseconds; the terminal is brought up to date first.
void WaitMilliseconds(int milliseconds);

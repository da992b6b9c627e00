// SPDX-License-Identifier: MIT
#pragma once
// The local time of day and date, from the system's clock.
#include "platform/clock_reading.h"

ClockReading ReadWallClock();

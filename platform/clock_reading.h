// SPDX-License-Identifier: MIT
#pragma once
// One reading of the local date and time of day, as the clock gives it.

struct ClockReading {
    int Year = 2000;
    int Month = 1;    // 1-12
    int Day = 1;      // 1-31
    int Weekday = 6;  // 0 Sunday to 6 Saturday
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    int Hundredths = 0;
};

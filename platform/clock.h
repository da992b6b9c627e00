#pragma once
// Local date and time of day, read once per call, and waits on the monotonic clock.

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

ClockReading ReadClock();
// Wait this many milliseconds; the terminal is brought up to date first.
void WaitMilliseconds(int milliseconds);

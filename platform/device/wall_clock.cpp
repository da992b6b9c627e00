// SPDX-License-Identifier: MIT
#include "platform/device/wall_clock.h"

#include <ctime>

ClockReading ReadWallClock()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    ClockReading reading;
    // tm_year counts from 1900 and tm_mon from 0.
    reading.Year = local.tm_year + 1900;
    reading.Month = local.tm_mon + 1;
    reading.Day = local.tm_mday;
    reading.Weekday = local.tm_wday;
    reading.Hour = local.tm_hour;
    reading.Minute = local.tm_min;
    reading.Second = local.tm_sec;
    // tv_nsec runs from 0 to 999,999,999, so dividing by ten million gives 0 to 99; 123,456,789 ns
    // reads as 12.
    reading.Hundredths = static_cast<int>(now.tv_nsec / 10'000'000);
    return reading;
}

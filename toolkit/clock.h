// SPDX-License-Identifier: MIT
#pragma once
// Clock readings, elapsed time across midnight, and the end-of-run summary pieces.
#include <string>

#include "platform/clock_reading.h"

double TimeOfDaySeconds();
// Whole hundredths since start, a time of day from TimeOfDaySeconds, counted as the clock
// counts them; midnight in between adds a day.
long HundredthsSince(double start);
// The same in seconds: exactly the number its two-decimal text reads as, so a time
// measured and the same time read back from a file compare equal.
double SecondsSince(double start);
std::string DateText(const ClockReading& now);  // e.g. Sat-4-March-1989
std::string TimeText(const ClockReading& now);  // hh:mm:ss
// "DATE: Sat-4-March-1989 14:05:09"
void ShowDateLine(const ClockReading& now);
// "ELAPSED: hh:mm:ss.cc" from programStart, a time of day, to now.
void ShowElapsed(double programStart, const ClockReading& now);
// The summary line that ends a played run: a blank, the date line, three blanks, the time
// elapsed since programStart; all of it from one reading of the clock, so that the date, the
// time and the elapsed time agree even across midnight.
void ShowSummaryLine(double programStart);

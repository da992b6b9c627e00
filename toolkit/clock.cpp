// SPDX-License-Identifier: MIT
#include "clock.h"

#include <cmath>

#include "platform/clock.h"
#include "platform/console.h"

namespace {

constexpr long HundredthsPerDay = 8640000;
const char Weekdays[] = "SunMonTueWedThuFriSat";
const char* const MonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                    "July",    "August",   "September", "October", "November", "December"};

std::string TwoDigits(int value)
{
    return {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

// The tens, then the units, flushed as one group.
void WriteTwoDigits(long value)
{
    WriteInteger(value / 10, 0);
    WriteInteger(value % 10, 0);
    PresentConsole();
}

long HundredthsOfDay(const ClockReading& r)
{
    return ((r.Hour * 60L + r.Minute) * 60 + r.Second) * 100 + r.Hundredths;
}

// Whole hundredths from start, a time of day, to now; midnight in between adds a day.
long HundredthsBetween(double start, const ClockReading& now)
{
    // start was whole hundredths too; its binary neighbour rounds back to them exactly.
    const long elapsed = HundredthsOfDay(now) - std::lround(start * 100);
    return elapsed < 0 ? elapsed + HundredthsPerDay : elapsed;
}

}  // namespace

double TimeOfDaySeconds()
{
    return HundredthsOfDay(ReadClock()) / 100.0;
}

long HundredthsSince(double start)
{
    return HundredthsBetween(start, ReadClock());
}

double SecondsSince(double start)
{
    return HundredthsSince(start) / 100.0;
}

std::string DateText(const ClockReading& r)
{
    return std::string(Weekdays + 3 * r.Weekday, 3) + "-" + std::to_string(r.Day) + "-" + MonthNames[r.Month - 1] +
           "-" + std::to_string(r.Year);
}

std::string TimeText(const ClockReading& r)
{
    return TwoDigits(r.Hour) + ":" + TwoDigits(r.Minute) + ":" + TwoDigits(r.Second);
}

void ShowDateLine(const ClockReading& now)
{
    WriteText("DATE: " + DateText(now) + " " + TimeText(now));
    PresentConsole();
}

void ShowElapsed(double programStart, const ClockReading& now)
{
    // Under a day, so hours are 0 to 23.
    const long hundredths = HundredthsBetween(programStart, now);
    const long seconds = hundredths / 100;
    WriteText("ELAPSED: ");
    PresentConsole();
    WriteTwoDigits(seconds / 3600);
    WriteChar(':');
    WriteTwoDigits(seconds % 3600 / 60);
    WriteChar(':');
    WriteTwoDigits(seconds % 60);
    WriteChar('.');
    WriteTwoDigits(hundredths % 100);
}

void ShowSummaryLine(double programStart)
{
    const ClockReading now = ReadClock();
    WriteChar(' ');
    ShowDateLine(now);
    WriteText("   ");
    ShowElapsed(programStart, now);
    WriteLineEnd();
}

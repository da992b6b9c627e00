#include "clock.h"

#include <cmath>

#include "platform/clock.h"
#include "platform/console.h"

namespace {

constexpr double SecondsPerDay = 86400;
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

}  // namespace

double TimeOfDaySeconds()
{
    const ClockReading r = ReadClock();
    return r.Hour * 3600.0 + r.Minute * 60.0 + r.Second + r.Hundredths / 100.0;
}

double SecondsSince(double start)
{
    double d = TimeOfDaySeconds() - start;
    if (d < 0)
        d += SecondsPerDay;
    return d;
}

std::string DateText()
{
    const ClockReading r = ReadClock();
    return std::string(Weekdays + 3 * r.Weekday, 3) + "-" + std::to_string(r.Day) + "-" + MonthNames[r.Month - 1] +
           "-" + std::to_string(r.Year);
}

std::string TimeText()
{
    const ClockReading r = ReadClock();
    return TwoDigits(r.Hour) + ":" + TwoDigits(r.Minute) + ":" + TwoDigits(r.Second);
}

void ShowDateLine()
{
    const std::string date = DateText();
    WriteText("DATE: " + date + " " + TimeText());
    PresentConsole();
}

void ShowElapsed(double programStart)
{
    // Whole hundredths, as the clock gives them: under a day, so hours are 0 to 23.
    const long hundredths = std::lround(SecondsSince(programStart) * 100);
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
    WriteChar(' ');
    ShowDateLine();
    WriteText("   ");
    ShowElapsed(programStart);
    WriteLineEnd();
}

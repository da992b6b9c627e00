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

void WriteTwoDigits(double value)
{
    WriteInteger(static_cast<long>(RealDiv(value, 10)), 0);
    WriteInteger(static_cast<long>(RealMod(value, 10)), 0);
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

double RealDiv(double dividend, double divisor)
{
    if (divisor == 0)
        divisor = 1;
    return std::trunc(dividend / divisor);
}

double RealMod(double dividend, double divisor)
{
    return std::trunc(dividend - divisor * RealDiv(dividend, divisor));
}

void ShowElapsed(double programStart)
{
    const double n = std::floor(SecondsSince(programStart) * 100 + 0.5);
    const double cc = std::fmod(n, 100);
    double s = std::floor(n / 100);
    const double hh = RealDiv(s, 3600);
    s = RealMod(s, 3600);
    const double mm = RealDiv(s, 60);
    const double ss = RealMod(s, 60);
    WriteText("ELAPSED: ");
    PresentConsole();
    WriteTwoDigits(hh);
    WriteChar(':');
    WriteTwoDigits(mm);
    WriteChar(':');
    WriteTwoDigits(ss);
    WriteChar('.');
    WriteTwoDigits(cc);
}

void ShowSummaryLine(double programStart)
{
    WriteChar(' ');
    ShowDateLine();
    WriteText("   ");
    ShowElapsed(programStart);
    WriteLineEnd();
}

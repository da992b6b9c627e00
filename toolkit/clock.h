#pragma once
// Clock readings, elapsed time across midnight, and the end-of-run summary pieces.
#include <string>

double TimeOfDaySeconds();
// Whole hundredths since start, a time of day from TimeOfDaySeconds, counted as the clock
// counts them; midnight in between adds a day.
long HundredthsSince(double start);
// The same in seconds: exactly the number its two-decimal text reads as, so a time
// measured and the same time read back from a file compare equal.
double SecondsSince(double start);
std::string DateText();  // e.g. Sat-4-March-1989
std::string TimeText();  // hh:mm:ss
void ShowDateLine();
// "ELAPSED: hh:mm:ss.cc" since programStart, a time of day.
void ShowElapsed(double programStart);
// The summary line that ends a played run: a blank, the date line, three blanks, the time
// elapsed since programStart.
void ShowSummaryLine(double programStart);

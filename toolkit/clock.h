#pragma once
// Clock readings, elapsed time across midnight, and the end-of-run summary pieces.
#include <string>

double TimeOfDaySeconds();
// Seconds since start, a time of day; midnight in between adds a day.
double SecondsSince(double start);
std::string DateText();  // e.g. Sat-4-March-1989
std::string TimeText();  // hh:mm:ss
void ShowDateLine();
// "ELAPSED: hh:mm:ss.cc" since programStart, a time of day.
void ShowElapsed(double programStart);
// The summary line that ends a played run: a blank, the date line, three blanks, the time
// elapsed since programStart.
void ShowSummaryLine(double programStart);

#pragma once
// What the terminal description says about the terminal, apart from curses.
#include <string>

// Why the terminal on this descriptor cannot be played on (unknown type, no
// cursor addressing), or none. Asked before curses starts, which would leave
// memory behind on failure.
const char* UnusableTerminal(int descriptor);
// Whether curses switches to a screen of its own, leaving the main one untouched.
bool UsesAlternateScreen();
// A capability's text as the terminal takes it, padding applied; empty when it has none.
std::string TerminfoText(const char* capability);
// A key capability's text as the terminal sends it; empty when it has none.
std::string TerminfoKeyString(const char* capability);

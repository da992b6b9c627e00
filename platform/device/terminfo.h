// SPDX-License-Identifier: MIT
#pragma once
// What the terminal description says about the terminal, apart from curses.
#include <string>

// Whether the terminal curses started on can place its cursor: a game needs it.
bool TerminalCanMoveCursor();
// Whether the terminal on this descriptor is one curses knows and that can place its cursor,
// asked without starting curses (for a help text that wants a screen of its own).
bool TerminalCanShowScreen(int descriptor);
// The report for a TERM this system has no description of: it names the value and the ways out.
std::string UnknownTerminalReport();
// Whether curses switches to a screen of its own, leaving the main one untouched.
bool UsesAlternateScreen();
// A capability's text as the terminal takes it, padding applied; empty when it has none.
std::string TerminfoText(const char* capability);
// The same for a capability that takes a number or a text, given it.
std::string TerminfoTextWith(const char* capability, int number);
std::string TerminfoTextWith(const char* capability, const std::string& text);
// Whether the description has the capability, its own extensions (Cs, Ss ...) included.
bool TerminfoHas(const char* capability);
// A key capability's text as the terminal sends it; empty when it has none.
std::string TerminfoKeyString(const char* capability);

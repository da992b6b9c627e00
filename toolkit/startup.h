// SPDX-License-Identifier: MIT
#pragma once
// Start-up conventions and the small console routines both games share.
#include <cstdint>
#include <string>
#include <vector>

// A program's own texts for the command line.
struct CommandLineTexts {
    std::string ProgramName;             // as the usage lines name it: "BASEHUNT"
    std::vector<std::string> HelpLines;  // shown after an empty line
    bool HelpOnItsOwnScreen = false;     // on a cleared 80-column screen in the normal colours
};

// Splits the command tail into arguments at every character of code 32 or
// less; shows the help text for a lone "?" and the usage text (which ends the
// run) for anything else. Returns the number of arguments.
int CheckCommandLine(const CommandLineTexts& texts);
// The help text; on its own screen only when standard output is a terminal that can show one.
void ShowHelp(const CommandLineTexts& texts);
// The two usage lines after an empty line, then the end of the run.
[[noreturn]] void ShowUsage(const CommandLineTexts& texts);

void NormalColors();     // yellow on black
void HighlightColors();  // black on green
void Beep();
void FlushKeyboard();
// The speaker at frequency Hz for duration ms, then 20 ms of silence.
void Tone(int frequency, int duration);

// Seeds the generator from the time of day; once a run.
void SeedRandomFromClock();
void SeedRandom(uint64_t seed);
// A whole number from low to high, both included; 0 when low > high.
int32_t RandomBetween(int32_t low, int32_t high);

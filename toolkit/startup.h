#pragma once
// Start-up conventions and the small console routines both games share.
#include <cstdint>

// Exit codes of the two ends that report a fault: a wrong command line (the
// shell's code for a usage error) and a fault of the program's own tables or
// calls (the conventional code for an internal software error).
constexpr int UsageExitCode = 2;
constexpr int ProgramErrorExitCode = 70;

// Splits the command tail into arguments at every character of code 32 or
// less; shows the help text for a lone "?" and the usage text (which ends the
// run) for anything else. Returns the number of arguments.
int CheckCommandLine();

// Each program defines these with its own texts.
void ShowHelp();
[[noreturn]] void ShowUsage();
// The two usage lines after an empty line, for the program named, then the end of the run.
[[noreturn]] void ShowUsageOf(const char* programName);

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

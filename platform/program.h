// SPDX-License-Identifier: MIT
#pragma once
// Every way a run ends. The terminal is restored first, whatever the end.
#include <functional>
#include <string>
#include <string_view>

#include "errors.h"

// Exit codes of the two ends that report a fault: a wrong command line (the
// shell's code for a usage error) and a fault of the program's own tables or
// calls (the conventional code for an internal software error).
constexpr int UsageExitCode = 2;
constexpr int ProgramErrorExitCode = 70;

// An end with this exit code.
[[noreturn]] void EndProgram(int exitCode);
// A failed input or output operation, or memory run out: a one-line report on standard error,
// and its number as the exit code. The report gives the number's own text, or what failed when
// that is known:
// "run-time error 106: invalid numeric format in tablerun.sta, line 17".
[[noreturn]] void RunTimeError(int errorNumber, std::string_view whatFailed = {});
// Work for the run to do when a hang-up or a termination ends it, before the terminal is
// given back; empty work for none. It must not use the console: the terminal may be gone.
// What it returns, if anything, is reported on standard error once the terminal is restored.
void WhenEndedBySignal(std::function<std::string()> work);
// The command tail: arguments joined by blanks, as the command line was typed.
void SetCommandTail(int argc, char** argv);
const char* CommandTail();
// The run's start, before anything else: the command tail, and an end with run-time error 203
// when memory runs out, in place of an exception nothing would catch.
void StartProgram(int argc, char** argv);

#pragma once
// Every way a run ends. The terminal is restored first, whatever the end.
#include <string_view>

#include "errors.h"

// A normal end with this exit code.
[[noreturn]] void EndProgram(int exitCode);
// A failed input or output operation: a one-line report on standard error, and its number as
// the exit code. The report gives the number's own text, or what failed when that is known:
// "run-time error 106: invalid numeric format in tablerun.sta, line 17".
[[noreturn]] void RunTimeError(int errorNumber, std::string_view whatFailed = {});
// The command tail: arguments joined by blanks, as the command line was typed.
void SetCommandTail(int argc, char** argv);
const char* CommandTail();

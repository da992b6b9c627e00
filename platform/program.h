#pragma once
// Every way a run ends. The terminal is restored first, whatever the end.

// A normal end with this exit code.
[[noreturn]] void EndProgram(int exitCode);
// A failed input or output operation: a one-line report on standard error, and its number as the exit code.
[[noreturn]] void RunTimeError(int errorNumber);
// The command tail: arguments joined by blanks, as the command line was typed.
void SetCommandTail(int argc, char** argv);
const char* CommandTail();

enum RunTimeErrorNumber {
    DiskWriteError = 101,
    InvalidNumericFormat = 106,
    WriteProtected = 150,
    DeviceNotReady = 152,
    DeviceWriteFault = 160,
    DeviceReadFault = 161,
    GeneralFailure = 162,
};

#pragma once
// Run-time error numbers, their texts, and the number for a failed operation's errno.

enum RunTimeErrorNumber {
    DiskWriteError = 101,
    InvalidNumericFormat = 106,
    WriteProtected = 150,
    DeviceNotReady = 152,
    DeviceWriteFault = 160,
    DeviceReadFault = 161,
    GeneralFailure = 162,
};

// The report's words for a number, e.g. "invalid numeric format".
const char* RunTimeErrorText(int number);
// 101 disk write error, 150 write-protected, 152 not ready, 160 write fault,
// 161 read fault, 162 anything else. reading picks 161 over 160 for I/O errors.
int ErrorNumberFor(int errnoValue, bool reading);

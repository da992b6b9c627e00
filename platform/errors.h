// SPDX-License-Identifier: MIT
#pragma once
// Run-time error numbers, their texts, the number for a failed operation's errno, a failed file
// operation, and the report that ends a run with one. A leaf: the program's end, the files and
// the device layer all use it.
#include <cerrno>
#include <string>
#include <string_view>

enum RunTimeErrorNumber {
    FileAccessDenied = 5,  // a file that may be neither written nor created
    DiskWriteError = 101,
    InvalidNumericFormat = 106,
    WriteProtected = 150,
    DeviceNotReady = 152,
    DeviceWriteFault = 160,
    DeviceReadFault = 161,
    GeneralFailure = 162,
    OutOfMemory = 203,  // the old runtime's heap overflow
};

// A failed file operation, for its run-time error report.
struct FileFault {
    int ErrorNumber = 0;      // 0: no fault
    std::string WhatFailed;   // e.g. "cannot read tablerun.sta: Input/output error"
};

// The report's words for a number, e.g. "invalid numeric format".
inline const char* RunTimeErrorText(int number)
{
    struct ErrorText {
        int Number;
        const char* Text;
    };
    static constexpr ErrorText Texts[] = {
        {FileAccessDenied, "file access denied"},  {DiskWriteError, "disk write error"},
        {InvalidNumericFormat, "invalid numeric format"},
        {WriteProtected, "disk is write-protected"}, {DeviceNotReady, "drive not ready"},
        {DeviceWriteFault, "device write fault"},  {DeviceReadFault, "device read fault"},
        {GeneralFailure, "hardware failure"},     {OutOfMemory, "out of memory"},
    };
    for (const ErrorText& e : Texts)
        if (e.Number == number)
            return e.Text;
    return "run-time error";
}

// 101 disk write error, 150 write-protected, 152 not ready, 160 write fault, 161 read
// fault, 203 out of memory, 162 anything else. reading picks 161 over 160 for I/O errors.
inline int ErrorNumberFor(int errnoValue, bool reading)
{
    struct ErrnoNumber {
        int Errno;
        int Number;
    };
    static constexpr ErrnoNumber Numbers[] = {
        {ENOSPC, DiskWriteError}, {EDQUOT, DiskWriteError}, {EFBIG, DiskWriteError},
        {EROFS, WriteProtected},  {ENXIO, DeviceNotReady},  {ENODEV, DeviceNotReady},
        {ENOTTY, DeviceNotReady}, {EPIPE, DeviceWriteFault}, {ENOMEM, OutOfMemory},
    };
    for (const ErrnoNumber& n : Numbers)
        if (n.Errno == errnoValue)
            return n.Number;
    if (errnoValue == EIO)
        return reading ? DeviceReadFault : DeviceWriteFault;
    return GeneralFailure;
}

// "run-time error 106: invalid numeric format in tablerun.sta, line 17": the number, then what
// failed where that is known, or else the number's own text.
inline std::string RunTimeErrorReport(int number, std::string_view whatFailed)
{
    return "run-time error " + std::to_string(number) + ": " +
           (whatFailed.empty() ? std::string(RunTimeErrorText(number)) : std::string(whatFailed));
}

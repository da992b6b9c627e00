// SPDX-License-Identifier: MIT
#pragma once
// Writes that fail part way: the platform's write call replaced by one that fails once, with a
// chosen error, at a chosen byte, so a test can see what a save leaves after a failed write.
#include <cerrno>
#include <string>
#include <unistd.h>

#include "platform/write_all.h"

// Fails once, with Error, at the byte after the first After bytes; every write before and after
// goes through.
struct FailingWrites {
    long long After = 0;
    int Error = EIO;
    bool Failed = false;
    long long Written = 0;
};

inline FailingWrites* CurrentFailingWrites = nullptr;

inline ssize_t WriteFailingOnce(int descriptor, const void* bytes, std::size_t count)
{
    FailingWrites& f = *CurrentFailingWrites;
    if (!f.Failed && f.Written + static_cast<long long>(count) > f.After) {
        if (f.Written >= f.After) {
            f.Failed = true;
            errno = f.Error;
            return -1;
        }
        count = static_cast<std::size_t>(f.After - f.Written);
    }
    const ssize_t written = write(descriptor, bytes, count);
    f.Written += written > 0 ? written : 0;
    return written;
}

// Puts the failing writes in place of the system's for as long as it lives.
struct WritesFailingOnce {
    explicit WritesFailingOnce(FailingWrites& failing)
    {
        CurrentFailingWrites = &failing;
        WriteCall = WriteFailingOnce;
    }
    ~WritesFailingOnce()
    {
        WriteCall = ::write;
        CurrentFailingWrites = nullptr;
    }
    WritesFailingOnce(const WritesFailingOnce&) = delete;
    WritesFailingOnce& operator=(const WritesFailingOnce&) = delete;
};

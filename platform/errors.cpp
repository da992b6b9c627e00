/*
 * Turns run-time error numbers into a report's words and errno values into run-time error numbers,
 * each by a linear search of a fixed table, with a fallback text or number for any value the table
 * lacks.
 */
#include "errors.h"

#include <cerrno>

namespace {

struct ErrorText {
    int Number;
    const char* Text;
};

const ErrorText ErrorTexts[] = {
    {DiskWriteError, "disk write error"},
    {InvalidNumericFormat, "invalid numeric format"},
    {WriteProtected, "disk is write-protected"},
    {DeviceNotReady, "drive not ready"},
    {DeviceWriteFault, "device write fault"},
    {DeviceReadFault, "device read fault"},
    {GeneralFailure, "hardware failure"},
};

struct ErrnoMapping {
    int Errno;
    int Number;
};

const ErrnoMapping Mappings[] = {
    {ENOSPC, DiskWriteError}, {EDQUOT, DiskWriteError}, {EFBIG, DiskWriteError},
    {EROFS, WriteProtected},  {ENXIO, DeviceNotReady},  {ENODEV, DeviceNotReady},
    {ENOTTY, DeviceNotReady}, {EPIPE, DeviceWriteFault},
};

}  // namespace

const char* RunTimeErrorText(int number)
{
    for (const ErrorText& e : ErrorTexts)
        if (e.Number == number)
            return e.Text;
    return "run-time error";
}

int ErrorNumberFor(int errnoValue, bool reading)
{
    for (const ErrnoMapping& m : Mappings)
        if (m.Errno == errnoValue)
            return m.Number;
    // EIO alone depends on direction: 161 for a read, 160 for a write; any other unlisted errno
    // gives 162.
    if (errnoValue == EIO)
        return reading ? DeviceReadFault : DeviceWriteFault;
    return GeneralFailure;
}

#include "errors.h"

#include <cerrno>

#include "program.h"

namespace {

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

int ErrorNumberFor(int errnoValue, bool reading)
{
    for (const ErrnoMapping& m : Mappings)
        if (m.Errno == errnoValue)
            return m.Number;
    if (errnoValue == EIO)
        return reading ? DeviceReadFault : DeviceWriteFault;
    return GeneralFailure;
}

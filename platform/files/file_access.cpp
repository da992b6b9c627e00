// SPDX-License-Identifier: MIT
#include "platform/files/file_access.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

#include "platform/errors.h"

namespace {

// False while another run holds a lock that conflicts.
bool TryLock(int descriptor, LockKind kind)
{
    struct flock lock {};
    lock.l_type = kind == LockKind::Shared ? F_RDLCK : F_WRLCK;
    lock.l_whence = SEEK_SET;  // from the start, length 0: the whole file, however long it grows
    if (fcntl(descriptor, F_SETLK, &lock) == 0)
        return true;
    return errno != EACCES && errno != EAGAIN && errno != EINTR;
}

}  // namespace

FileFault FaultOf(const char* action, const std::string& name, bool reading)
{
    const int error = errno;
    return FileFault{ErrorNumberFor(error, reading), std::string("cannot ") + action + " " + name + ": " +
                                                         std::strerror(error)};
}

FileFault LockNotGot(const std::string& name)
{
    return FileFault{GeneralFailure, "gave up waiting: another run kept " + name + " locked"};
}

bool IsRegularFile(int descriptor)
{
    struct stat status {};
    return fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
}

bool LockWhole(int descriptor, LockKind kind, const LockWait& wait)
{
    return WaitUntil([descriptor, kind] { return TryLock(descriptor, kind); }, wait);
}

bool NameLeadsTo(const std::string& name, int descriptor)
{
    struct stat byName {};
    struct stat open {};
    if (fstat(descriptor, &open) != 0)
        return true;
    if (stat(name.c_str(), &byName) != 0)
        return errno != ENOENT;  // gone: another run renamed its new file in, or none is there yet
    return byName.st_dev == open.st_dev && byName.st_ino == open.st_ino;
}

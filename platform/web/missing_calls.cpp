// SPDX-License-Identifier: MIT
// Calls the C library declares but Emscripten's in-memory file system lacks, answered as a
// Linux file system without the feature answers them, so the saving code takes its plain path.
#include <cerrno>
#include <fcntl.h>
#include <sys/xattr.h>

extern "C" {

int fallocate(int, int, off_t, off_t)
{
    errno = EOPNOTSUPP;
    return -1;
}

ssize_t flistxattr(int, char*, size_t)
{
    return 0;  // no extended attributes
}

}  // extern "C"

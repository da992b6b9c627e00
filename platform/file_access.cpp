// SPDX-License-Identifier: MIT
#include "file_access.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include "clock.h"
#include "console.h"
#include "errors.h"

namespace {

constexpr int LockLookEveryMs = 50;
constexpr int NoticeAfterMs = 500;
constexpr int EndingRunGivesUpAfterMs = 3000;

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

// A pause that nothing acts on: the run is already ending.
void PauseWhileEnding(int milliseconds)
{
    timespec pause{0, milliseconds * 1'000'000L};
    nanosleep(&pause, nullptr);
}

// Written where the cursor stands, which stays there for the next message.
void WriteInPlace(const std::string& text)
{
    const int column = CursorColumn();
    const int row = CursorRow();
    WriteText(text);
    MoveCursor(column, row);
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

// Looks again and again rather than blocking in the lock call, so that keys and signals are
// acted on while another run holds the file.
bool LockWhole(int descriptor, LockKind kind, const LockWait& wait)
{
    const bool noticeWanted = !wait.Ending && !wait.Notice.empty() && ConsoleIsScreen();
    bool noticeShown = false;
    for (int waitedMs = 0; !TryLock(descriptor, kind); waitedMs += LockLookEveryMs) {
        if (wait.Ending) {
            if (waitedMs >= EndingRunGivesUpAfterMs)
                return false;
            PauseWhileEnding(LockLookEveryMs);
            continue;
        }
        if (noticeWanted && !noticeShown && waitedMs >= NoticeAfterMs) {
            WriteInPlace(wait.Notice);
            noticeShown = true;
        }
        CheckBreak();
        WaitMilliseconds(LockLookEveryMs);  // a hang-up, a termination or Ctrl-Z is acted on here
    }
    if (noticeShown)
        WriteInPlace(std::string(wait.Notice.size(), ' '));
    return true;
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

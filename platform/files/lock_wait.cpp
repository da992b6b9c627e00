// SPDX-License-Identifier: MIT
#include "platform/files/lock_wait.h"

#include <time.h>

namespace {

constexpr int LookEveryMs = 50;
constexpr int NoticeAfterMs = 500;

// The caller's pause, or a plain one that nothing acts on.
void Pause(const LockWait& wait, int milliseconds)
{
    if (wait.Pause != nullptr) {
        wait.Pause(milliseconds);
        return;
    }
    timespec pause{0, milliseconds * 1'000'000L};
    nanosleep(&pause, nullptr);
}

}  // namespace

bool WaitUntil(const std::function<bool()>& got, const LockWait& wait)
{
    const bool noticeWanted = wait.Say != nullptr && !wait.Notice.empty();
    bool noticeShown = false;
    // waitedMs counts only the pauses, not time spent in got() or Look; with GiveUpAfterMs 3000
    // the wait ends at the 61st failed look, after 60 pauses, and 0 gives up at the first without
    // pausing.
    for (int waitedMs = 0; !got(); waitedMs += LookEveryMs) {
        if (wait.GiveUpAfterMs >= 0 && waitedMs >= wait.GiveUpAfterMs)
            return false;
        // The notice first shows at waitedMs 500, after ten pauses.
        if (noticeWanted && !noticeShown && waitedMs >= NoticeAfterMs) {
            wait.Say(wait.Notice);
            noticeShown = true;
        }
        if (wait.Look != nullptr)
            wait.Look();
        Pause(wait, LookEveryMs);
    }
    // Blanks of the notice's length write over it.
    if (noticeShown)
        wait.Say(std::string(wait.Notice.size(), ' '));
    return true;
}

// SPDX-License-Identifier: MIT
#include "platform/device/signals.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include "platform/device/monotonic.h"

namespace {

volatile sig_atomic_t BreakArrived = 0;
volatile sig_atomic_t EndingSignal = 0;
volatile sig_atomic_t EndingSignalCount = 0;
volatile sig_atomic_t SuspendArrived = 0;
volatile sig_atomic_t RedrawWanted = 0;
volatile sig_atomic_t ContinuedCount = 0;
volatile sig_atomic_t LetGoDescriptor = -1;
volatile sig_atomic_t LookDescriptor = -1;  // the same output, never let go: where its room is looked at
volatile sig_atomic_t NullDescriptor = -1;
volatile sig_atomic_t LetGo = 0;
volatile sig_atomic_t TimeIsUp = 0;
bool Watching = false;

// From a handler: only calls safe there, and errno as the interrupted code left it.
void LetGoOfOutput()
{
    const int error = errno;
    if (LetGoDescriptor >= 0 && NullDescriptor >= 0 && dup2(NullDescriptor, LetGoDescriptor) >= 0)
        LetGo = 1;
    errno = error;
}

bool TakesNoOutputNow(int descriptor)
{
    const int error = errno;
    pollfd output{descriptor, POLLOUT, 0};
    const bool none = poll(&output, 1, 0) == 0;
    errno = error;
    return none;
}

void NoteBreak(int)
{
    BreakArrived = 1;
}

// The one handler that does more than note: a run blocked in curses' write to a terminal that
// takes nothing would never come to act on the note, nor save.
void NoteEnding(int signalNumber)
{
    EndingSignal = signalNumber;
    EndingSignalCount = EndingSignalCount + 1;
    if (LookDescriptor >= 0 && TakesNoOutputNow(LookDescriptor))
        LetGoOfOutput();
}

volatile sig_atomic_t EndsWritesMs = 0;

void ArmEndsTimer()
{
    itimerval once{};
    once.it_value.tv_sec = EndsWritesMs / 1000;
    once.it_value.tv_usec = (EndsWritesMs % 1000) * 1000;
    setitimer(ITIMER_REAL, &once, nullptr);
}

// A terminal that takes output when the time is up is only slow, or the run was stopped or kept
// from the processor meanwhile: its writes get another while. Only one that takes nothing is let go.
void NoteEndsTimeUp(int)
{
    const int error = errno;
    if (LookDescriptor >= 0 && !TakesNoOutputNow(LookDescriptor)) {
        ArmEndsTimer();
        errno = error;
        return;
    }
    TimeIsUp = 1;
    LetGoOfOutput();
    errno = error;
}

void NoteSuspend(int)
{
    SuspendArrived = 1;
}

void NoteRedraw(int)
{
    RedrawWanted = 1;
}

void NoteContinue(int)
{
    RedrawWanted = 1;
    ContinuedCount = ContinuedCount + 1;
}

struct Watched {
    int Signal;
    void (*Handler)(int);
};

const Watched WatchedSignals[] = {
    {SIGINT, NoteBreak},   {SIGHUP, NoteEnding},  {SIGTERM, NoteEnding}, {SIGQUIT, NoteEnding},
    {SIGTSTP, NoteSuspend}, {SIGTTIN, NoteSuspend}, {SIGWINCH, NoteRedraw}, {SIGCONT, NoteContinue},
};

sigset_t WatchedSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (const Watched& w : WatchedSignals)
        sigaddset(&set, w.Signal);
    return set;
}

// No SA_RESTART: a signal must wake a blocked key wait. The other watched
// signals wait while a handler runs, so that no two note at once.
void Install(int signalNumber, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_mask = WatchedSet();
    sigaction(signalNumber, &action, nullptr);
}

bool AnythingArrived()
{
    return BreakArrived || EndingSignal || SuspendArrived || RedrawWanted;
}

}  // namespace

void WatchSignals()
{
    if (Watching)
        return;
    Watching = true;
    for (const Watched& w : WatchedSignals)
        Install(w.Signal, w.Handler);
    // A closed pipe on standard output is reported as a write fault, not a silent death.
    Install(SIGPIPE, SIG_IGN);
}

PendingSignals TakePendingSignals()
{
    // Blocked while taken, so that nothing that arrives meanwhile is cleared unseen.
    const sigset_t watched = WatchedSet();
    sigset_t previous;
    sigprocmask(SIG_BLOCK, &watched, &previous);
    const PendingSignals pending{BreakArrived != 0, SuspendArrived != 0, RedrawWanted != 0, EndingSignal};
    BreakArrived = 0;
    SuspendArrived = 0;
    RedrawWanted = 0;
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    return pending;
}

bool StopProcess()
{
    const int continuedBefore = ContinuedCount;
    Install(SIGTSTP, SIG_DFL);
    raise(SIGTSTP);
    Install(SIGTSTP, NoteSuspend);
    return ContinuedCount != continuedBefore;
}

void LetGoOfOnEnding(int descriptor)
{
    if (NullDescriptor < 0)
        NullDescriptor = open("/dev/null", O_WRONLY | O_CLOEXEC);
    LookDescriptor = descriptor < 0 ? -1 : fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    LetGoDescriptor = descriptor;
}

bool OutputLetGo()
{
    return LetGo != 0;
}

void BoundTheEndsWrites(int milliseconds)
{
    Install(SIGALRM, NoteEndsTimeUp);
    EndsWritesMs = milliseconds;
    ArmEndsTimer();
}

bool EndsTimeIsUp()
{
    return TimeIsUp != 0;
}

int EndingSignalsSoFar()
{
    return EndingSignalCount;
}

void SetTheTerminalFromTheBackground()
{
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGTTOU);
    sigprocmask(SIG_BLOCK, &stops, nullptr);
}

bool WaitForInputOrSignal(int descriptor, long long until)
{
    // Blocked while the flags are checked, so a signal cannot slip in before the wait starts.
    const sigset_t watched = WatchedSet();
    sigset_t previous;
    sigprocmask(SIG_BLOCK, &watched, &previous);
    pollfd input{descriptor, POLLIN, 0};
    const long long left = until < 0 ? 0 : std::max(until - MonotonicNanoseconds(), 0LL);
    const timespec timeout{static_cast<time_t>(left / 1'000'000'000), static_cast<long>(left % 1'000'000'000)};
    if (!AnythingArrived())
        ppoll(&input, 1, until < 0 ? nullptr : &timeout, &previous);
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    return (input.revents & (POLLHUP | POLLERR | POLLNVAL)) == 0;
}

void WaitForSignalUntil(long long monotonicNanoseconds)
{
    // Only an ending returns at once: a break, stop or redraw still pending is the front door's to act on.
    const sigset_t watched = WatchedSet();
    sigset_t previous;
    sigprocmask(SIG_BLOCK, &watched, &previous);
    const long long left = monotonicNanoseconds - MonotonicNanoseconds();
    if (!EndingSignal && left > 0) {
        const timespec timeout{static_cast<time_t>(left / 1'000'000'000), static_cast<long>(left % 1'000'000'000)};
        ppoll(nullptr, 0, &timeout, &previous);
    }
    sigprocmask(SIG_SETMASK, &previous, nullptr);
}

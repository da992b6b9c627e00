#include "platform/device/signals.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <utility>
#include <signal.h>

#include "platform/device.h"
#include "platform/device/monotonic.h"
#include "platform/device/terminal.h"

namespace {

volatile sig_atomic_t BreakArrived = 0;
volatile sig_atomic_t EndingSignal = 0;
volatile sig_atomic_t EndingSignalCount = 0;
volatile sig_atomic_t SuspendArrived = 0;
volatile sig_atomic_t RedrawWanted = 0;
bool Watching = false;
std::function<std::string()> EndingWork;

void NoteBreak(int)
{
    BreakArrived = 1;
}

void NoteEnding(int signalNumber)
{
    EndingSignal = signalNumber;
    EndingSignalCount = EndingSignalCount + 1;
}

void NoteSuspend(int)
{
    SuspendArrived = 1;
}

void NoteRedraw(int)
{
    RedrawWanted = 1;
}

struct Watched {
    int Signal;
    void (*Handler)(int);
};

const Watched WatchedSignals[] = {
    {SIGINT, NoteBreak},   {SIGHUP, NoteEnding},  {SIGTERM, NoteEnding}, {SIGQUIT, NoteEnding},
    {SIGTSTP, NoteSuspend}, {SIGWINCH, NoteRedraw}, {SIGCONT, NoteRedraw},
};

// No SA_RESTART: a signal must wake a blocked key wait.
void Install(int signalNumber, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signalNumber, &action, nullptr);
}

void WatchedSet(sigset_t& set)
{
    sigemptyset(&set);
    for (const Watched& w : WatchedSignals)
        sigaddset(&set, w.Signal);
}

bool AnythingArrived()
{
    return BreakArrived || EndingSignal || SuspendArrived || RedrawWanted;
}

// Once continued, an end that arrived meanwhile (kill %1 sends SIGCONT with it)
// comes before anything touches the terminal, and a terminal that is no longer
// ours ends the run as a hang-up rather than take writes the shell never reads.
void Suspend()
{
    SuspendTerminal();
    Install(SIGTSTP, SIG_DFL);
    raise(SIGTSTP);
    Install(SIGTSTP, NoteSuspend);
    for (;;) {
        if (EndingSignal)
            EndBySignal(EndingSignal);
        if (ResumeTerminal())
            break;
        if (errno != EINTR)
            EndBySignal(SIGHUP);
    }
    RedrawWanted = 1;
}

}  // namespace

void DeviceWhenEndedBySignal(std::function<std::string()> work)
{
    EndingWork = std::move(work);
}

void EndBySignal(int signalNumber)
{
    // The run's own last work comes first, before anything that might wait on a terminal that is gone.
    const std::function<std::string()> work = std::exchange(EndingWork, nullptr);
    DeviceExit(128 + signalNumber, work ? work() : std::string());
}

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

void ActOnSignals()
{
    if (EndingSignal)
        EndBySignal(EndingSignal);
    if (SuspendArrived) {
        SuspendArrived = 0;
        Suspend();
    }
    if (RedrawWanted) {
        RedrawWanted = 0;
        RedrawTerminal();
    }
}

int EndingSignalsSoFar()
{
    return EndingSignalCount;
}

bool TakeBreakSignal()
{
    const bool arrived = BreakArrived;
    BreakArrived = 0;
    return arrived;
}

bool WaitForInputOrSignal(int descriptor, long long until)
{
    // Blocked while the flags are checked, so a signal cannot slip in before the wait starts.
    sigset_t watched;
    sigset_t previous;
    WatchedSet(watched);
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
    // Only a waiting ending returns at once: a break, stop or redraw still pending is the flow's to act on.
    sigset_t watched;
    sigset_t previous;
    WatchedSet(watched);
    sigprocmask(SIG_BLOCK, &watched, &previous);
    const long long left = monotonicNanoseconds - MonotonicNanoseconds();
    if (!EndingSignal && left > 0) {
        const timespec timeout{static_cast<time_t>(left / 1'000'000'000), static_cast<long>(left % 1'000'000'000)};
        ppoll(nullptr, 0, &timeout, &previous);
    }
    sigprocmask(SIG_SETMASK, &previous, nullptr);
}

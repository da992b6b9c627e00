// SPDX-License-Identifier: MIT
// The device's front door: every routine the platform calls, and the one
// place that acts on signals (the end, a stop, a redraw). The files below it
// only record, read, draw, sound and restore, and say what happened.
#include "platform/device.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <utility>

#include "platform/device/drawing.h"
#include "platform/device/keyboard.h"
#include "platform/device/locale.h"
#include "platform/device/monotonic.h"
#include "platform/device/output.h"
#include "platform/device/signals.h"
#include "platform/device/speaker.h"
#include "platform/device/terminal.h"
#include "platform/device/wall_clock.h"
#include "platform/errors.h"

namespace {

// A shell takes the terminal back when it sees a stop. A continue sent before
// it saw it (kill -CONT at the wrong moment) resumes us in front, and the
// shell takes the terminal all the same, a moment later; for a while after a
// resume the key wait looks now and then whether that happened.
constexpr long long FrontSettlesNanoseconds = 3'000'000'000;
constexpr long long FrontLookNanoseconds = 50'000'000;
// A run ended by a signal lets go of a terminal that has taken nothing for this long (a stalled
// connection) and ends, so that a shutdown's kill finds it gone.
constexpr int EndingWritesMs = 2000;

struct DeviceState {
    const ScreenModel* Presented = nullptr;  // the console's live model, once presented
    bool BreakPending = false;               // Ctrl-C taken from the signals and not yet asked for
    long long LookAtFrontUntil = 0;          // on the monotonic clock; 0: not looking
    std::function<std::string()> EndingWork;
};

DeviceState Device;

// What every entry point needs before it touches the terminal or standard output.
void Prepare()
{
    WatchSignals();
    SetLocaleFromEnvironment();
}

// The run's own last work comes first, before anything that might wait on a terminal that is
// gone or takes nothing; then the terminal has a while to take the end, and no longer.
[[noreturn]] void EndBySignal(int signalNumber)
{
    const std::function<std::string()> work = std::exchange(Device.EndingWork, nullptr);
    const std::string report = work ? work() : std::string();
    BoundTheEndsWrites(EndingWritesMs);
    DeviceExit(128 + signalNumber, report);
}

PendingSignals TakeSignals()
{
    const PendingSignals pending = TakePendingSignals();
    Device.BreakPending = Device.BreakPending || pending.Break;
    return pending;
}

// Takes in what was typed; false when the terminal has gone away. Where the game reads the
// terminal's interrupt character itself, that character is Ctrl-C.
bool TakeInKeys()
{
    if (!TakeInTypedBytes(TerminalInputDescriptor()))
        return false;
    const int interrupt = BreakCharacter();
    if (interrupt >= 0 && InterruptTyped(static_cast<char>(interrupt)))
        Device.BreakPending = true;
    return true;
}

// Ctrl-C typed while the game writes or sounds is noticed as a signal would be.
void TakeInBreak()
{
    if (BreakCharacter() >= 0)
        TakeInKeys();
}

void Draw(const ScreenModel& screen)
{
    // Keys typed while the enlarge request showed are not played, even those not yet
    // read; those typed once the screen is back are.
    if (DrawingClearsRequest(screen))
        DeviceDiscardKeys();
    DrawScreen(screen);
}

void Redraw()
{
    if (!TakeInTerminalSize())
        return;
    if (Device.Presented != nullptr)
        Draw(*Device.Presented);
    else
        UpdateTerminal();
}

// Once continued, an end that arrived meanwhile (kill %1 sends SIGCONT with it)
// comes before anything touches the terminal, and a terminal that is no longer
// ours ends the run as a hang-up rather than take writes the shell never reads.
void Suspend()
{
    SuspendTerminal();
    bool stopped = StopProcess();
    for (;;) {
        if (const int ending = TakeSignals().Ending; ending != 0)
            EndBySignal(ending);
        const Resumed resumed = ResumeTerminal();
        if (resumed == Resumed::Yes)
            break;
        // In the background, and no shell left to bring us back: as a hang-up.
        if (resumed == Resumed::TerminalLost || (resumed == Resumed::InBackground && !stopped))
            EndBySignal(SIGHUP);
        if (resumed == Resumed::InBackground)
            stopped = StopProcess();
    }
    Device.LookAtFrontUntil = MonotonicNanoseconds() + FrontSettlesNanoseconds;
}

// The shell took the terminal after a resume, while we were not looking.
bool FrontLost()
{
    if (Device.LookAtFrontUntil == 0)
        return false;
    if (MonotonicNanoseconds() >= Device.LookAtFrontUntil)
        Device.LookAtFrontUntil = 0;
    return !TerminalInFront();
}

// A key begun waits only briefly for its rest, and the front is looked at while it may still change.
long long KeyWaitUntil()
{
    const long long keyRest = KeyBegunUntil();
    if (Device.LookAtFrontUntil == 0)
        return keyRest;
    const long long look = MonotonicNanoseconds() + FrontLookNanoseconds;
    return keyRest < 0 ? look : std::min(keyRest, look);
}

// End on a hang-up or termination, stop on Ctrl-Z or in the background, redraw
// after a resize or a resume. Ctrl-C is kept for the next DeviceActOnSignals or key wait.
void ActOnSignals()
{
    TakeInBreak();
    const PendingSignals pending = TakeSignals();
    if (pending.Ending != 0)
        EndBySignal(pending.Ending);
    const bool suspend = pending.Suspend || FrontLost();
    if (suspend)
        Suspend();
    if (suspend || pending.Redraw)
        Redraw();
}

bool TakeBreak()
{
    return std::exchange(Device.BreakPending, false);
}

// Take the terminal over on first use; a run without one ends here.
void StartOrEnd()
{
    Prepare();
    if (TerminalActive())
        return;
    if (const std::optional<TerminalFault> fault = StartTerminal())
        DeviceExit(fault->ExitCode, fault->Report);
    SetTheTerminalFromTheBackground();
}

}  // namespace

void DevicePresent(const ScreenModel& screen)
{
    StartOrEnd();
    ActOnSignals();
    Device.Presented = &screen;
    Draw(screen);
}

void DeviceBell()
{
    RingBell();
}

int DeviceWriteStandardOutput(std::string_view bytes)
{
    Prepare();
    const int error = WritePlainText(bytes);
    if (error == 0)
        return 0;
    ActOnSignals();  // ended by a signal, not by a fault
    return ErrorNumberFor(error, false);
}

bool DeviceStandardOutputIsTerminal()
{
    return StandardOutputCanShowScreen();
}

int DeviceTerminalRows()
{
    StartOrEnd();
    return TerminalRowsShown();
}

int DeviceReadKeyCode()
{
    StartOrEnd();
    for (;;) {
        ActOnSignals();
        if (!TakeInKeys())
            EndBySignal(SIGHUP);  // the terminal has gone away: as a hang-up
        if (TakeBreak())
            return -1;
        if (EnlargeRequestShown())
            ForgetKeys();  // paused: what is typed is not seen, so it does nothing
        if (const std::optional<int> code = NextKeyCode())
            return *code;
        if (!WaitForInputOrSignal(TerminalInputDescriptor(), KeyWaitUntil()))
            EndBySignal(SIGHUP);
    }
}

void DeviceDiscardKeys()
{
    TakeInBreak();  // a Ctrl-C among the keys discarded still ends the run
    ForgetKeys();
    DiscardTerminalInput();
}

bool DeviceActOnSignals()
{
    WatchSignals();
    ActOnSignals();
    return TakeBreak();
}

ClockReading DeviceClock()
{
    return ReadWallClock();
}

void DeviceSleepMilliseconds(int milliseconds)
{
    SoundWait wait = StartSoundWait(milliseconds);
    while (const std::optional<long long> next = FeedSoundWait(wait)) {
        WaitForSignalUntil(*next);
        ActOnSignals();  // a hang-up or termination ends the run here, mid-tone
    }
}

void DeviceToneOn(int frequency)
{
    SpeakerToneOn(frequency);
}

void DeviceToneOff()
{
    SpeakerToneOff();
}

// A terminal's files are the folder's own, shared through their own locks, and a run that is
// ended keeps its games by its hang-up save: it keeps no pending save.
std::optional<HeldFile> DeviceTryHoldFile(const std::string&)
{
    return HeldFile{};
}

void DeviceReleaseFile(const std::string&, const FileRelease&) {}

void DeviceWhenEndedBySignal(std::function<std::string()> work)
{
    Device.EndingWork = std::move(work);
}

void DeviceExit(int exitCode, std::string_view report)
{
    SpeakerShutdown();
    std::fflush(stdout);
    SetTheTerminalFromTheBackground();  // the end must not wait for a shell that may never bring us back
    RestoreTerminal(Device.Presented);
    if (!report.empty()) {
        const std::string line = std::string(program_invocation_short_name) + ": " + std::string(report) + "\n";
        WriteAllBytes(STDERR_FILENO, line);
    }
    std::exit(exitCode);
}

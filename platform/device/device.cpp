// SPDX-License-Identifier: MIT
// The device's front door: every routine the platform calls, and the one
// place that acts on signals (the end, a stop, a redraw). The files below it
// only record, read, draw, sound and restore, and say what happened.
#include "platform/device.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <utility>

#include "platform/device/drawing.h"
#include "platform/device/keyboard.h"
#include "platform/device/locale.h"
#include "platform/device/output.h"
#include "platform/device/signals.h"
#include "platform/device/speaker.h"
#include "platform/device/terminal.h"
#include "platform/device/wall_clock.h"
#include "platform/errors.h"

namespace {

struct DeviceState {
    const ScreenModel* Presented = nullptr;  // the console's live model, once presented
    bool BreakPending = false;               // Ctrl-C taken from the signals and not yet asked for
    std::function<std::string()> EndingWork;
};

DeviceState Device;

// What every entry point needs before it touches the terminal or standard output.
void Prepare()
{
    WatchSignals();
    SetLocaleFromEnvironment();
}

// The run's own last work comes first, before anything that might wait on a terminal that is gone.
[[noreturn]] void EndBySignal(int signalNumber)
{
    const std::function<std::string()> work = std::exchange(Device.EndingWork, nullptr);
    DeviceExit(128 + signalNumber, work ? work() : std::string());
}

PendingSignals TakeSignals()
{
    const PendingSignals pending = TakePendingSignals();
    Device.BreakPending = Device.BreakPending || pending.Break;
    return pending;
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
    StopProcess();
    for (;;) {
        if (const int ending = TakeSignals().Ending; ending != 0)
            EndBySignal(ending);
        const Resumed resumed = ResumeTerminal();
        if (resumed == Resumed::Yes)
            return;
        if (resumed == Resumed::TerminalLost)
            EndBySignal(SIGHUP);
    }
}

// End on a hang-up or termination, stop on Ctrl-Z, redraw after a resize or a
// resume. Ctrl-C is kept for the next DeviceActOnSignals or key wait.
void ActOnSignals()
{
    const PendingSignals pending = TakeSignals();
    if (pending.Ending != 0)
        EndBySignal(pending.Ending);
    if (pending.Suspend)
        Suspend();
    if (pending.Suspend || pending.Redraw)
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
    if (const std::optional<TerminalFault> fault = StartTerminal())
        DeviceExit(fault->ExitCode, fault->Report);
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
        if (TakeBreak())
            return -1;
        if (!TakeInTypedBytes(TerminalInputDescriptor()))
            EndBySignal(SIGHUP);  // the terminal has gone away: as a hang-up
        if (EnlargeRequestShown())
            ForgetKeys();  // paused: what is typed is not seen, so it does nothing
        if (const std::optional<int> code = NextKeyCode())
            return *code;
        // A key begun waits only briefly for its rest.
        if (!WaitForInputOrSignal(TerminalInputDescriptor(), KeyBegunUntil()))
            EndBySignal(SIGHUP);
    }
}

void DeviceDiscardKeys()
{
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

void DeviceWhenEndedBySignal(std::function<std::string()> work)
{
    Device.EndingWork = std::move(work);
}

void DeviceExit(int exitCode, std::string_view report)
{
    SpeakerShutdown();
    std::fflush(stdout);
    LetTheEndSetTheTerminal();
    RestoreTerminal(Device.Presented);
    if (!report.empty()) {
        const std::string line = std::string(program_invocation_short_name) + ": " + std::string(report) + "\n";
        WriteAllBytes(STDERR_FILENO, line);
    }
    std::exit(exitCode);
}

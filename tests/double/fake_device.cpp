// SPDX-License-Identifier: MIT
#include "fake_device.h"

#include <deque>
#include <functional>
#include <utility>

#include "platform/console.h"
#include "platform/device.h"

namespace {

// A key the test has queued. AfterMs is added to the double's clock only when a read moves the key
// into TypedAhead, so the key seems to arrive that long after the program began waiting for it.
struct ScriptedKey {
    int Code;
    int AfterMs;
};

// All of the double's state sits in one value, so FakeReset can start each test afresh by
// assigning a default FakeState. Reads take keys from TypedAhead first and fall back to Script;
// DeviceDiscardKeys empties TypedAhead only, so scripted keys survive a flush.
struct FakeState {
    std::deque<ScriptedKey> Script;
    std::deque<int> TypedAhead;
    bool BreakPending = false;
    int EndingSignal = 0;
    std::function<std::string()> EndingWork;
    ClockReading Start;
    // Milliseconds added to Start by key delays, sleeps, FakeAdvanceMs and clock readings;
    // DeviceClock works out the time of day from Start plus this.
    long long NowMs = 0;
    long long MsPerReading = 0;
    std::vector<ToneRecord> Tones;
    bool ToneSounding = false;
    int Bells = 0;
    int Presents = 0;
    std::string StandardOutput;
    int TerminalRows = ScreenRows;
    int HoldBusy = 0;
    std::function<void()> HoldBusyWork;
    std::deque<HeldFile> HoldFinds;
    int Holds = 0;
    std::vector<ReleaseRecord> Releases;
};

FakeState State;

// month runs from 1 to 12. Under the leap-year rule 2024 and 2000 give February 29 days, while
// 2100 gives 28.
int DaysInMonth(int year, int month)
{
    static const int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : Days[month - 1];
}

// Carries an overflowing day into the month and the year: 31 December 2026 becomes 1 January 2027.
// Weekday wraps from 6 back to 0.
void NextDay(ClockReading& r)
{
    r.Weekday = (r.Weekday + 1) % 7;
    if (++r.Day <= DaysInMonth(r.Year, r.Month))
        return;
    r.Day = 1;
    if (++r.Month <= 12)
        return;
    r.Month = 1;
    ++r.Year;
}

}  // namespace

// Only ProgramEnded is caught; OutOfScriptedKeys and any other exception pass on to the caller.
std::optional<ProgramEnded> EndOfRun(const std::function<void()>& step)
{
    try {
        step();
    } catch (const ProgramEnded& end) {
        return end;
    }
    return std::nullopt;
}

void FakeReset()
{
    State = FakeState{};
    State.Start = ClockReading{2026, 12, 16, 3, 10, 0, 0, 0};
    ResetConsole();
}

void FakeKeys(std::string_view codes, int afterMs)
{
    for (char c : codes)
        FakeKey(static_cast<unsigned char>(c), afterMs);
}

void FakeKey(int code, int afterMs)
{
    State.Script.push_back(ScriptedKey{code, afterMs});
}

// An extended key takes two reads: a 0 that carries the delay, then the scan code, which arrives
// with no further delay.
void FakeExtendedKey(int scanCode, int afterMs)
{
    FakeKey(0, afterMs);
    FakeKey(scanCode);
}

void FakeTypeAhead(std::string_view codes)
{
    for (char c : codes)
        State.TypedAhead.push_back(static_cast<unsigned char>(c));
}

void FakeBreak()
{
    State.BreakPending = true;
}

void FakeSignal(int signalNumber)
{
    State.EndingSignal = signalNumber;
}

namespace {

// As the device acts on a hang-up or termination: the run's ending work, then the end.
void ActOnEndingSignal()
{
    if (State.EndingSignal == 0)
        return;
    // The work is taken out before it runs, so it runs at most once. EndingSignal stays set, and
    // every later read or signal check ends the run again, this time with an empty report.
    const std::function<std::string()> work = std::exchange(State.EndingWork, nullptr);
    // The exit code is 128 plus the signal number, so signal 15 gives 143. DeviceExit throws
    // ProgramEnded rather than returning.
    DeviceExit(128 + State.EndingSignal, work ? work() : std::string());
}

}  // namespace

int FakeKeysLeft()
{
    return static_cast<int>(State.Script.size() + State.TypedAhead.size());
}

void FakeSetClock(ClockReading reading)
{
    State.Start = reading;
    State.NowMs = 0;
}

// The date comes from the current reading, so it already includes any rollover past midnight.
// FakeSetClock then restarts NowMs at zero from the new time.
void FakeSetTimeOfDay(int hour, int minute, int second, int hundredths)
{
    ClockReading r = DeviceClock();
    r.Hour = hour;
    r.Minute = minute;
    r.Second = second;
    r.Hundredths = hundredths;
    FakeSetClock(r);
}

void FakeClockMovesOnEachReading(long long milliseconds)
{
    State.MsPerReading = milliseconds;
}

void FakeAdvanceMs(long long milliseconds)
{
    State.NowMs += milliseconds;
}

long long FakeNowMs()
{
    return State.NowMs;
}

const std::vector<ToneRecord>& FakeTones()
{
    return State.Tones;
}

int FakeBells()
{
    return State.Bells;
}

const std::string& FakeStandardOutput()
{
    return State.StandardOutput;
}

int FakePresents()
{
    return State.Presents;
}

std::string FakeRowText(int row)
{
    // Rows and columns are counted from 1. Each cell's Code is narrowed to one char.
    const ScreenModel& screen = ConsoleScreen();
    std::string text;
    for (int column = 1; column <= screen.Columns; ++column)
        text.push_back(static_cast<char>(screen.Cells[row - 1][column - 1].Code));
    return text;
}

Cell FakeCell(int column, int row)
{
    return ConsoleScreen().Cells[row - 1][column - 1];
}

// The device operations, as the double provides them.

void DevicePresent(const ScreenModel&)
{
    ++State.Presents;
}

void DeviceBell()
{
    ++State.Bells;
}

int DeviceWriteStandardOutput(std::string_view bytes)
{
    State.StandardOutput += bytes;
    return 0;
}

int DeviceTerminalRows()
{
    return State.TerminalRows;
}

void FakeSetTerminalRows(int rows)
{
    State.TerminalRows = rows;
}

bool DeviceStandardOutputIsTerminal()
{
    return true;
}

// An ending signal is acted on first. A pending break then gives -1 on every read until
// DeviceActOnSignals clears it. Only after that are keys taken, typed-ahead ones before scripted
// ones.
int DeviceReadKeyCode()
{
    ActOnEndingSignal();
    if (State.BreakPending)
        return -1;
    if (State.TypedAhead.empty()) {
        if (State.Script.empty())
            throw OutOfScriptedKeys{};
        State.NowMs += State.Script.front().AfterMs;
        State.TypedAhead.push_back(State.Script.front().Code);
        State.Script.pop_front();
    }
    const int code = State.TypedAhead.front();
    State.TypedAhead.pop_front();
    return code;
}

void DeviceDiscardKeys()
{
    State.TypedAhead.clear();
}

// Reports a pending break once and clears it, so the next call returns false unless FakeBreak is
// called again.
bool DeviceActOnSignals()
{
    ActOnEndingSignal();
    const bool pending = State.BreakPending;
    State.BreakPending = false;
    return pending;
}

ClockReading DeviceClock()
{
    ClockReading r = State.Start;
    // The start time is turned into hundredths of a second and NowMs/10 is added. Starting at
    // 23:59:58.00 and adding 3000 ms gives 8640100, which is past 8640000 hundredths (one day).
    // NextDay then runs once, and the reading becomes 00:00:01.00 on the next day.
    long long hundredths = ((r.Hour * 60LL + r.Minute) * 60 + r.Second) * 100 + r.Hundredths + State.NowMs / 10;
    while (hundredths >= 8640000) {
        hundredths -= 8640000;
        NextDay(r);
    }
    r.Hundredths = static_cast<int>(hundredths % 100);
    r.Second = static_cast<int>(hundredths / 100 % 60);
    r.Minute = static_cast<int>(hundredths / 6000 % 60);
    r.Hour = static_cast<int>(hundredths / 360000);
    // The clock moves on after the reading is taken, so this reading shows the time before the
    // step.
    State.NowMs += State.MsPerReading;
    return r;
}

// A sleep while a tone sounds lengthens the last tone. Each recorded tone's length is therefore
// the total of the sleeps between DeviceToneOn and DeviceToneOff.
void DeviceSleepMilliseconds(int milliseconds)
{
    State.NowMs += milliseconds;
    if (State.ToneSounding)
        State.Tones.back().LengthMs += milliseconds;
}

void DeviceToneOn(int frequency)
{
    State.Tones.push_back(ToneRecord{frequency, State.NowMs, 0});
    State.ToneSounding = true;
}

void DeviceToneOff()
{
    State.ToneSounding = false;
}

void FakeHoldBusy(int times, std::function<void()> work)
{
    State.HoldBusy = times;
    State.HoldBusyWork = std::move(work);
}

void FakeHoldFinds(HeldFile found)
{
    State.HoldFinds.push_back(std::move(found));
}

int FakeHolds()
{
    return State.Holds;
}

const std::vector<ReleaseRecord>& FakeReleases()
{
    return State.Releases;
}

// Busy attempts come first: each one runs the work and gives nothing, and it is not counted as a
// hold. After that, each hold is counted and returns the next queued file, or a default HeldFile
// once the queue is empty.
std::optional<HeldFile> DeviceTryHoldFile(const std::string&)
{
    if (State.HoldBusy > 0) {
        --State.HoldBusy;
        if (State.HoldBusyWork)
            State.HoldBusyWork();
        return std::nullopt;
    }
    ++State.Holds;
    if (State.HoldFinds.empty())
        return HeldFile{};
    HeldFile found = std::move(State.HoldFinds.front());
    State.HoldFinds.pop_front();
    return found;
}

void DeviceReleaseFile(const std::string& name, const FileRelease& release)
{
    State.Releases.push_back(ReleaseRecord{name, release});
}

void DeviceWhenEndedBySignal(std::function<std::string()> work)
{
    State.EndingWork = std::move(work);
}

// Throws instead of ending the process, so the caller, for example EndOfRun, can inspect the
// screen afterwards.
void DeviceExit(int exitCode, std::string_view report)
{
    throw ProgramEnded{exitCode, std::string(report)};
}

// SPDX-License-Identifier: MIT
#pragma once
// The test double for the device layer: scripted keys, a settable clock that
// moves on during waits, recorded tones and bells, captured standard output,
// and a program end that throws instead of exiting so a test can look at the
// screen afterwards.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/screen.h"
#include "platform/held_file.h"

struct ProgramEnded {
    int ExitCode;
    std::string Report;
};

// Thrown when the program waits for a key and the script has none left: the test stops there.
struct OutOfScriptedKeys {};

// Runs step; how the run ended, if step ended it.
std::optional<ProgramEnded> EndOfRun(const std::function<void()>& step);

struct ToneRecord {
    int Frequency;
    long long StartMs;  // on the double's clock
    long long LengthMs;
};

// A fresh console (no text mode yet), no keys, clock at 2026-12-16 10:00:00.00 (a Wednesday).
void FakeReset();

// Keys that arrive while the program waits, one per wait; each arrives afterMs later.
void FakeKeys(std::string_view codes, int afterMs = 0);
void FakeKey(int code, int afterMs = 0);
// An extended key: 0 and its scan code.
void FakeExtendedKey(int scanCode, int afterMs = 0);
// Keys already typed ahead; a flush discards them.
void FakeTypeAhead(std::string_view codes);
// Ctrl-C pressed now.
void FakeBreak();
// A hang-up or termination (the signal's number) arrives now.
void FakeSignal(int signalNumber);
int FakeKeysLeft();
// The rows the terminal shows (25 after FakeReset).
void FakeSetTerminalRows(int rows);

void FakeSetClock(ClockReading reading);
void FakeSetTimeOfDay(int hour, int minute, int second, int hundredths);
void FakeAdvanceMs(long long milliseconds);
// From now on every reading of the clock moves it on by this much, as a real clock runs on
// between two readings.
void FakeClockMovesOnEachReading(long long milliseconds);
long long FakeNowMs();  // milliseconds since FakeReset

const std::vector<ToneRecord>& FakeTones();
int FakeBells();
const std::string& FakeStandardOutput();
int FakePresents();

// Holding a shared file: a hold finds the file held by another run this many times first (each
// time after work, if any), then finds what the next FakeHoldFinds gave (nothing once they run out).
void FakeHoldBusy(int times, std::function<void()> work = {});
void FakeHoldFinds(HeldFile found);
struct ReleaseRecord {
    std::string Name;
    FileRelease Release;
};
int FakeHolds();  // holds made, each released or not
const std::vector<ReleaseRecord>& FakeReleases();

// The screen read back: a row's codes (screen columns first to last of the mode) and one cell.
std::string FakeRowText(int row);
Cell FakeCell(int column, int row);

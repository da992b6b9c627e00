// SPDX-License-Identifier: MIT
#pragma once
// The few operations the console needs from real hardware. Implemented for a
// terminal with ncurses, ALSA and the system clock (device/device.cpp, the
// front door of device/), for a web browser (web/), and by the test double;
// a program links exactly one of them.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include "clock_reading.h"
#include "held_file.h"

struct ScreenModel;

// Bring the terminal to the model's state, starting it up on first use.
void DevicePresent(const ScreenModel& screen);
void DeviceBell();
// Plain text to standard output, for the console before a text mode is set;
// 0, or the run-time error number of a failed write.
int DeviceWriteStandardOutput(std::string_view bytes);
// Standard output is a terminal a screen can be drawn on: a known type that can move its cursor.
bool DeviceStandardOutputIsTerminal();
// The rows the terminal shows now, starting it up on first use.
int DeviceTerminalRows();

// Block until a key code is ready (presenting is the caller's); -1 when a
// break, hang-up or termination was noticed instead.
int DeviceReadKeyCode();
void DeviceDiscardKeys();
// Act on the signals that arrived: a hang-up or termination ends the run, Ctrl-Z
// stops it until it is continued, a resize redraws. Whether Ctrl-C came since
// the last call (or key wait).
bool DeviceActOnSignals();

ClockReading DeviceClock();
void DeviceSleepMilliseconds(int milliseconds);

void DeviceToneOn(int frequency);
void DeviceToneOff();

// A file the device shares between runs (shared_file.h) held, with what was found beside it; none
// while another run holds it.
// A device whose files are the folder's own holds at once and finds nothing.
std::optional<HeldFile> DeviceTryHoldFile(const std::string& name);
void DeviceReleaseFile(const std::string& name, const FileRelease& release);

// Work to do first when a hang-up or a termination ends the run (none when empty); what it
// returns is the end's report.
void DeviceWhenEndedBySignal(std::function<std::string()> work);
// Restore the terminal, write the report (if any) to standard error and exit.
[[noreturn]] void DeviceExit(int exitCode, std::string_view report);

// SPDX-License-Identifier: MIT
#include "console.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "device.h"
#include "errors.h"
#include "keys.h"
#include "pc_colors.h"
#include "screen.h"
#include "text.h"

namespace {

// This is the one model all drawing goes into. While IsScreen is false, characters go to
// PendingOutput instead.
ScreenModel Screen;
bool IsScreen = false;
// It is handed over only by PresentConsole.
std::string PendingOutput;  // standard output not yet handed over

constexpr int TypedLineLimit = 126;

// Ctrl-C: typed-ahead keys go, a caret and C are written, and the run ends with 255.
[[noreturn]] void EndByBreak()
{
    // The keys are discarded and "^C" is written and presented before the exit, so the caret shows
    // on whichever output is in use.
    DeviceDiscardKeys();
    WriteText("^C");
    WriteLineEnd();
    PresentConsole();
    DeviceExit(255, {});
}

void WriteToStandardOutput(unsigned char code)
{
    // WriteLineEnd sends 13 then 10, so standard output gets a bare "\n" for each line end.
    if (code == 13)
        return;  // a line end is CR LF; standard output takes the LF alone
    PendingOutput.push_back(static_cast<char>(code));
}

}  // namespace

void CheckBreak()
{
    // DeviceActOnSignals also handles hang-up, stop and resize itself; only a Ctrl-C comes back
    // here as true.
    if (DeviceActOnSignals())
        EndByBreak();
}

ScreenModel& ConsoleScreen()
{
    return Screen;
}

void ResetConsole()
{
    Screen = ScreenModel{};
    IsScreen = false;
    PendingOutput.clear();
}

void SetTextMode(int columns, int rowsUsed)
{
    // Pending standard output is written out before the switch, so help text is not lost when the
    // screen takes over.
    PresentConsole();
    IsScreen = true;
    ModelSetMode(Screen, columns, rowsUsed);
}

int TerminalRows()
{
    return std::min(DeviceTerminalRows(), ScreenRows);
}

bool ConsoleIsScreen()
{
    return IsScreen;
}

int ScreenColumns()
{
    return Screen.Columns;
}

bool StandardOutputIsTerminal()
{
    return DeviceStandardOutputIsTerminal();
}

void SetTextRegion(int left, int top, int right, int bottom)
{
    ModelSetRegion(Screen, TextRegion{left, top, right, bottom});
}

void MoveCursor(int column, int row)
{
    ModelGoto(Screen, column, row);
}

int CursorColumn()
{
    return ModelCursorColumn(Screen);
}

int CursorRow()
{
    return ModelCursorRow(Screen);
}

void ClearRegion()
{
    ModelClearRegion(Screen);
}

void DeleteLine()
{
    ModelDeleteLine(Screen);
}

void SetForeground(int color)
{
    // The Blink bit is split off the colour: Yellow + Blink gives foreground Yellow with Blink
    // set.
    Screen.Current.Foreground = static_cast<int8_t>(color & ~Blink);
    Screen.Current.Blink = (color & Blink) != 0;
}

void SetBackground(int color)
{
    // Only the low three bits are kept, so background colours are 0 to 7 and 9 becomes 1.
    Screen.Current.Background = static_cast<int8_t>(color & 7);
}

void WriteChar(unsigned char code)
{
    // Each character checks for Ctrl-C, so even a long write ends promptly on a break.
    CheckBreak();
    if (!IsScreen) {
        WriteToStandardOutput(code);
        // On plain output the bell byte goes into the text itself, and the present makes it go out
        // at once.
        if (code == 7)
            PresentConsole();
        return;
    }
    ModelWrite(Screen, code);
    if (code == 7) {
        PresentConsole();
        DeviceBell();
    }
}

void WriteText(std::string_view text)
{
    for (char c : text)
        WriteChar(static_cast<unsigned char>(c));
}

void WriteLineEnd()
{
    WriteChar(13);
    WriteChar(10);
}

void WriteLine(std::string_view text)
{
    WriteText(text);
    WriteLineEnd();
}

void WriteGlyphs(std::string_view text)
{
    // On plain output this falls back to WriteText, so control codes act there as usual.
    if (!IsScreen) {
        WriteText(text);
        return;
    }
    for (char c : text) {
        CheckBreak();
        ModelWriteGlyph(Screen, static_cast<unsigned char>(c));
    }
}

void WriteInPlace(std::string_view text)
{
    if (!IsScreen)
        return;
    const int column = CursorColumn();
    const int row = CursorRow();
    WriteText(text);
    MoveCursor(column, row);
}

void WriteInteger(long value, int width)
{
    char text[32];
    // Passing the width to "%*ld" right-aligns the number; a wider number simply runs past the
    // field, and 32 bytes hold any long.
    std::snprintf(text, sizeof text, "%*ld", width, value);
    WriteText(text);
}

std::string FixedText(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    // Rounded half up on the decimal value meant, not on its binary neighbour.
    const double scaled = std::floor(std::fabs(value) * scale + 0.5 + 1e-7);
    char text[64];
    // The minus sign is added only when something non-zero is left, so -0.001 with 2 decimals
    // prints "0.00", not "-0.00".
    std::snprintf(text, sizeof text, "%s%.*f", value < 0 && scaled > 0 ? "-" : "", decimals, scaled / scale);
    return text;
}

void WriteFixed(double value, int width, int decimals)
{
    const std::string text = FixedText(value, decimals);
    if (static_cast<int>(text.size()) < width)
        WriteText(std::string(width - text.size(), ' '));
    WriteText(text);
}

void PresentConsole()
{
    if (!PendingOutput.empty()) {
        // The buffer is cleared even after a failed write, and a failure ends the run with the
        // run-time error number as its exit code.
        const int failed = DeviceWriteStandardOutput(PendingOutput);
        PendingOutput.clear();
        if (failed != 0)
            DeviceExit(failed, RunTimeErrorReport(failed, {}));
    }
    if (IsScreen)
        DevicePresent(Screen);
}

int ReadKeyCode()
{
    CheckBreak();
    PresentConsole();
    const int code = DeviceReadKeyCode();
    // The device's -1 (break, hang-up or termination) ends the run the same way Ctrl-C does.
    if (code < 0)
        EndByBreak();
    return code;
}

void DiscardTypedKeys()
{
    DeviceDiscardKeys();
}

namespace {

struct LineEcho {
    int StartColumn;  // region-relative position of the first typed character
    int StartRow;
    long ScrollsAtStart;
};

struct EchoPlace {
    int Column;  // region-relative
    int Row;     // below 1 once scrolled out of the region
};

// Where typed character i (from 0) was echoed, following any scrolls since.
EchoPlace EchoPosition(const LineEcho& echo, int index)
{
    // For example, width 26, start column 20 and index 10 give offset 29, so column 4 on the row
    // below the start, less any scrolls since.
    const int width = Screen.Region.Right - Screen.Region.Left + 1;
    const int offset = echo.StartColumn - 1 + index;
    return {offset % width + 1,
            echo.StartRow + offset / width - static_cast<int>(Screen.Scrolls - echo.ScrollsAtStart)};
}

// Blank the last character's echo; the line without it.
std::string EraseLast(const LineEcho& echo, std::string typed)
{
    const EchoPlace place = EchoPosition(echo, static_cast<int>(typed.size()) - 1);
    typed.pop_back();
    if (place.Row < 1)
        return typed;  // scrolled out of the region: nothing left to blank
    ModelPut(Screen, place.Column, place.Row, ' ');
    ModelGoto(Screen, place.Column, place.Row);
    return typed;
}

}  // namespace

std::string ReadTextLine()
{
    // The start position and scroll count are taken before any echo, so erasing can find each
    // character again after the line has wrapped or scrolled.
    const LineEcho echo{CursorColumn(), CursorRow(), Screen.Scrolls};
    std::string typed;
    for (;;) {
        const int code = ReadKeyCode();
        if (code == EnterKey)
            break;
        if (code == ExtendedKey) {
            // The second code of an extended key is read and dropped, so arrows and function keys
            // add nothing to the line.
            ReadKeyCode();  // the scan code of an extended key: ignored
        } else if (code == BackspaceKey || code == CtrlSKey) {
            if (!typed.empty())
                typed = EraseLast(echo, std::move(typed));
        } else if (code == EscKey || code == CtrlAKey) {
            while (!typed.empty())
                typed = EraseLast(echo, std::move(typed));
        } else if (code >= 32 && typed.size() < TypedLineLimit) {
            typed.push_back(static_cast<char>(code));
            WriteChar(static_cast<unsigned char>(code));
        }
    }
    WriteLineEnd();
    return std::string(FirstCharacters(typed));
}

// SPDX-License-Identifier: MIT
// The window table, frames, and entering and clearing a window.
#include <string>

#include "platform/console.h"
#include "platform/program.h"
#include "platform/screen.h"
#include "windows.h"

namespace {

// Bounds of the largest screen: the tests hold in 40-column mode too.
constexpr int LastColumn = ScreenMaxColumns;
constexpr int LastRow = ScreenRows;

constexpr unsigned char TopLeft = 201;
constexpr unsigned char TopRight = 187;
constexpr unsigned char BottomLeft = 200;
constexpr unsigned char BottomRight = 188;
constexpr unsigned char Horizontal = 205;
constexpr unsigned char Vertical = 186;

bool KnownWindow(int n)
{
    // Window numbers run from 1, so 0 and WindowCount + 1 are both refused.
    return n >= 1 && n <= WindowCount;
}

// A wrong table or a wrong window number: the line goes where the cursor is, and the run ends.
[[noreturn]] void OutOfBounds(const char* what, int n)
{
    // The message goes into whatever region is active, at the cursor.
    WriteLine(std::string("Program error: ") + what + std::to_string(n) + " out of bounds");
    EndProgram(ProgramErrorExitCode);
}

bool FrameFits(const WindowRecord& w)
{
    // A frame needs two distinct columns and rows; Left 3 with Right 4 passes even though it
    // leaves no interior.
    return w.Left >= 1 && w.Top >= 1 && w.Right <= LastColumn && w.Bottom <= LastRow && w.Left < w.Right &&
           w.Top < w.Bottom;
}

bool InteriorFits(const WindowRecord& w)
{
    const int x1 = w.Left + 1;
    const int y1 = w.Top + 1;
    const int x2 = w.Right - 1;
    const int y2 = w.Bottom - 1;
    // x1 <= x2 needs Right - Left >= 2, so Left 3 with Right 5 gives a one-column interior and
    // Left 3 with Right 4 is refused.
    return x1 >= 1 && y1 >= 1 && x2 <= LastColumn && y2 <= LastRow && x1 <= x2 && y1 <= y2;
}

void PutAt(int column, int row, unsigned char code)
{
    MoveCursor(column, row);
    WriteChar(code);
}

}  // namespace

int InteriorWidth(const WindowRecord& window)
{
    // Left 1 with Right 10 gives 8 interior columns.
    return window.Right - window.Left - 1;
}

int InteriorHeight(const WindowRecord& window)
{
    return window.Bottom - window.Top - 1;
}

void DrawFrame(const WindowTable& windows, int n)
{
    // The number is checked before the table is indexed, so windows[n - 1] is only read for a
    // known window.
    if (!KnownWindow(n) || !FrameFits(windows[n - 1]))
        OutOfBounds("Window frame ", n);
    const WindowRecord& w = windows[n - 1];
    // The frame lies outside the interior, so the whole screen becomes the region first;
    // ScreenColumns is the current mode's width.
    SetTextRegion(1, 1, ScreenColumns(), LastRow);
    for (int column = w.Left + 1; column < w.Right; ++column) {
        PutAt(column, w.Top, Horizontal);
        PutAt(column, w.Bottom, Horizontal);
    }
    for (int row = w.Top + 1; row < w.Bottom; ++row) {
        PutAt(w.Left, row, Vertical);
        PutAt(w.Right, row, Vertical);
    }
    PutAt(w.Left, w.Top, TopLeft);
    PutAt(w.Right, w.Top, TopRight);
    PutAt(w.Left, w.Bottom, BottomLeft);
    PutAt(w.Right, w.Bottom, BottomRight);
    MoveCursor(w.Left + 1, w.Top + 1);
}

void EnterWindow(const WindowTable& windows, int n)
{
    if (!KnownWindow(n) || !InteriorFits(windows[n - 1]))
        OutOfBounds("Window ", n);
    const WindowRecord& w = windows[n - 1];
    // Later MoveCursor calls count from the interior's top-left cell, which is how output starts
    // at (1, 1).
    SetTextRegion(w.Left + 1, w.Top + 1, w.Right - 1, w.Bottom - 1);
}

void ClearWindow(WindowTable& windows, int n)
{
    EnterWindow(windows, n);
    ClearRegion();
    // EnterWindow has already ended the run for a bad n; with no lines counted, the next
    // PlaceNewLine starts on row 1.
    windows[n - 1].LinesUsed = 0;
}

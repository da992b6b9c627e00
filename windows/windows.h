// SPDX-License-Identifier: MIT
#pragma once
// The framed-window console: a table of windows with double-line frames, and line-by-line
// text and an edited answer line inside them. Windows are numbered from 1.
#include <array>
#include <string>
#include <string_view>

// Screen positions of the frame's edges; the interior lies inside them.
struct WindowRecord {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int LinesUsed = 0;  // interior lines, from the top, holding written lines
};

constexpr int WindowCount = 5;
// Window n is entry n - 1.
using WindowTable = std::array<WindowRecord, WindowCount>;

// Draws window n's frame; the whole screen stays the active region and the
// cursor ends on the first interior cell. Ends the run if the frame is off the screen.
void DrawFrame(const WindowTable& windows, int n);
// Makes window n's interior the active region, cursor at its top-left cell.
// Ends the run if the interior is empty or off the screen.
void EnterWindow(const WindowTable& windows, int n);
// Enters window n, blanks its interior and forgets its lines.
void ClearWindow(WindowTable& windows, int n);

// Moves the entered window's lines up by one; the cursor goes to the start of the last line.
void ScrollWindow(const WindowTable& windows, int n);
// Writes text as the next line(s) of window n: wrapped, cut with "..." past
// the window's capacity, scrolling once the window is full.
void WindowWrite(WindowTable& windows, int n, std::string_view text);
// Shows prompt on the next line of window n and returns the answer typed after it (possibly
// empty), with Backspace as the one editing key.
std::string WindowPrompt(WindowTable& windows, int n, std::string_view prompt);

// Interior size of a window.
int InteriorWidth(const WindowRecord& window);
int InteriorHeight(const WindowRecord& window);
// Puts the cursor on a new line of the entered window n, scrolling a full one, and returns its row.
int PlaceNewLine(const WindowTable& windows, int n);
// The line just placed is complete: count it unless the window was already full.
void CompleteLine(WindowRecord& window);

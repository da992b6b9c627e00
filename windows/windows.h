#pragma once
// The framed-window console: five fixed windows with double-line frames, and
// line-by-line text and an edited answer line inside them.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Screen positions of the frame's edges; the interior lies inside them.
struct WindowRecord {
    int16_t Left;
    int16_t Top;
    int16_t Right;
    int16_t Bottom;
    int16_t LinesUsed;  // interior lines, from the top, holding written lines
};

constexpr int WindowCount = 5;
// Window n is entry n - 1.
using WindowTable = std::array<WindowRecord, WindowCount>;

// The layout of the 40-column play screen, every window empty.
WindowTable StandardWindows();

// Draws window n's frame; the whole screen stays the active region and the
// cursor ends on the first interior cell. Ends the run if the frame is off the screen.
void DrawFrame(WindowTable& windows, int16_t n);
// Makes window n's interior the active region, cursor at its top-left cell.
// Ends the run if the interior is empty or off the screen.
void EnterWindow(WindowTable& windows, int16_t n);
// Enters window n, blanks its interior and forgets its lines.
void ClearWindow(WindowTable& windows, int16_t n);

// Moves the entered window's lines up by one; the cursor goes to the start of the last line.
void ScrollWindow(WindowTable& windows, int16_t n);
// Writes text as the next line(s) of window n: wrapped, cut with "..." past
// the window's capacity, scrolling once the window is full.
void WindowWrite(WindowTable& windows, int16_t n, std::string_view text);
// Shows prompt on the next line of window n and reads an answer after it,
// with Backspace as the one editing key. Out: answer, possibly empty.
void WindowPrompt(WindowTable& windows, int16_t n, std::string_view prompt, std::string& answer);

// Interior size of a window.
int16_t InteriorWidth(const WindowRecord& window);
int16_t InteriorHeight(const WindowRecord& window);
// Puts the cursor on a new line of the entered window n. Out: its row.
void PlaceNewLine(WindowTable& windows, int16_t n, int16_t& row);
// The line just placed is complete: count it unless the window was already full.
void CompleteLine(WindowRecord& window);

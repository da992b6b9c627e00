// SPDX-License-Identifier: MIT
#include "platform/device/drawing.h"

#include <algorithm>

#include <curses.h>

#include "platform/terminal/colors.h"
#include "platform/device/cursor.h"
#include "platform/device/locale.h"
#include "platform/device/terminal.h"
#include "platform/terminal/enlarge_request.h"
#include "platform/terminal/glyphs.h"
#include "platform/terminal/utf8.h"
#include "platform/screen.h"

namespace {

// Colour pairs made on demand, by terminal foreground (-1..15) and background (-1..7), each plus one.
constexpr int ForegroundChoices = 17;
constexpr int BackgroundChoices = 9;

struct DrawingState {
    // What curses' screen holds of the model, so that a present rebuilds only the cells that
    // changed; not valid after a size change, a mode change or the enlarge request.
    Cell Drawn[ScreenRows][ScreenMaxColumns];
    bool DrawnValid = false;
    int DrawnModeColumns = 0;  // the model's mode when drawn
    int DrawnTerminalRows = 0;    // the terminal's size when drawn
    int DrawnTerminalColumns = 0;
    short Pairs[ForegroundChoices][BackgroundChoices] = {};
    ColorPair PairZero;  // the colours curses' pair 0 stands for now
    int PairsMade = 0;
    bool GlyphsReady = false;
    wchar_t Glyphs[256] = {};
    bool RequestShown = false;  // the terminal was too small at the last drawing
    bool CursorHidden = false;  // by the request; the terminal shows it from the start
};

DrawingState Drawing;

void PrepareGlyphs()
{
    const bool utf8 = LocaleIsUtf8();
    for (int code = 0; code < 256; ++code) {
        const auto c = static_cast<unsigned char>(code);
        Drawing.Glyphs[code] = utf8 ? static_cast<wchar_t>(DecodeUtf8(GlyphUtf8(c))) : GlyphAscii(c);
    }
    Drawing.GlyphsReady = true;
}

bool SameCell(const Cell& a, const Cell& b)
{
    return a.Code == b.Code && a.Colors == b.Colors;
}

ColorPair CellPair(const TerminalColors& colors)
{
    return ShownPair(colors, TerminalHasDefaultColors());
}

short PairFor(ColorPair colors)
{
    if (colors == Drawing.PairZero || TerminalColorCount() == 0)
        return 0;
    short& pair = Drawing.Pairs[colors.Foreground + 1][colors.Background + 1];
    if (pair == 0 && Drawing.PairsMade + 1 < COLOR_PAIRS) {
        pair = static_cast<short>(++Drawing.PairsMade);
        init_pair(pair, static_cast<short>(colors.Foreground), static_cast<short>(colors.Background));
    }
    return pair;
}

// Curses returns to pair 0 after every update, so a character in pair 0's colours costs only
// its own bytes: pair 0 wears the colours most of the screen has. Only pair 0 can show the
// terminal's own default colours, so it goes back to them while any cell needs them. Whether
// pair 0 changed: then everything shown in it must be drawn again.
bool ChoosePairZero(const ColorPair& wanted)
{
    if (TerminalColorCount() == 0 || !TerminalHasDefaultColors())
        return false;
    if (wanted == Drawing.PairZero || assume_default_colors(wanted.Foreground, wanted.Background) == ERR)
        return false;
    Drawing.PairZero = wanted;
    return true;
}

// A changed cell needs the terminal's default colours while pair 0 wears others.
bool DefaultColorsNeeded(const ScreenModel& screen)
{
    if (Drawing.PairZero == ColorPair{})
        return false;
    for (int r = 0; r < std::min(LINES, ScreenRows); ++r) {
        for (int c = 0; c < screen.Columns; ++c) {
            const Cell& cell = screen.Cells[r][c];
            if (SameCell(cell, Drawing.Drawn[r][c]))
                continue;
            const ColorPair pair = CellPair(TerminalColorsFor(cell.Colors, TerminalColorCount()));
            if (pair.Foreground < 0 || pair.Background < 0)
                return true;
        }
    }
    return false;
}

cchar_t CellToDraw(const Cell& cell)
{
    const TerminalColors colors = TerminalColorsFor(cell.Colors, TerminalColorCount());
    attr_t attributes = A_NORMAL;
    if (colors.Bold)
        attributes |= A_BOLD;
    if (colors.Blink)
        attributes |= A_BLINK;
    if (colors.Reverse)
        attributes |= A_REVERSE;
    const wchar_t text[2] = {Drawing.Glyphs[cell.Code], L'\0'};
    cchar_t drawn{};
    setcchar(&drawn, text, attributes, PairFor(CellPair(colors)), nullptr);
    return drawn;
}

// Only the cells that differ from what curses already holds are handed to it.
void DrawCells(const ScreenModel& screen)
{
    for (int r = 0; r < std::min(LINES, ScreenRows); ++r) {
        for (int c = 0; c < screen.Columns; ++c) {
            const Cell& cell = screen.Cells[r][c];
            if (Drawing.DrawnValid && SameCell(cell, Drawing.Drawn[r][c]))
                continue;
            const cchar_t drawn = CellToDraw(cell);
            mvwadd_wchnstr(stdscr, r, c, &drawn, 1);
            Drawing.Drawn[r][c] = cell;
        }
    }
    Drawing.DrawnValid = true;
    Drawing.DrawnModeColumns = screen.Columns;
    Drawing.DrawnTerminalRows = LINES;
    Drawing.DrawnTerminalColumns = COLS;
    wmove(stdscr, screen.CursorRow - 1, screen.CursorColumn - 1);
    if (Drawing.CursorHidden)
        curs_set(1);
    Drawing.CursorHidden = false;
}

// Whether curses' screen no longer holds the model as last drawn.
bool DrawnScreenLost(const ScreenModel& screen)
{
    return !Drawing.DrawnValid || Drawing.RequestShown || Drawing.DrawnModeColumns != screen.Columns ||
           Drawing.DrawnTerminalRows != LINES || Drawing.DrawnTerminalColumns != COLS;
}

void DrawEnlargeRequest(const ScreenModel& screen)
{
    const std::vector<std::string> lines = EnlargeRequestLines({screen.Columns, screen.RowsUsed}, {COLS, LINES});
    for (int row = 0; row < std::min(static_cast<int>(lines.size()), LINES); ++row)
        mvwaddnstr(stdscr, row, 0, lines[row].c_str(), COLS);
    curs_set(0);
    Drawing.CursorHidden = true;
}

bool Fits(const ScreenModel& screen)
{
    return COLS >= screen.Columns && LINES >= screen.RowsUsed;
}

// The colour of the text under the cursor, which a PC draws its cursor in; -1 for the terminal's own.
int ForegroundAtCursor(const ScreenModel& screen)
{
    const int row = screen.CursorRow - 1;
    const int column = screen.CursorColumn - 1;
    if (row < 0 || row >= ScreenRows || column < 0 || column >= screen.Columns)
        return -1;
    return screen.Cells[row][column].Colors.Foreground;
}

}  // namespace

void DrawScreen(const ScreenModel& screen)
{
    if (!Drawing.GlyphsReady)
        PrepareGlyphs();
    const bool fits = Fits(screen);
    if (!fits || DrawnScreenLost(screen) || DefaultColorsNeeded(screen)) {
        werase(stdscr);
        Drawing.DrawnValid = false;
        // The enlarge request is written in the terminal's own colours.
        const ColorPair wanted = fits ? CommonPair(screen, TerminalColorCount(), true) : ColorPair{};
        if (ChoosePairZero(wanted))
            clearok(curscr, TRUE);
    }
    Drawing.RequestShown = !fits;
    if (fits)
        DrawCells(screen);
    else
        DrawEnlargeRequest(screen);
    wnoutrefresh(stdscr);
    doupdate();
    if (fits)
        ShowGameCursor(ForegroundAtCursor(screen));
}

bool EnlargeRequestShown()
{
    return Drawing.RequestShown;
}

bool DrawingClearsRequest(const ScreenModel& screen)
{
    return Drawing.RequestShown && Fits(screen);
}

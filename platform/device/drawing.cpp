#include "platform/device/drawing.h"

#include <algorithm>

#include <curses.h>

#include "platform/terminal/colors.h"
#include "platform/device.h"
#include "platform/device/locale.h"
#include "platform/device/signals.h"
#include "platform/device/terminal.h"
#include "platform/terminal/enlarge_request.h"
#include "platform/terminal/glyphs.h"
#include "platform/terminal/utf8.h"
#include "platform/screen.h"

namespace {

// Colour pairs made on demand, by terminal foreground (-1..15) and background (-1..7), each plus one.
constexpr int ForegroundChoices = 17;
constexpr int BackgroundChoices = 9;
constexpr int LightGrey = 7;
constexpr int Black = 0;

struct DrawingState {
    const ScreenModel* Presented = nullptr;
    // What curses' screen holds of the model, so that a present rebuilds only the cells that
    // changed; not valid after a size change, a mode change or the enlarge request.
    Cell Drawn[ScreenRows][ScreenMaxColumns];
    bool DrawnValid = false;
    int DrawnModeColumns = 0;  // the model's mode when drawn
    int DrawnTerminalRows = 0;    // the terminal's size when drawn
    int DrawnTerminalColumns = 0;
    short Pairs[ForegroundChoices][BackgroundChoices] = {};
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

// Pair 0 is the terminal's default colours (or light grey on black where it has none of its own).
short PairFor(int foreground, int background)
{
    if (!TerminalHasDefaultColors()) {
        foreground = foreground < 0 ? LightGrey : foreground;
        background = background < 0 ? Black : background;
    }
    if ((foreground < 0 && background < 0) || TerminalColorCount() == 0)
        return 0;
    short& pair = Drawing.Pairs[foreground + 1][background + 1];
    if (pair == 0 && Drawing.PairsMade + 1 < COLOR_PAIRS) {
        pair = static_cast<short>(++Drawing.PairsMade);
        init_pair(pair, static_cast<short>(foreground), static_cast<short>(background));
    }
    return pair;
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
    setcchar(&drawn, text, attributes, PairFor(colors.Foreground, colors.Background), nullptr);
    return drawn;
}

bool SameCell(const Cell& a, const Cell& b)
{
    return a.Code == b.Code && a.Colors == b.Colors;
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

}  // namespace

void DrawScreen(const ScreenModel& screen)
{
    if (!Drawing.GlyphsReady)
        PrepareGlyphs();
    const bool fits = Fits(screen);
    // Keys typed while the request showed are not played, even those not yet read.
    if (fits && Drawing.RequestShown)
        DeviceDiscardKeys();
    if (!fits || DrawnScreenLost(screen)) {
        werase(stdscr);
        Drawing.DrawnValid = false;
    }
    Drawing.RequestShown = !fits;
    if (fits)
        DrawCells(screen);
    else
        DrawEnlargeRequest(screen);
    wnoutrefresh(stdscr);
    doupdate();
}

bool EnlargeRequestShown()
{
    return Drawing.RequestShown;
}

const ScreenModel* LastPresentedScreen()
{
    return Drawing.Presented;
}

void DevicePresent(const ScreenModel& screen)
{
    StartTerminal();
    ActOnSignals();
    Drawing.Presented = &screen;
    DrawScreen(screen);
}

int DeviceTerminalRows()
{
    StartTerminal();
    return LINES;
}

void DeviceBell()
{
    if (TerminalActive())
        beep();
}

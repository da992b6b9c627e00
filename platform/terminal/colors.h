// SPDX-License-Identifier: MIT
#pragma once
// PC colours on a terminal. The PC numbers blue 1 and red 4, a terminal red 1
// and blue 4: the same colours with the red and blue bits swapped.
#include <string>

#include "platform/screen.h"

// A cell's colours as the terminal numbers them; -1 is its default colour. Without colours
// (NO_COLOR, or a terminal that has none) what they marked stays marked: bright text is bold,
// text on a coloured background is shown in reverse.
struct TerminalColors {
    int Foreground = -1;  // 0-15, or 0-7 with Bold where the terminal has 8 colours
    int Background = -1;  // 0-7
    bool Bold = false;
    bool Blink = false;
    bool Reverse = false;
};

inline bool operator==(const TerminalColors& a, const TerminalColors& b)
{
    return a.Foreground == b.Foreground && a.Background == b.Background && a.Bold == b.Bold && a.Blink == b.Blink &&
           a.Reverse == b.Reverse;
}

// The terminal's colour number for a PC colour 0-15.
int TerminalColorFor(int pcColor);
// How a cell's colours show on a terminal with this many colours (0 for none, as under NO_COLOR).
TerminalColors TerminalColorsFor(CellColors colors, int terminalColorCount);
// The escape sequence that selects these colours from a reset state.
std::string SelectGraphicRendition(const TerminalColors& colors);

// A foreground and background in the terminal's numbers; -1 is its default colour.
struct ColorPair {
    int Foreground = -1;
    int Background = -1;
};

inline bool operator==(const ColorPair& a, const ColorPair& b)
{
    return a.Foreground == b.Foreground && a.Background == b.Background;
}

// The terminal's default colours stand for the colours found at start-up, or light grey on
// black where it cannot show its defaults once colours are chosen.
ColorPair ShownPair(const TerminalColors& colors, bool terminalHasDefaults);
// The pair most of the screen's shown cells wear, as it shows on a terminal with this many
// colours; the default pair when any cell needs the terminal's own default colours.
ColorPair CommonPair(const ScreenModel& screen, int terminalColorCount, bool terminalHasDefaults);

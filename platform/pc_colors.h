// SPDX-License-Identifier: MIT
#pragma once
// The PC's colour numbers, as the console takes them: foregrounds 0-15, backgrounds 0-7.

enum PcColor {
    Black = 0, Blue = 1, Green = 2, Cyan = 3, Red = 4, Magenta = 5, Brown = 6, LightGrey = 7,
    DarkGrey = 8, LightBlue = 9, LightGreen = 10, LightCyan = 11, LightRed = 12, LightMagenta = 13,
    Yellow = 14, White = 15,
};

// Colours 8 to 15 are 0 to 7 made bright.
constexpr int BrightColors = 8;
// Added to a foreground colour: the text blinks.
constexpr int Blink = 128;

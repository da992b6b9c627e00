// SPDX-License-Identifier: MIT
#include "cursor_look.h"

#include <cstdio>
#include <utility>

namespace {

// The PC's colours as its display adapter shows them, 0 black to 15 white.
constexpr unsigned PcColorRgb[16] = {
    0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
    0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff,
};

// Matched as a prefix below, so variants of this type name count too.
constexpr std::string_view RxvtUnicode = "rxvt-unicode";

// COLORFGBG's foreground when it is one of the 16 colours: "0" of "0;default;15".
std::string NumberedForeground(std::string_view colorFgBg)
{
    const std::size_t semicolon = colorFgBg.find(';');
    // The foreground must be one or two characters before a semicolon: "15;0" gives "15", while
    // "default;0" and "16;0" give nothing.
    if (semicolon == std::string_view::npos || semicolon == 0 || semicolon > 2)
        return {};
    const std::string_view foreground = colorFgBg.substr(0, semicolon);
    int number = 0;
    for (const char digit : foreground) {
        if (digit < '0' || digit > '9')
            return {};
        number = number * 10 + (digit - '0');
    }
    return number < 16 ? std::string(foreground) : std::string();
}

}  // namespace

std::string ColorSpec(int pcColor)
{
    // Masking keeps the index within the table's 16 entries; each channel is written as two hex
    // digits.
    const unsigned rgb = PcColorRgb[pcColor & 15];
    char spec[20];
    std::snprintf(spec, sizeof spec, "rgb:%02x/%02x/%02x", rgb >> 16, (rgb >> 8) & 0xff, rgb & 0xff);
    return spec;
}

CursorColorWay ChooseCursorColoring(bool described, std::string_view terminalType, std::string_view colorFgBg)
{
    // A description that says how wins over any guess from the terminal type.
    if (described)
        return {CursorColoring::Described, {}};
    if (!terminalType.starts_with(RxvtUnicode))
        return {};
    std::string foreground = NumberedForeground(colorFgBg);
    if (foreground.empty())
        return {};
    // PutBack holds the foreground's number as text, as in "15".
    return {CursorColoring::XtermSequence, std::move(foreground)};
}

std::string XtermCursorColor(std::string_view spec)
{
    // Operating system command 12, ended by the bell byte.
    return "\x1b]12;" + std::string(spec) + "\a";
}

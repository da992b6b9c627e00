// SPDX-License-Identifier: MIT
#pragma once
// The cursor as a PC draws it, an underline in the colour of the text it stands on, and what a
// terminal is sent for it: only where the terminal lets a program set its cursor and put it back.
#include <string>
#include <string_view>

// DECSCUSR's steady underline: the PC's shape, without a blink to catch the eye at every wait.
constexpr int UnderlineCursorShape = 4;

// A PC colour as xterm's colour sequences take it: "rgb:ff/ff/55" for yellow.
std::string ColorSpec(int pcColor);

enum class CursorColoring {
    None,           // left alone: it could not be put back
    Described,      // the terminal description's Cs, put back with its Cr
    XtermSequence,  // xterm's OSC 12, put back with the colour the terminal drew its cursor in
};

struct CursorColorWay {
    CursorColoring Way = CursorColoring::None;
    std::string PutBack;  // for XtermSequence: the colour to put back
};

// How the cursor colour is set and put back: by the description where it says how; otherwise
// only for rxvt-unicode, which takes xterm's sequence but has none to put it back and cannot be
// asked for its colour. An unset cursor there is drawn in the default foreground, which the
// COLORFGBG it sets names ("0;default;15") when it is one of its 16 colours, and those numbers
// are colours its sequence takes.
CursorColorWay ChooseCursorColoring(bool described, std::string_view terminalType, std::string_view colorFgBg);
// xterm's sequence that gives the cursor a colour.
std::string XtermCursorColor(std::string_view spec);

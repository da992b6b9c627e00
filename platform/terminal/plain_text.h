// SPDX-License-Identifier: MIT
#pragma once
// Console text for standard output, before any text mode: line ends and the
// bell stay what they are, every other byte becomes its visible glyph, so no
// byte can reach a terminal as a control sequence.
#include <string>
#include <string_view>

// codes: code page 437 bytes with LF line ends. utf8: glyphs as UTF-8, else ASCII stand-ins.
// A line wider than terminalColumns is broken between words (0: lines as they are).
std::string PlainTerminalText(std::string_view codes, bool utf8, int terminalColumns);

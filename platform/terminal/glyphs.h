// SPDX-License-Identifier: MIT
#pragma once
// Code page 437 glyphs on a modern terminal.

// The UTF-8 text of a code's glyph (frames ╔═╗, ☺ for 1, ⌂ for 127, and so on).
const char* GlyphUtf8(unsigned char code);
// A printable ASCII stand-in for terminals without UTF-8.
char GlyphAscii(unsigned char code);
// The code page 437 code of a typed character at 128 or above, or -1 when it has none.
int CodeForUnicode(char32_t character);

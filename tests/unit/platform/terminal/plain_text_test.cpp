// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/terminal/plain_text.h"

namespace {

// In UTF-8 mode, newline and bell pass through unchanged, while ESC, the other controls, DEL and
// high bytes each become a multi-byte glyph. In ASCII mode, high bytes become plain printable
// characters.
TEST(PlainTerminalText, KeepsLineEndsAndBellAndShowsEveryOtherByteAsItsGlyph)
{
    // The NUL is appended on its own because a string literal would end at it.
    const std::string codes = std::string("A\n\x07\x1b[2J\x01", 8) + std::string(1, '\0') + "\x7f\x82";
    // Traced byte by byte: ESC and 0x01 each give three bytes, NUL gives a blank, DEL gives three
    // bytes and 0x82 gives two. A width of 0 turns line breaking off.
    EXPECT_EQ(PlainTerminalText(codes, true, 0), "A\n\x07\xe2\x86\x90[2J\xe2\x98\xba \xe2\x8c\x82\xc3\xa9");
    EXPECT_EQ(PlainTerminalText("\xc9\xcd\xbb\n", false, 0), "+=+\n");
}

TEST(PlainTerminalText, LeavesNoControlCharacterButLineEndAndBell)
{
    std::string every;
    // All 256 byte values go into one string, and the result is checked in both modes.
    for (int code = 0; code < 256; ++code)
        every.push_back(static_cast<char>(code));
    for (bool utf8 : {true, false})
        for (char c : PlainTerminalText(every, utf8, 0)) {
            // Multi-byte glyphs have every byte at 128 or above, so checking single output bytes
            // is enough to catch any control left behind.
            const auto byte = static_cast<unsigned char>(c);
            EXPECT_TRUE(byte >= 32 || byte == '\n' || byte == 7) << "byte " << int(byte) << (utf8 ? " in UTF-8" : " in ASCII");
            EXPECT_NE(byte, 127);
        }
}

// A width of 0 means no breaks. Each input line wraps on its own, a last line without an end gets
// none added, and a glyph counts as one column, so three glyphs fill a width of 3.
TEST(PlainTerminalText, BreaksALineWiderThanTheTerminalBetweenWords)
{
    const struct {
        const char* Why;
        const char* Codes;
        int Columns;
        const char* Expected;
    } cases[] = {
        {"not a terminal", "one two three\n", 0, "one two three\n"},
        {"every line on its own", "one two three\nfour five\n\nsix\n", 8, "one two \nthree\nfour \nfive\n\nsix\n"},
        {"a last line without its end", "aa bb cc", 5, "aa bb\ncc"},
        {"glyphs take one column each", "\xc9\xcd\xbb \xc8\xcd\xbc", 3, "\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97\n\xe2\x95\x9a\xe2\x95\x90\xe2\x95\x9d"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlainTerminalText(c.Codes, true, c.Columns), c.Expected) << c.Why;
}

}  // namespace

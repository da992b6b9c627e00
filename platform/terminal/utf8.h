// SPDX-License-Identifier: MIT
#pragma once
// UTF-8 read one byte at a time, as keys arrive, and the first character of a text.

// Collects the bytes of one UTF-8 character as they arrive.
struct Utf8Reader {
    char32_t Value = 0;
    char32_t Least = 0;  // the least value a form of this length may carry
    int Missing = 0;     // continuation bytes still to come
};

enum class Utf8Step { Character, NeedMore, Dropped, Refused };

struct Utf8Taken {
    Utf8Step Step = Utf8Step::NeedMore;
    char32_t Character = 0;  // when Step is Character
};

// Takes one byte: a whole character, more needed, Dropped for a byte that starts
// no character, or Refused at the last byte of a whole form that carries none (an
// overlong form, a UTF-16 surrogate, or beyond U+10FFFF). A character cut short is
// dropped and the byte that cut it starts afresh, so no good character after a bad
// one is lost.
Utf8Taken TakeUtf8Byte(Utf8Reader& reader, unsigned char byte);
// The first character of a UTF-8 text; U+FFFD when it starts with none.
char32_t DecodeUtf8(const char* text);

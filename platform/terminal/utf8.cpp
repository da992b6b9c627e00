// SPDX-License-Identifier: MIT
#include "utf8.h"

namespace {

constexpr char32_t LastCharacter = 0x10FFFF;
constexpr char32_t FirstSurrogate = 0xD800;
constexpr char32_t LastSurrogate = 0xDFFF;
constexpr char32_t ReplacementCharacter = 0xFFFD;

// Lead bytes of forms of two, three and four bytes. C0 and C1 only ever start
// overlong forms and F5 to F7 values beyond U+10FFFF; they are read whole all the
// same, so that such a form is refused as one rather than scattered into stray bytes.
struct Utf8Lead {
    unsigned char First;
    unsigned char Last;
    unsigned char ValueBits;
    int Continuations;
    char32_t Least;
};

const Utf8Lead Utf8Leads[] = {
    {0xC0, 0xDF, 0x1F, 1, 0x80},
    {0xE0, 0xEF, 0x0F, 2, 0x800},
    {0xF0, 0xF7, 0x07, 3, 0x10000},
};

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

bool CarriesACharacter(const Utf8Reader& reader)
{
    const char32_t value = reader.Value;
    return value >= reader.Least && value <= LastCharacter && (value < FirstSurrogate || value > LastSurrogate);
}

}  // namespace

Utf8Taken TakeUtf8Byte(Utf8Reader& reader, unsigned char byte)
{
    if (reader.Missing > 0 && IsContinuation(byte)) {
        reader.Value = (reader.Value << 6) | (byte & 0x3F);
        if (--reader.Missing > 0)
            return {Utf8Step::NeedMore};
        if (!CarriesACharacter(reader))
            return {Utf8Step::Refused};
        return {Utf8Step::Character, reader.Value};
    }
    reader = Utf8Reader{};
    for (const Utf8Lead& lead : Utf8Leads) {
        if (byte >= lead.First && byte <= lead.Last) {
            reader = Utf8Reader{static_cast<char32_t>(byte & lead.ValueBits), lead.Least, lead.Continuations};
            return {Utf8Step::NeedMore};
        }
    }
    if (byte >= 0x80)
        return {Utf8Step::Dropped};
    return {Utf8Step::Character, byte};
}

char32_t DecodeUtf8(const char* text)
{
    Utf8Reader reader;
    for (const char* p = text; *p != '\0'; ++p) {
        const Utf8Taken taken = TakeUtf8Byte(reader, static_cast<unsigned char>(*p));
        if (taken.Step == Utf8Step::Character)
            return taken.Character;
        if (taken.Step != Utf8Step::NeedMore)
            break;
    }
    return ReplacementCharacter;
}

#include "plain_text.h"

#include "glyphs.h"

std::string PlainTerminalText(std::string_view codes, bool utf8)
{
    std::string text;
    text.reserve(codes.size());
    for (char c : codes) {
        const auto code = static_cast<unsigned char>(c);
        if (code == '\n' || code == 7)
            text += c;
        else if (utf8)
            text += GlyphUtf8(code);
        else
            text += GlyphAscii(code);
    }
    return text;
}

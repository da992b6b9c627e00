// SPDX-License-Identifier: MIT
#include "plain_text.h"

#include "glyphs.h"
#include "word_breaks.h"

namespace {

void AppendGlyphs(std::string& text, std::string_view codes, bool utf8)
{
    for (char c : codes) {
        const auto code = static_cast<unsigned char>(c);
        // The bell is kept as its raw byte so that the terminal still rings; every other code,
        // control codes included, becomes a glyph.
        if (code == 7)
            text += c;
        else if (utf8)
            text += GlyphUtf8(code);
        else
            text += GlyphAscii(code);
    }
}

void AppendLine(std::string& text, std::string_view line, bool utf8, int columns)
{
    const std::vector<LinePiece> pieces = PiecesBetweenWords(line, columns);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // Pieces of one line are joined by a bare LF with none after the last, since
        // PlainTerminalText adds the line ends.
        if (i > 0)
            text += '\n';
        const LinePiece piece = pieces[i];
        AppendGlyphs(text, line.substr(static_cast<std::size_t>(piece.Start), static_cast<std::size_t>(piece.Length)), utf8);
    }
}

}  // namespace

std::string PlainTerminalText(std::string_view codes, bool utf8, int terminalColumns)
{
    std::string text;
    text.reserve(codes.size());
    for (std::size_t start = 0;;) {
        const std::size_t end = codes.find('\n', start);
        // With no LF left, end is npos, so end - start exceeds what remains and substr takes the
        // rest.
        AppendLine(text, codes.substr(start, end - start), utf8, terminalColumns);  // the last line runs to the end
        if (end == std::string_view::npos)
            return text;
        // A trailing LF leaves one empty last line, so "a\n" comes out as "a\n".
        text += '\n';
        start = end + 1;
    }
}

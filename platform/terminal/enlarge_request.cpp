// SPDX-License-Identifier: MIT
#include "enlarge_request.h"

#include <algorithm>
#include <optional>
#include <sstream>

namespace {

// Longest first. {need} and {now} become sizes that are never split across lines.
const char* const Wordings[] = {
    "Please enlarge the terminal to {need} or more: it is {now} now.",
    "Please enlarge the terminal to {need}; it is {now}.",
    "Enlarge to {need}, now {now}",
    "Need {need}, have {now}",
};

std::string SizeText(TerminalSize size)
{
    // As in "80 x 25".
    return std::to_string(size.Columns) + " x " + std::to_string(size.Rows);
}

std::string Expanded(std::string word, TerminalSize needed, TerminalSize now)
{
    const struct {
        const char* Name;
        std::string Text;
    } fields[] = {{"{need}", SizeText(needed)}, {"{now}", SizeText(now)}};
    // Only a field's first occurrence in the word is replaced; punctuation after a field, as in
    // "{need},", stays on the expanded word.
    for (const auto& field : fields)
        if (const std::size_t at = word.find(field.Name); at != std::string::npos)
            word.replace(at, std::string_view(field.Name).size(), field.Text);
    return word;
}

std::vector<std::string> Words(const char* wording, TerminalSize needed, TerminalSize now)
{
    std::vector<std::string> words;
    // Splitting at blanks comes before expansion, so a size such as "80 x 25" stays one word and
    // is never broken across lines.
    std::istringstream text(wording);
    for (std::string word; text >> word;)
        words.push_back(Expanded(word, needed, now));
    return words;
}

// Words filled greedily into lines of width; none when a word is wider.
std::optional<std::vector<std::string>> Wrapped(const std::vector<std::string>& words, int width)
{
    std::vector<std::string> lines;
    for (const std::string& word : words) {
        if (static_cast<int>(word.size()) > width)
            return std::nullopt;
        // A word joins the last line when that line, a blank and the word fit: at width 10, "Need"
        // and "80 x 25," would make 13, so the size starts a new line.
        if (!lines.empty() && static_cast<int>(lines.back().size() + 1 + word.size()) <= width)
            lines.back() += " " + word;
        else
            lines.push_back(word);
    }
    return lines;
}

std::vector<std::string> CutIntoPieces(const std::string& text, int width)
{
    std::vector<std::string> pieces;
    // Fixed-width slices, the last possibly shorter, cut through words; empty text gives no
    // pieces.
    for (std::size_t start = 0; start < text.size(); start += static_cast<std::size_t>(width))
        pieces.push_back(text.substr(start, static_cast<std::size_t>(width)));
    return pieces;
}

}  // namespace

std::vector<std::string> EnlargeRequestLines(TerminalSize needed, TerminalSize now)
{
    // At least 1, so a zero or negative column count still gives a width the slicing below
    // advances by.
    const int width = std::max(now.Columns, 1);
    // The first wording, longest first, whose wrap fits both the width and the terminal's rows is
    // used.
    for (const char* wording : Wordings) {
        const auto lines = Wrapped(Words(wording, needed, now), width);
        if (lines && static_cast<int>(lines->size()) <= now.Rows)
            return *lines;
    }
    std::string shortest;
    // The last entry is the shortest wording; its words are joined with single blanks before
    // cutting, so a size may be split only here.
    for (const std::string& word : Words(std::end(Wordings)[-1], needed, now))
        shortest += (shortest.empty() ? "" : " ") + word;
    return CutIntoPieces(shortest, width);
}

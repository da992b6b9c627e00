#pragma once
// Text files by name: read whole into memory and taken apart by the old
// reading rules (CR LF line ends, the end-of-file mark 26, number texts), and
// written whole by replacing the file atomically.
#include <cstddef>
#include <string>
#include <string_view>

struct TextFile {
    std::string Bytes;
    std::size_t Position = 0;
};

// Can the file be opened for both reading and writing? A read-only file counts as absent.
bool FileExists(const std::string& name);
// The whole file into memory, positioned at its start. A failure ends the run with its error number.
void ReadWholeFile(const std::string& name, TextFile& file);

// No character left, or the next one is the end-of-file mark 26.
bool FileAtEnd(const TextFile& file);
// The characters up to the next CR or the end; out: the first 79 of them. The CR and one LF after it are passed.
void ReadFileLine(TextFile& file, std::string& line);
// Skips codes of 32 or less, then reads a number text up to the next such code; out: its value,
// 0 at the end of the file. Any other text ends the run with error 106.
void ReadFileNumber(TextFile& file, double& value);
// Passes everything up to and including the next CR and one LF directly after it.
void SkipRestOfLine(TextFile& file);

// An optional sign, digits and/or one point, an optional exponent (E or e, optional sign, digits).
// False for any other text or a value beyond the double range; out: the value.
bool ParseNumberText(std::string_view text, double& value);
// The 17-character form: sign blank or "-", d.dddddddddd, "E", exponent sign and two digits;
// 11 significant digits taken from 12, the twelfth rounding half up.
std::string NumberText(double value);

// Replaces the file with these bytes: a new file beside it, flushed, renamed over it, with the
// old file's permission bits. False, with nothing changed, when the file may not be written
// (or, when absent, created); any later failure ends the run with its error number and leaves
// the old file as it was.
bool ReplaceWholeFile(const std::string& name, std::string_view bytes);

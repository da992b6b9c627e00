// SPDX-License-Identifier: MIT
#pragma once
// Text files by name, read by the old reading rules (the end-of-file mark 26, number texts) as a
// stream: only what the rules read is ever read, so a file of any size starts as fast as a small
// one. A CR, an LF or CR LF ends a line, since editors and git may turn CR LF into LF. Runs that
// share a file lock it while they read or save it (textfile_save.h saves one).
#include <cstddef>
#include <optional>
#include <string>

#include "platform/errors.h"
#include "platform/files/lock_wait.h"

// A text being read from its start: an open file, or text already in memory.
struct TextFile {
    int Descriptor = -1;      // -1: the whole text is in Buffer
    std::string Name;         // as the program named it
    std::string Buffer;       // read from the file and not yet passed
    std::size_t Position = 0;
    int Line = 1;             // the line the next character stands on
    bool AfterCarriageReturn = false;  // an LF next ends no line of its own: CR LF is one line end
    FileFault Fault;          // a read that failed; the text then ends there
    // A line longer than any this program writes: the file is damaged, and its text is taken to
    // end there rather than be read on, however long it is.
    bool LineTooLong = false;
    bool LockGivenUp = false;  // the file was closed unread: another run kept it locked past the wait
    void (*Look)() = nullptr;  // between two chunks read: the caller's look, which may end the run
};

TextFile TextInMemory(std::string text);
// Can the file be opened for both reading and writing? A read-only file counts as absent,
// and so does anything but a regular file (a FIFO would hang the reader).
bool FileExists(const std::string& name);
// Opens a present file for reading, as a run starts or plays; a failure leaves Fault set and the
// text empty. The wait's look is made between the chunks of a slow read too.
TextFile OpenToRead(const std::string& name, const LockWait& wait);
void CloseFile(TextFile& file);

// No character left, or the next one is the end-of-file mark 26.
bool FileAtEnd(TextFile& file);
// The characters up to the next line end or the end, of which the first 79 are kept.
// The line end is passed.
std::string ReadFileLine(TextFile& file);
// Skips codes of 32 or less, then reads a number text up to the next such code: its value,
// 0 at the end of the file, none for a text that is no number or for more blanks and control
// codes before it than any file written holds (file.Line tells where it stands).
std::optional<double> ReadFileNumber(TextFile& file);
// Passes everything up to and including the next line end.
void SkipRestOfLine(TextFile& file);
// Up to most bytes from where the text stands, as they are: no reading rule plays a part. Fewer
// at its end, or where a read fails (Fault tells).
std::string ReadFileBytes(TextFile& file, std::size_t most);

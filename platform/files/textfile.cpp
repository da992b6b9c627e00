// SPDX-License-Identifier: MIT
#include "platform/files/textfile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "platform/files/file_access.h"
#include "platform/files/number_text.h"
#include "platform/text.h"

namespace {

constexpr char EndOfFileMark = 26;
constexpr char CarriageReturn = 13;
constexpr char LineFeed = 10;
constexpr std::size_t ReadChunk = 4096;
// No writer makes a number text, a line or a run of blanks before a number this long; beyond it
// a file is taken as damaged, so that memory and the time to start stay bounded whatever a file
// holds (a hole in a sparse file reads as zero bytes, as many as it is long).
constexpr std::size_t NumberTextLimit = 65536;
constexpr std::size_t LineLimit = 65536;
constexpr std::size_t BlanksBeforeNumberLimit = 65536;

bool IsBlankOrControl(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

// Reads the next chunk of the file in place of what has been passed; false at its end or on a
// failed read, which is kept as the file's fault.
bool ReadMore(TextFile& file)
{
    if (file.Descriptor < 0 || file.Fault.ErrorNumber != 0)
        return false;
    file.Buffer.erase(0, file.Position);
    file.Position = 0;
    char chunk[ReadChunk];
    for (;;) {
        if (file.Look != nullptr)
            file.Look();  // a slow read can be ended like a wait
        const ssize_t got = read(file.Descriptor, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            file.Fault = FaultOf("read", file.Name, true);
        if (got <= 0)
            return false;
        file.Buffer.append(chunk, static_cast<std::size_t>(got));
        return true;
    }
}

// The next character without passing it; none when there is none.
std::optional<char> Peek(TextFile& file)
{
    if (file.LineTooLong || (file.Position >= file.Buffer.size() && !ReadMore(file)))
        return std::nullopt;
    return file.Buffer[file.Position];
}

bool IsLineEnd(char c)
{
    return c == CarriageReturn || c == LineFeed;
}

// The next character of the current line without passing it; none at a line end or the end.
std::optional<char> PeekInLine(TextFile& file)
{
    const std::optional<char> next = Peek(file);
    if (!next || *next == EndOfFileMark || IsLineEnd(*next))
        return std::nullopt;
    return next;
}

// The next character when it is a code of 32 or less but the end-of-file mark; none otherwise.
std::optional<char> PeekBlankOrControl(TextFile& file)
{
    const std::optional<char> next = Peek(file);
    if (!next || *next == EndOfFileMark || !IsBlankOrControl(*next))
        return std::nullopt;
    return next;
}

// The next character when it may be part of a number text; none otherwise.
std::optional<char> PeekInNumber(TextFile& file)
{
    const std::optional<char> next = Peek(file);
    if (!next || IsBlankOrControl(*next))
        return std::nullopt;
    return next;
}

// Passes the character just peeked, counting the line it ends: a CR, an LF, or the two together.
void Pass(TextFile& file, char passed)
{
    ++file.Position;
    if (passed == CarriageReturn || (passed == LineFeed && !file.AfterCarriageReturn))
        ++file.Line;
    file.AfterCarriageReturn = passed == CarriageReturn;
}

// Passes the next character of a line that already has passedInLine characters passed; false,
// with the text ended, when the line has grown too long.
bool PassInLine(TextFile& file, char next, std::size_t passedInLine)
{
    if (passedInLine >= LineLimit) {
        file.LineTooLong = true;
        return false;
    }
    Pass(file, next);
    return true;
}

}  // namespace

TextFile TextInMemory(std::string text)
{
    TextFile file;
    file.Buffer = std::move(text);
    return file;
}

bool FileExists(const std::string& name)
{
    const int fd = open(name.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool regular = IsRegularFile(fd);
    close(fd);
    return regular;
}

TextFile OpenToRead(const std::string& name, const LockWait& wait)
{
    TextFile file;
    file.Name = name;
    for (;;) {
        file.Descriptor = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (file.Descriptor < 0) {
            file.Fault = FaultOf("read", name, true);
            return file;
        }
        // Shared: runs may read together, but not while one rewrites the file in place.
        if (!LockWhole(file.Descriptor, LockKind::Shared, wait)) {
            CloseFile(file);
            file.Fault = LockNotGot(name);
            file.LockGivenUp = true;
            return file;
        }
        if (NameLeadsTo(name, file.Descriptor)) {
            file.Look = wait.Look;
            return file;
        }
        CloseFile(file);
    }
}

void CloseFile(TextFile& file)
{
    if (file.Descriptor >= 0)
        close(file.Descriptor);
    file.Descriptor = -1;
}

bool FileAtEnd(TextFile& file)
{
    const std::optional<char> next = Peek(file);
    return !next || *next == EndOfFileMark;
}

std::string ReadFileLine(TextFile& file)
{
    std::string line;
    for (std::size_t passed = 0; const std::optional<char> next = PeekInLine(file); ++passed) {
        if (line.size() < TextLimit)
            line.push_back(*next);
        if (!PassInLine(file, *next, passed))
            return line;
    }
    SkipRestOfLine(file);
    return line;
}

std::optional<double> ReadFileNumber(TextFile& file)
{
    for (std::size_t skipped = 0; const std::optional<char> blank = PeekBlankOrControl(file); ++skipped) {
        if (skipped >= BlanksBeforeNumberLimit)
            return std::nullopt;
        Pass(file, *blank);
    }
    if (FileAtEnd(file))
        return 0.0;
    std::string text;
    while (text.size() <= NumberTextLimit) {
        const std::optional<char> next = PeekInNumber(file);
        if (!next)
            break;
        text.push_back(*next);
        Pass(file, *next);
    }
    if (text.size() > NumberTextLimit)
        return std::nullopt;
    return ParseNumberText(text);
}

void SkipRestOfLine(TextFile& file)
{
    for (std::size_t passed = 0; const std::optional<char> next = PeekInLine(file); ++passed)
        if (!PassInLine(file, *next, passed))
            return;
    if (FileAtEnd(file))
        return;
    const char lineEnd = *Peek(file);
    Pass(file, lineEnd);
    if (lineEnd == CarriageReturn && Peek(file) == LineFeed)
        Pass(file, LineFeed);
}

std::string ReadFileBytes(TextFile& file, std::size_t most)
{
    std::string bytes;
    while (bytes.size() < most && (file.Position < file.Buffer.size() || ReadMore(file))) {
        const std::size_t taken = std::min(most - bytes.size(), file.Buffer.size() - file.Position);
        bytes.append(file.Buffer, file.Position, taken);
        file.Position += taken;
    }
    return bytes;
}

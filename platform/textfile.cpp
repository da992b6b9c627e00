#include "textfile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "console.h"
#include "file_access.h"
#include "number_text.h"
#include "text.h"

namespace {

constexpr char EndOfFileMark = 26;
constexpr char CarriageReturn = 13;
constexpr char LineFeed = 10;
constexpr std::size_t ReadChunk = 4096;
// No writer makes a number text or a line this long; beyond it a file is taken as damaged, so
// that memory and the time to start stay bounded whatever a file holds.
constexpr std::size_t NumberTextLimit = 65536;
constexpr std::size_t LineLimit = 65536;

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
        if (file.CanBeEnded)
            CheckBreak();  // a hang-up or termination is acted on here too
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

// The next character without passing it; false when there is none.
bool Peek(TextFile& file, char& next)
{
    if (file.LineTooLong || (file.Position >= file.Buffer.size() && !ReadMore(file)))
        return false;
    next = file.Buffer[file.Position];
    return true;
}

bool IsLineEnd(char c)
{
    return c == CarriageReturn || c == LineFeed;
}

// Passes the character just peeked, counting the line it ends: a CR, an LF, or the two together.
void Pass(TextFile& file, char passed)
{
    ++file.Position;
    if (passed == CarriageReturn || (passed == LineFeed && !file.AfterCarriageReturn))
        ++file.Line;
    file.AfterCarriageReturn = passed == CarriageReturn;
}

// Passes the next character of a line that is already length long; false, with the text ended,
// when the line has grown too long.
bool PassInLine(TextFile& file, char next, std::size_t& length)
{
    if (++length > LineLimit) {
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
            return file;
        }
        if (NameLeadsTo(name, file.Descriptor)) {
            file.CanBeEnded = true;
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
    char next = 0;
    return !Peek(file, next) || next == EndOfFileMark;
}

std::string ReadFileLine(TextFile& file)
{
    std::string line;
    char next = 0;
    std::size_t length = 0;
    while (Peek(file, next) && next != EndOfFileMark && !IsLineEnd(next)) {
        if (line.size() < TextLimit)
            line.push_back(next);
        if (!PassInLine(file, next, length))
            return line;
    }
    SkipRestOfLine(file);
    return line;
}

std::optional<double> ReadFileNumber(TextFile& file)
{
    char next = 0;
    while (Peek(file, next) && next != EndOfFileMark && IsBlankOrControl(next))
        Pass(file, next);
    if (FileAtEnd(file))
        return 0.0;
    std::string text;
    while (Peek(file, next) && !IsBlankOrControl(next) && text.size() <= NumberTextLimit) {
        text.push_back(next);
        Pass(file, next);
    }
    if (text.size() > NumberTextLimit)
        return std::nullopt;
    return ParseNumberText(text);
}

void SkipRestOfLine(TextFile& file)
{
    char next = 0;
    std::size_t length = 0;
    while (Peek(file, next) && next != EndOfFileMark && !IsLineEnd(next))
        if (!PassInLine(file, next, length))
            return;
    if (FileAtEnd(file))
        return;
    Pass(file, next);
    if (next == CarriageReturn && Peek(file, next) && next == LineFeed)
        Pass(file, next);
}

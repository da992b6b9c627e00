#include "textfile.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "errors.h"
#include "program.h"

namespace {

constexpr char EndOfFileMark = 26;
constexpr char CarriageReturn = 13;
constexpr char LineFeed = 10;
constexpr std::size_t TextLimit = 79;
constexpr std::size_t ReadChunk = 4096;
// No writer makes a number text this long; beyond it a file is taken as damaged, so that
// memory stays bounded whatever a file holds.
constexpr std::size_t NumberTextLimit = 65536;
constexpr int SignificantDigits = 11;
constexpr int LargestExponent = 99;
constexpr double HalfOfSmallest = 5e-100;  // half of 1.0000000000E-99
// Beyond these decimal magnitudes a double overflows or is zero anyway; clamping
// keeps the exponent arithmetic small whatever a file holds.
constexpr long long ExponentClamp = 100000;
constexpr long long LargestMagnitude = 309;
constexpr long long SmallestMagnitude = -330;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsBlankOrControl(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

std::string TakeDigits(std::string_view text, std::size_t& i)
{
    const std::size_t start = i;
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    return std::string(text.substr(start, i - start));
}

long long ClampedExponent(const std::string& digits)
{
    long long exponent = 0;
    for (char c : digits)
        exponent = std::min(exponent * 10 + (c - '0'), ExponentClamp);
    return exponent;
}

// The value of significant digits times ten to the power exponent; false on overflow.
bool DecimalValue(const std::string& digits, long long exponent, double& value)
{
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) {
        value = 0;
        return true;
    }
    const std::string significant = digits.substr(first);
    const long long magnitude = static_cast<long long>(significant.size()) + exponent;
    if (magnitude > LargestMagnitude)
        return false;
    if (magnitude < SmallestMagnitude) {
        value = 0;
        return true;
    }
    const std::string text = significant + "e" + std::to_string(exponent);
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        value = 0;  // too small to hold: it reads as zero, as on the old machine
        return magnitude <= 0;
    }
    return result.ec == std::errc{};
}

// "cannot write tablerun.sta: No space left on device", with errno's number.
FileFault FaultOf(const char* action, const std::string& name, bool reading)
{
    const int error = errno;
    return FileFault{ErrorNumberFor(error, reading), std::string("cannot ") + action + " " + name + ": " +
                                                         std::strerror(error)};
}

bool IsRegularFile(int fd)
{
    struct stat status {};
    return fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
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
    if (file.Position >= file.Buffer.size() && !ReadMore(file))
        return false;
    next = file.Buffer[file.Position];
    return true;
}

// Passes the character just peeked, counting the line it ends.
void Pass(TextFile& file, char passed)
{
    ++file.Position;
    if (passed == CarriageReturn)
        ++file.Line;
}

struct RoundedDigits {
    std::string Digits;  // eleven significant digits
    int Exponent = 0;
};

RoundedDigits ElevenDigits(double magnitude)
{
    // Twelve significant digits first, correctly rounded from the binary value...
    char expanded[64];
    const auto result = std::to_chars(expanded, expanded + sizeof expanded, magnitude, std::chars_format::scientific,
                                      SignificantDigits);
    const std::string_view text(expanded, static_cast<std::size_t>(result.ptr - expanded));
    RoundedDigits rounded{std::string(text.substr(0, 1)) + std::string(text.substr(2, SignificantDigits)), 0};
    std::from_chars(text.data() + SignificantDigits + 3 + (text[SignificantDigits + 3] == '+'),
                    text.data() + text.size(), rounded.Exponent);
    // ...then cut to eleven, the twelfth raising the eleventh and carrying on up.
    std::string& digits = rounded.Digits;
    const bool roundUp = digits.back() >= '5';
    digits.pop_back();
    std::size_t carry = roundUp ? digits.size() : 0;
    while (carry > 0 && digits[carry - 1] == '9')
        digits[--carry] = '0';
    if (carry > 0) {
        ++digits[carry - 1];
    } else if (roundUp) {
        digits.insert(digits.begin(), '1');
        digits.pop_back();
        ++rounded.Exponent;
    }
    return rounded;
}

int CurrentUmask()
{
    const mode_t mask = umask(0);
    umask(mask);
    return static_cast<int>(mask);
}

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The new file is dropped, so the old one stays exactly as it was.
[[noreturn]] void AbandonSave(const std::string& temporaryName)
{
    const int number = ErrorNumberFor(errno, false);
    unlink(temporaryName.c_str());
    RunTimeError(number);
}

// Only root, or the owner itself, can give the new file the old one's owner; nobody else needs it.
void KeepOwner(int fd, const struct stat& old)
{
    if (fchown(fd, old.st_uid, old.st_gid) != 0)
        return;
}

std::string DirectoryOf(const std::string& name)
{
    const std::size_t slash = name.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : name.substr(0, slash);
}

// The rename itself is made durable; a file system that cannot sync a directory is no failure.
void SyncDirectory(const std::string& name)
{
    const int fd = open(DirectoryOf(name).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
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

TextFile OpenToRead(const std::string& name)
{
    TextFile file;
    file.Name = name;
    file.Descriptor = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file.Descriptor < 0)
        file.Fault = FaultOf("read", name, true);
    return file;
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
    while (Peek(file, next) && next != EndOfFileMark && next != CarriageReturn) {
        if (line.size() < TextLimit)
            line.push_back(next);
        ++file.Position;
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
        ++file.Position;
    }
    if (text.size() > NumberTextLimit)
        return std::nullopt;
    return ParseNumberText(text);
}

void SkipRestOfLine(TextFile& file)
{
    char next = 0;
    while (Peek(file, next) && next != EndOfFileMark && next != CarriageReturn)
        ++file.Position;
    if (FileAtEnd(file))
        return;
    Pass(file, next);
    if (Peek(file, next) && next == LineFeed)
        ++file.Position;
}

std::optional<double> ParseNumberText(std::string_view text)
{
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '+' || text[0] == '-'))
        ++i;
    const std::string whole = TakeDigits(text, i);
    const bool point = i < text.size() && text[i] == '.';
    if (point)
        ++i;
    const std::string fraction = point ? TakeDigits(text, i) : std::string();
    if (whole.empty() && !point)
        return std::nullopt;
    long long exponent = 0;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        const bool negativeExponent = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        const std::string digits = TakeDigits(text, i);
        if (digits.empty())
            return std::nullopt;
        exponent = negativeExponent ? -ClampedExponent(digits) : ClampedExponent(digits);
    }
    if (i != text.size())
        return std::nullopt;
    double magnitude = 0;
    if (!DecimalValue(whole + fraction, exponent - static_cast<long long>(fraction.size()), magnitude))
        return std::nullopt;
    return negative ? -magnitude : magnitude;
}

std::string NumberText(double value)
{
    const char sign = value < 0 ? '-' : ' ';
    const RoundedDigits rounded = ElevenDigits(std::fabs(value));
    // Two exponent digits is all the form has: beyond them, the nearest value it can hold.
    if (rounded.Exponent > LargestExponent)
        return std::string(1, sign) + "9.9999999999E+99";
    if (rounded.Exponent < -LargestExponent)
        return std::fabs(value) >= HalfOfSmallest ? std::string(1, sign) + "1.0000000000E-99" : " 0.0000000000E+00";
    char formatted[64];
    std::snprintf(formatted, sizeof formatted, "%c%c.%sE%c%02d", sign, rounded.Digits[0], rounded.Digits.c_str() + 1,
                  rounded.Exponent < 0 ? '-' : '+', std::abs(rounded.Exponent));
    return formatted;
}

bool ReplaceWholeFile(const std::string& name, std::string_view bytes)
{
    struct stat old {};
    const int probe = open(name.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (probe < 0 && errno != ENOENT)
        return false;
    const bool present = probe >= 0;
    if (present) {
        fstat(probe, &old);
        close(probe);
    }
    std::string temporaryName = name + ".XXXXXX";
    const int fd = mkostemp(temporaryName.data(), O_CLOEXEC);
    if (fd < 0 && !present)
        return false;  // the file could not have been created
    if (fd < 0)
        RunTimeError(ErrorNumberFor(errno, false));
    // An oversized file should fail its write with EFBIG, not end the process unreported.
    signal(SIGXFSZ, SIG_IGN);
    const mode_t mode = present ? (old.st_mode & 07777) : (0666 & ~CurrentUmask());
    if (present)
        KeepOwner(fd, old);
    if (fchmod(fd, mode) != 0 || !WriteAll(fd, bytes) || fsync(fd) != 0) {
        const int saved = errno;
        close(fd);
        errno = saved;
        AbandonSave(temporaryName);
    }
    if (close(fd) != 0 || rename(temporaryName.c_str(), name.c_str()) != 0)
        AbandonSave(temporaryName);
    SyncDirectory(name);
    return true;
}

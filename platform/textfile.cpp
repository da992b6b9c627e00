#include "textfile.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdio>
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
constexpr int SignificantDigits = 11;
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

bool FileExists(const std::string& name)
{
    const int fd = open(name.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status {};
    const bool regular = fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    close(fd);
    return regular;
}

void ReadWholeFile(const std::string& name, TextFile& file)
{
    file = TextFile{};
    const int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        RunTimeError(ErrorNumberFor(errno, true));
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int number = ErrorNumberFor(errno, true);
            close(fd);
            RunTimeError(number);
        }
        if (got == 0)
            break;
        file.Bytes.append(buffer, static_cast<std::size_t>(got));
    }
    close(fd);
}

bool FileAtEnd(const TextFile& file)
{
    return file.Position >= file.Bytes.size() || file.Bytes[file.Position] == EndOfFileMark;
}

void ReadFileLine(TextFile& file, std::string& line)
{
    line.clear();
    while (!FileAtEnd(file) && file.Bytes[file.Position] != CarriageReturn) {
        if (line.size() < TextLimit)
            line.push_back(file.Bytes[file.Position]);
        ++file.Position;
    }
    SkipRestOfLine(file);
}

void ReadFileNumber(TextFile& file, double& value)
{
    while (!FileAtEnd(file) && IsBlankOrControl(file.Bytes[file.Position]))
        ++file.Position;
    value = 0;
    if (FileAtEnd(file))
        return;
    const std::size_t start = file.Position;
    while (file.Position < file.Bytes.size() && !IsBlankOrControl(file.Bytes[file.Position]))
        ++file.Position;
    if (!ParseNumberText(std::string_view(file.Bytes).substr(start, file.Position - start), value))
        RunTimeError(InvalidNumericFormat);
}

void SkipRestOfLine(TextFile& file)
{
    while (!FileAtEnd(file) && file.Bytes[file.Position] != CarriageReturn)
        ++file.Position;
    if (FileAtEnd(file))
        return;
    ++file.Position;
    if (file.Position < file.Bytes.size() && file.Bytes[file.Position] == LineFeed)
        ++file.Position;
}

bool ParseNumberText(std::string_view text, double& value)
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
        return false;
    long long exponent = 0;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        const bool negativeExponent = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        const std::string digits = TakeDigits(text, i);
        if (digits.empty())
            return false;
        exponent = negativeExponent ? -ClampedExponent(digits) : ClampedExponent(digits);
    }
    if (i != text.size())
        return false;
    double magnitude = 0;
    if (!DecimalValue(whole + fraction, exponent - static_cast<long long>(fraction.size()), magnitude))
        return false;
    value = negative ? -magnitude : magnitude;
    return true;
}

std::string NumberText(double value)
{
    // Twelve significant digits first, correctly rounded from the binary value...
    char expanded[64];
    const auto result = std::to_chars(expanded, expanded + sizeof expanded, std::fabs(value),
                                      std::chars_format::scientific, SignificantDigits);
    const std::string_view text(expanded, static_cast<std::size_t>(result.ptr - expanded));
    std::string digits = std::string(text.substr(0, 1)) + std::string(text.substr(2, SignificantDigits));
    int exponent = 0;
    std::from_chars(text.data() + SignificantDigits + 3 + (text[SignificantDigits + 3] == '+'),
                    text.data() + text.size(), exponent);
    // ...then cut to eleven, the twelfth raising the eleventh and carrying on up.
    const bool roundUp = digits.back() >= '5';
    digits.pop_back();
    std::size_t carry = roundUp ? digits.size() : 0;
    while (carry > 0 && digits[carry - 1] == '9')
        digits[--carry] = '0';
    if (carry > 0)
        ++digits[carry - 1];
    else if (roundUp) {
        digits.insert(digits.begin(), '1');
        digits.pop_back();
        ++exponent;
    }
    char formatted[64];
    std::snprintf(formatted, sizeof formatted, "%c%c.%sE%c%02d", value < 0 ? '-' : ' ', digits[0],
                  digits.c_str() + 1, exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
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

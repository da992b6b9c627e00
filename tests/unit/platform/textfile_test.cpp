/*
 * Checks the text-file layer end to end. ParseNumberText accepts a fixed decimal grammar, and
 * NumberText writes 17-character scientific forms that load back through it. A TextFile, made in
 * memory by TextInMemory or from disk by OpenToRead, is consumed by ReadFileLine, ReadFileNumber
 * and SkipRestOfLine, which share one read position and the Line counter. Failures arrive in the
 * file's Fault as a number and a message. The disk fixture gives each test its own temporary
 * directory for FileExists, OpenToRead and ReplaceWholeFile.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "double/fake_device.h"
#include "platform/textfile.h"

namespace {

// Value is only compared when Valid is true.
struct ParseCase {
    const char* Text;
    bool Valid;
    double Value;
};

// Underflow such as 1e-400 is accepted as zero, but overflow past the double range is refused.
// Infinity, NaN, hex, a comma and a stray sign are all refused too.
const ParseCase ParseCases[] = {
    {"23.45", true, 23.45},
    {"+23.45", true, 23.45},
    {"2.345E1", true, 23.45},
    {"2345e-2", true, 23.45},
    {"-7", true, -7},
    {"5.", true, 5},
    {".5", true, 0.5},
    {"-.5E+1", true, -5},
    {".", true, 0},  // digits on either side of the point are optional
    {" 1.0000000000E+10", false, 0},  // the reader has skipped blanks before it gets here
    {"1.0000000000E+10", true, 1e10},
    {"0.0000000000E+00", true, 0},
    {"000000000000000000000000000000000000000001", true, 1},
    {"1e-400", true, 0},  // too small for a double: zero
    {"1e99999999999999999999", false, 0},
    {"1.8e308", false, 0},
    {"", false, 0},
    {"+", false, 0},
    {"-", false, 0},
    {"e5", false, 0},
    {"1e", false, 0},
    {"1e+", false, 0},
    {"1E5.0", false, 0},
    {"23,45", false, 0},
    {"abc", false, 0},
    {"inf", false, 0},
    {"nan", false, 0},
    {"0x10", false, 0},
    {"1..2", false, 0},
    {"+-1", false, 0},
    {"1d5", false, 0},
    {"5-", false, 0},
};

TEST(ParseNumberText, TheFormsOfTheOldReaderAndNoOthers)
{
    for (const ParseCase& c : ParseCases) {
        const std::optional<double> value = ParseNumberText(c.Text);
        EXPECT_EQ(value.has_value(), c.Valid) << "\"" << c.Text << "\"";
        // Both are tested because EXPECT_EQ does not stop the test, and dereferencing an empty
        // optional would be undefined.
        if (c.Valid && value) {
            // EXPECT_DOUBLE_EQ allows a few units of rounding, so forms such as 2345e-2 still
            // match 23.45.
            EXPECT_DOUBLE_EQ(*value, c.Value) << "\"" << c.Text << "\"";
        }
    }
}

struct NumberTextCase {
    double Value;
    const char* Text;
};

// The 17 characters are a sign or blank, one digit, a point, ten digits, E, an exponent sign and
// two exponent digits. Rounding is half up at the twelfth digit: for example, 9.99999999995E+02
// becomes 10.0000000000, which carries into 1.0000000000E+03. Negative zero prints with a blank.
const NumberTextCase NumberTextCases[] = {
    {1e10, " 1.0000000000E+10"},
    {23.45, " 2.3450000000E+01"},
    {3, " 3.0000000000E+00"},
    {0, " 0.0000000000E+00"},
    {-0.0, " 0.0000000000E+00"},
    {-23.45, "-2.3450000000E+01"},
    {0.000123, " 1.2300000000E-04"},
    {1.23456789015, " 1.2345678902E+00"},       // the twelfth digit 5 goes up
    {1.23456789014, " 1.2345678901E+00"},
    {9.99999999995E+02, " 1.0000000000E+03"},   // the carry runs into the exponent
    {9.99999999994E+02, " 9.9999999999E+02"},
    {99999999999.5, " 1.0000000000E+11"},
    {9.99999999995E-01, " 1.0000000000E+00"},
    {9.99999999995E-10, " 1.0000000000E-09"},
    {-9.99999999995E+09, "-1.0000000000E+10"},
    {86399.99, " 8.6399990000E+04"},
};

TEST(NumberText, SeventeenCharactersWithElevenDigitsRoundedHalfUp)
{
    for (const NumberTextCase& c : NumberTextCases) {
        EXPECT_EQ(NumberText(c.Value), c.Text) << c.Value;
        EXPECT_EQ(NumberText(c.Value).size(), 17u);
    }
}

TEST(NumberText, BeyondTwoExponentDigitsTheNearestValueTheFormHoldsAndThatLoadsBack)
{
    // Magnitudes too large clamp to ±9.9999999999E+99. Values from 5e-100 up round to
    // 1.0000000000E-99, and anything smaller prints as zero, so every form keeps two exponent
    // digits.
    const NumberTextCase cases[] = {
        {1e100, " 9.9999999999E+99"},
        {-1e150, "-9.9999999999E+99"},
        {1.7976931348623157e308, " 9.9999999999E+99"},  // would round past the largest double
        {9.99999999995e99, " 9.9999999999E+99"},        // rounds up to an exponent of 100
        {9.99999999994e99, " 9.9999999999E+99"},
        {1e-99, " 1.0000000000E-99"},
        {6e-100, " 1.0000000000E-99"},
        {-5e-100, "-1.0000000000E-99"},
        {4.9e-100, " 0.0000000000E+00"},
        {-2.5e-123, " 0.0000000000E+00"},
    };
    for (const NumberTextCase& c : cases) {
        const std::string text = NumberText(c.Value);
        EXPECT_EQ(text, c.Text) << c.Value;
        // The leading blank is stripped because ParseNumberText refuses it, as its parse case
        // shows.
        EXPECT_TRUE(ParseNumberText(text.substr(text[0] == ' ' ? 1 : 0))) << c.Value;
    }
}

TEST(TextFileReading, ALineEndsAtACarriageReturnAndKeepsItsFirst79Characters)
{
    // A CR ends a line and a single LF after it is skipped. For "still two\r\r\n", the first CR
    // ends that line and the second ends an empty one.
    TextFile file = TextInMemory("one\r\ntwo\nstill two\r\r\n" + std::string(100, 'x') + "\r\nlast");
    EXPECT_EQ(ReadFileLine(file), "one");
    EXPECT_EQ(ReadFileLine(file), "two\nstill two") << "an LF alone ends no line";
    EXPECT_EQ(ReadFileLine(file), "") << "the CR is followed by a CR: an empty line, and only one LF is skipped";
    // Past 79 characters the rest is dropped up to the CR. After four reads Line is 5, so it
    // numbers the line about to be read.
    EXPECT_EQ(ReadFileLine(file), std::string(79, 'x'));
    EXPECT_EQ(file.Line, 5);
    EXPECT_EQ(ReadFileLine(file), "last");
    EXPECT_TRUE(FileAtEnd(file));
    // Reading past the end gives an empty line rather than a fault.
    EXPECT_EQ(ReadFileLine(file), "");
}

TEST(TextFileReading, TheMark26EndsTheFile)
{
    // Byte 26 ends the file, so neither "b" nor the 7 after it is ever seen.
    TextFile file = TextInMemory("a\x1a" "b\r\n7\r\n");
    EXPECT_EQ(ReadFileLine(file), "a");
    EXPECT_TRUE(FileAtEnd(file));
    // At the end, a number reads as 0 rather than as no value.
    EXPECT_EQ(ReadFileNumber(file), 0.0);
    SkipRestOfLine(file);
    EXPECT_TRUE(FileAtEnd(file));
}

TEST(TextFileReading, ANumberSkipsBlanksAndControlsAndEndsAtTheNextOne)
{
    // Blanks, tabs, CR, LF and 0x01 are all skipped before the number, and the number stops at the
    // tab after it.
    TextFile file = TextInMemory(" \t\r\n\x01 2.5\tand the rest\r\n-3\x1a");
    EXPECT_EQ(ReadFileNumber(file), 2.5);
    EXPECT_EQ(file.Line, 2) << "the CR skipped before the number counts";
    SkipRestOfLine(file);
    EXPECT_EQ(ReadFileNumber(file), -3.0);
    EXPECT_EQ(ReadFileNumber(file), 0.0) << "at the end a number reads as 0";
}

TEST(TextFileReading, ATextThatIsNoNumberReadsAsNoneOnItsLine)
{
    TextFile file = TextInMemory("header\r\nname\r\n\r\n  23,45\r\n");
    ReadFileLine(file);
    ReadFileLine(file);
    EXPECT_EQ(ReadFileNumber(file), std::nullopt);
    EXPECT_EQ(file.Line, 4);
    // ParseNumberText accepts 42 leading zeros, so refusing 100001 digits shows that the reader
    // caps how much it gathers.
    TextFile endless = TextInMemory(std::string(100000, '0') + "1");
    EXPECT_EQ(ReadFileNumber(endless), std::nullopt) << "a number text no writer makes is refused, not held";
}

// A fresh directory of its own for each test, removed afterwards.
class TextFileOnDisk : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp fills in the X's in place, so the result is copied into Directory before the
        // array goes out of scope.
        char pattern[] = "/tmp/textfile-test-XXXXXX";
        Directory = mkdtemp(pattern);
        Name = Directory + "/file.txt";
    }
    // remove_all also takes away any FIFO, subdirectory or leftover file a test made.
    void TearDown() override { std::filesystem::remove_all(Directory); }

    std::string Contents() const
    {
        std::ifstream in(Name, std::ios::binary);
        // Binary mode keeps CR bytes as written.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The temporary stream is flushed and closed at the end of the statement, before any check
    // reads the file.
    void Write(const std::string& bytes) const { std::ofstream(Name, std::ios::binary) << bytes; }
    int Mode() const
    {
        struct stat status {};
        stat(Name.c_str(), &status);
        // The mask keeps the permission, setuid, setgid and sticky bits and drops the file-type
        // bits.
        return status.st_mode & 07777;
    }
    std::size_t Entries() const
    {
        // Counting entries shows whether a replace left any other file behind.
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(Directory), {}));
    }

    std::string Directory;
    std::string Name;
};

TEST_F(TextFileOnDisk, PresenceMeansAFileThatCanBeReadAndWritten)
{
    EXPECT_FALSE(FileExists(Name));
    Write("x");
    EXPECT_TRUE(FileExists(Name));
    EXPECT_FALSE(FileExists(Directory)) << "a directory is no file";
}

TEST_F(TextFileOnDisk, AFileIsReadAsAStreamOfItsBytes)
{
    // Lines and a number that run across the reader's chunks, then a tail that is never read.
    const std::string start = std::string(5000, 'a') + "\r\n" + std::string(4090, ' ') + "12.5\r\nend\r\n";
    // The number begins at byte 9092, past two 4096-byte chunks. The megabyte tail is never
    // reached.
    Write(start + std::string(1 << 20, 'z'));
    TextFile file = OpenToRead(Name);
    EXPECT_EQ(ReadFileLine(file), std::string(79, 'a'));
    EXPECT_EQ(ReadFileNumber(file), 12.5);
    SkipRestOfLine(file);
    EXPECT_EQ(ReadFileLine(file), "end");
    EXPECT_EQ(file.Line, 4);
    EXPECT_EQ(file.Fault.ErrorNumber, 0);
    // The buffer bound holds even though the file is over a megabyte.
    EXPECT_LE(file.Buffer.size(), 2 * 4096u) << "only a chunk at a time is held";
    CloseFile(file);
}

TEST_F(TextFileOnDisk, AFileThatCannotBeOpenedGivesItsFault)
{
    TextFile file = OpenToRead(Name);
    // The message joins the path with the system's error text. A file that failed to open then
    // reads as being at its end.
    EXPECT_EQ(file.Fault.ErrorNumber, 162);
    EXPECT_EQ(file.Fault.WhatFailed, "cannot read " + Name + ": No such file or directory");
    EXPECT_TRUE(FileAtEnd(file));
}

TEST_F(TextFileOnDisk, AFifoIsNoFileAndIsNeverOpenedToBeRead)
{
    // Opening a FIFO for reading would wait for a writer, so FileExists returning at all shows it
    // never opened the FIFO.
    ASSERT_EQ(mkfifo(Name.c_str(), 0666), 0);
    EXPECT_FALSE(FileExists(Name)) << "and it returns at once rather than wait for a writer";
}

TEST_F(TextFileOnDisk, ReplacingKeepsThePermissionBitsAndLeavesNoOtherFile)
{
    // Old contents longer than the new ones show that the replacement is not left with a stale
    // tail.
    Write("old contents that are longer than the new ones");
    chmod(Name.c_str(), 0640);
    EXPECT_TRUE(ReplaceWholeFile(Name, "new\r\n"));
    EXPECT_EQ(Contents(), "new\r\n");
    EXPECT_EQ(Mode(), 0640);
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(TextFileOnDisk, ANewFileGetsTheUsualBitsLessTheUmask)
{
    // 0666 less a umask of 022 gives 0644. The old umask is put back before any check so later
    // tests keep theirs.
    const mode_t old = umask(022);
    EXPECT_TRUE(ReplaceWholeFile(Name, "fresh"));
    umask(old);
    EXPECT_EQ(Contents(), "fresh");
    EXPECT_EQ(Mode(), 0644);
}

TEST_F(TextFileOnDisk, ATargetThatCannotBeOpenedForWritingIsRefusedUntouched)
{
    // A directory in the file's place cannot be opened for writing. It must survive, with no other
    // entry left beside it.
    std::filesystem::create_directory(Name);
    EXPECT_FALSE(ReplaceWholeFile(Name, "x"));
    EXPECT_TRUE(std::filesystem::is_directory(Name));
    EXPECT_EQ(Entries(), 1u);
    EXPECT_FALSE(ReplaceWholeFile(Directory + "/missing/file.txt", "x")) << "cannot be created";
}

}  // namespace

// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/files/textfile.h"
#include "support/files.h"

namespace {

TEST(TextFileReading, ALineEndsAtACROrAnLFOrBothAndKeepsItsFirst79Characters)
{
    // The line ends are traced in turn: "four" ends at its CR, then "\r\n", "\n" and "\r" each
    // close an empty line. The 100 x's are cut to 79 and the rest of that line is dropped up to
    // its CR LF.
    TextFile file = TextInMemory("one\r\ntwo\nthree\rfour\r\r\n\n\r" + std::string(100, 'x') + "\r\nlast");
    for (const char* line : {"one", "two", "three", "four", "", "", ""}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(ReadFileLine(file), line);
    }
    // Line is the number of the line the reader stands on, counted from 1, so after seven lines it
    // reads 8.
    EXPECT_EQ(file.Line, 8) << "CR LF is one line end; LF after CR LF and CR after LF are lines of their own";
    EXPECT_EQ(ReadFileLine(file), std::string(79, 'x'));
    EXPECT_EQ(ReadFileLine(file), "last");
    EXPECT_TRUE(FileAtEnd(file));
    // Past the end, a line reads as empty.
    EXPECT_EQ(ReadFileLine(file), "");
}

TEST(TextFileReading, TheMark26EndsTheFile)
{
    // Byte 26 stops the reader, so "b" and the 7 after it are never reached. A number then reads
    // as 0, and skipping a line leaves the file at its end.
    TextFile file = TextInMemory("a\x1a" "b\r\n7\r\n");
    EXPECT_EQ(ReadFileLine(file), "a");
    EXPECT_TRUE(FileAtEnd(file));
    EXPECT_EQ(ReadFileNumber(file), 0.0);
    SkipRestOfLine(file);
    EXPECT_TRUE(FileAtEnd(file));
}

TEST(TextFileReading, ANumberSkipsBlanksAndControlsAndEndsAtTheNextOne)
{
    // The skipped CR LF and LF move Line from 1 to 3. The tab ends "2.5", and the mark 26 ends
    // "-3".
    TextFile file = TextInMemory(" \t\r\n\n\x01 2.5\tand the rest\r\n-3\x1a");
    EXPECT_EQ(ReadFileNumber(file), 2.5);
    EXPECT_EQ(file.Line, 3) << "the line ends skipped before the number count";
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
    // The 100001 digits are longer than the number reader will hold.
    TextFile endless = TextInMemory(std::string(100000, '0') + "1");
    EXPECT_EQ(ReadFileNumber(endless), std::nullopt) << "a number text no writer makes is refused, not held";
}

TEST(TextFileReading, BlanksAndControlsBeforeANumberAreSkippedOnlyAsFarAsAnyFileHoldsThem)
{
    // The cases show that at most 65536 blanks or controls are skipped before a number. Zero bytes
    // and line ends count toward that limit. Reaching the end within the limit reads as 0.
    const struct {
        const char* Name;
        std::string Bytes;
        std::optional<double> Read;
        int Line;  // where the reader stands after it
    } cases[] = {
        {"64 KiB of blanks", std::string(65536, ' ') + "5", 5.0, 1},
        {"a byte more", std::string(65537, ' ') + "5", std::nullopt, 1},
        {"a hole in a sparse file: zero bytes", std::string(1 << 20, '\0') + "5", std::nullopt, 1},
        {"empty lines, counted as they pass", std::string(70000, '\n') + "5", std::nullopt, 65537},
        {"blanks up to the end", std::string(65536, '\t'), 0.0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TextFile file = TextInMemory(c.Bytes);
        EXPECT_EQ(ReadFileNumber(file), c.Read);
        EXPECT_EQ(file.Line, c.Line);
    }
}

class TextFileOnDisk : public testing::Test {
protected:
    void Write(const std::string& bytes) const { WriteBytes(Name, bytes); }

    TemporaryDirectory Directory;
    // Members are initialised in declaration order, so Directory exists before its Path is used
    // here.
    std::string Name = Directory.Path / "file.txt";
    std::string DirectoryPath = Directory.Path;
};

TEST_F(TextFileOnDisk, PresenceMeansAFileThatCanBeReadAndWritten)
{
    EXPECT_FALSE(FileExists(Name));
    Write("x");
    EXPECT_TRUE(FileExists(Name));
    EXPECT_FALSE(FileExists(DirectoryPath)) << "a directory is no file";
}

TEST_F(TextFileOnDisk, AFileIsReadAsAStreamOfItsBytes)
{
    // Lines and a number that run across the reader's chunks, then a tail that is never read.
    const std::string start = std::string(5000, 'a') + "\r\n" + std::string(4090, ' ') + "12.5\r\nend\r\n";
    // The 1 MiB tail of z's makes the file far larger than the buffer limit checked below.
    Write(start + std::string(1 << 20, 'z'));
    TextFile file = OpenToRead(Name, {});
    EXPECT_EQ(ReadFileLine(file), std::string(79, 'a'));
    EXPECT_EQ(ReadFileNumber(file), 12.5);
    SkipRestOfLine(file);
    EXPECT_EQ(ReadFileLine(file), "end");
    EXPECT_EQ(file.Line, 4);
    EXPECT_EQ(file.Fault.ErrorNumber, 0);
    EXPECT_LE(file.Buffer.size(), 2 * 4096u) << "only a chunk at a time is held";
    CloseFile(file);
}

TEST_F(TextFileOnDisk, AFileThatCannotBeOpenedGivesItsFault)
{
    // Name was never written, so opening it fails. The fault keeps an error number and a message
    // naming the path, and the file reads as already at its end.
    TextFile file = OpenToRead(Name, {});
    EXPECT_EQ(file.Fault.ErrorNumber, 162);
    EXPECT_EQ(file.Fault.WhatFailed, "cannot read " + Name + ": No such file or directory");
    EXPECT_TRUE(FileAtEnd(file));
}

TEST_F(TextFileOnDisk, AFifoIsNoFileAndIsNeverOpenedToBeRead)
{
    // A FIFO opened for reading would block until a writer appeared, so FileExists must reject it
    // without opening it.
    ASSERT_EQ(mkfifo(Name.c_str(), 0666), 0);
    EXPECT_FALSE(FileExists(Name)) << "and it returns at once rather than wait for a writer";
}

}  // namespace

// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "double/fake_device.h"
#include "platform/console.h"
#include "platform/screen.h"

namespace {

std::string TypedLine(std::string_view keys)
{
    FakeKeys(keys);
    return ReadTextLine();
}

TEST(ReadTextLine, EditsTheLineByTheConsoleRules)
{
    const struct {
        std::string Keys;
        std::string Line;
    } cases[] = {
        {"56\r", "56"},
        {"\r", ""},
        {"57\b6\r", "56"},
        {"57\x13" "6\r", "56"},              // Ctrl-S removes like Backspace
        {"\b\b12\r", "12"},                   // nothing to remove
        {"99\x1b" "12\r", "12"},              // Esc removes the whole line
        {"99\x01" "12\r", "12"},              // so does Ctrl-A
        {"1\t2\x07" "3\r", "123"},           // other control codes are ignored
        {std::string("4\0H5\r", 5), "45"},   // an extended key: 0 and its scan code
        {" 5 \r", " 5 "},
        {"\xe9\x82\r", "\xe9\x82"},           // codes above 127 are characters
    };
    for (const auto& c : cases) {
        FakeReset();
        SetTextMode(80);
        EXPECT_EQ(TypedLine(c.Keys), c.Line);
    }
}

TEST(ReadTextLine, EchoesThroughTheScreenAndMovesToTheNextLine)
{
    FakeReset();
    SetTextMode(80);
    WriteText("7 * 8 = ");
    EXPECT_EQ(TypedLine("5x\b6\r"), "56");
    EXPECT_EQ(FakeRowText(1).substr(0, 11), "7 * 8 = 56 ");
    EXPECT_EQ(CursorRow(), 2);
    EXPECT_EQ(CursorColumn(), 1);
}

TEST(ReadTextLine, TakesAtMost126TypedCharactersAndKeeps79)
{
    FakeReset();
    SetTextMode(80);
    const std::string line = TypedLine(std::string(130, 'a') + "\b" + "b\r");
    EXPECT_EQ(line, std::string(79, 'a'));
    // 126 typed, one removed, one more typed: the echo shows 125 a's and a b.
    EXPECT_EQ(FakeRowText(1), std::string(80, 'a'));
    EXPECT_EQ(FakeRowText(2).substr(0, 47), std::string(45, 'a') + "b ");
}

TEST(ReadTextLine, BackspaceGoesBackAcrossAWrappedRow)
{
    FakeReset();
    SetTextMode(80);
    SetTextRegion(1, 3, 10, 5);  // 10 columns, 3 rows
    WriteText("q=");
    EXPECT_EQ(TypedLine("abcdefghi\b\bZ\r"), "abcdefgZ");
    EXPECT_EQ(FakeRowText(3).substr(0, 11), "q=abcdefgZ ");
    EXPECT_EQ(FakeRowText(4).substr(0, 10), "          ");
    EXPECT_EQ(CursorRow(), 3);
}

TEST(ReadTextLine, BackspaceFollowsTheEchoWhenTheRegionScrolled)
{
    FakeReset();
    SetTextMode(80);
    SetTextRegion(1, 3, 10, 4);  // 10 columns, 2 rows
    MoveCursor(1, 2);
    WriteText("q=");
    // The h lands in the region's bottom-right cell and scrolls it; the
    // backspaces then remove l, k, j, i on the new bottom row and h above it.
    FakeKeys("abcdefghijkl\b\b\b\b\bX");
    EXPECT_THROW(ReadTextLine(), OutOfScriptedKeys) << "the script ends before Enter";
    EXPECT_EQ(FakeRowText(2).substr(0, 10), "          ") << "outside the region";
    EXPECT_EQ(FakeRowText(3).substr(0, 11), "q=abcdefgX ");
    EXPECT_EQ(FakeRowText(4).substr(0, 10), "          ");
    EXPECT_EQ(CursorRow(), 2);
    EXPECT_EQ(CursorColumn(), 1);
}

TEST(CtrlC, DiscardsTypedKeysWritesCaretCAndEndsWith255)
{
    FakeReset();
    SetTextMode(80);
    WriteText("PRESS");
    WriteLineEnd();
    FakeTypeAhead("gg");
    FakeBreak();
    const std::optional<ProgramEnded> end = EndOfRun([] { ReadKeyCode(); });
    ASSERT_TRUE(end) << "the run should have ended";
    EXPECT_EQ(end->ExitCode, 255);
    EXPECT_EQ(FakeRowText(2).substr(0, 3), "^C ");
    EXPECT_EQ(CursorRow(), 3);
    EXPECT_EQ(FakeKeysLeft(), 0);
}

TEST(StandardOutputConsole, TakesLineEndsAsNewlinesAndBatchesOutput)
{
    FakeReset();
    WriteLine("Usage: X");
    EXPECT_EQ(FakeStandardOutput(), "") << "nothing is handed over before the program waits or ends";
    PresentConsole();
    EXPECT_EQ(FakeStandardOutput(), "Usage: X\n");
    EXPECT_FALSE(ConsoleIsScreen());
}

TEST(NumberFields, RightAlignAndRoundHalfUp)
{
    const struct {
        double Value;
        int Decimals;
        const char* Text;
    } fixed[] = {
        {23.45, 2, "23.45"}, {7, 2, "7.00"}, {0.57, 2, "0.57"}, {1.005, 2, "1.01"}, {2.675, 2, "2.68"},
        {0.004, 2, "0.00"}, {99.995, 2, "100.00"},
    };
    for (auto f : fixed)
        EXPECT_EQ(FixedText(f.Value, f.Decimals), f.Text) << f.Value;
    FakeReset();
    SetTextMode(40);
    WriteInteger(410, 4);
    WriteInteger(12345, 4);
    WriteFixed(3.5, 6, 1);
    EXPECT_EQ(FakeRowText(1).substr(0, 15), " 41012345   3.5");
}

}  // namespace

// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "window_screen.h"
#include "support/pc_keys.h"
#include "platform/program.h"

namespace {


// A 12-character prompt in window 1's 24-wide interior leaves 11 columns for the answer, because
// the last column stays empty.
std::string AskGuess(WindowTable& windows)
{
    return WindowPrompt(windows, 1, "YOUR GUESS? ");
}

TEST(WindowPrompt, TypedCharactersFollowThePromptOnANewLine)
{
    WindowTable windows = FreshWindowScreen();
    WindowWrite(windows, 1, "CHOOSE BASE");
    // Enter ends input and is not part of the answer. Letters are kept in the case they were
    // typed.
    FakeKeys("c7B\r");
    EXPECT_EQ(AskGuess(windows), "c7B");
    EXPECT_EQ(InteriorLine(windows, 1, 2), "YOUR GUESS? c7B");
    EXPECT_EQ(windows[0].LinesUsed, 2);
    // The prompt and three characters make 15, so the cursor is at interior column 16 of the
    // prompt's line.
    EXPECT_EQ(CursorColumn(), 16);
    EXPECT_EQ(CursorRow(), 2);
    EXPECT_EQ(FakeBells(), 0);
}

TEST(WindowPrompt, EnterAloneGivesAnEmptyAnswer)
{
    WindowTable windows = FreshWindowScreen();
    FakeKey(EnterKey);
    EXPECT_EQ(AskGuess(windows), "");
    // The prompt takes a line even when the answer is empty.
    EXPECT_EQ(windows[0].LinesUsed, 1);
}

TEST(WindowPrompt, BackspaceWithNothingTypedBeepsAndChangesNothing)
{
    WindowTable windows = FreshWindowScreen();
    FakeKey(BackspaceKey);
    FakeKeys("7\r");
    EXPECT_EQ(AskGuess(windows), "7");
    EXPECT_EQ(FakeBells(), 1);
    EXPECT_EQ(InteriorLine(windows, 1, 1), "YOUR GUESS? 7");
}

TEST(WindowPrompt, BackspaceBlanksTheLastTypedCharacter)
{
    WindowTable windows = FreshWindowScreen();
    FakeKeys("FFG");
    // Two backspaces remove G and the second F. Their cells are blanked, as the full row shows.
    FakeKey(BackspaceKey);
    FakeKey(BackspaceKey);
    FakeKeys("E\r");
    EXPECT_EQ(AskGuess(windows), "FE");
    EXPECT_EQ(InteriorRow(windows, 1, 1), "YOUR GUESS? FE" + Repeat(' ', 10));
    EXPECT_EQ(FakeBells(), 0);
}

TEST(WindowPrompt, TheTwelfthCharacterAfterTheGuessPromptBeepsAndIsNotTaken)
{
    WindowTable windows = FreshWindowScreen();
    // The twelfth character does not fit in the 11 free columns, so it is refused with a bell.
    // Enter is still taken.
    FakeKeys("111111111112\r");
    EXPECT_EQ(AskGuess(windows), "11111111111");
    EXPECT_EQ(FakeBells(), 1);
    EXPECT_EQ(InteriorRow(windows, 1, 1), "YOUR GUESS? 11111111111 ") << "column 24 stays empty";
    EXPECT_EQ(windows[0].LinesUsed, 1);
}

TEST(WindowPrompt, RefusedKeysBeepOnceEachAndLeaveTheAnswerAlone)
{
    const struct {
        const char* What;
        int Code;
        // With a scan code the key arrives as an extended key with code 0. Otherwise Code is an
        // ordinary key.
        int ScanCode;  // -1: an ordinary key
    } refused[] = {
        {"arrow key", 0, UpScanCode}, {"function key", 0, F1ScanCode}, {"Delete", 0, DeleteScanCode}, {"Esc", EscKey, -1},
        {"Tab", 9, -1},       {"Ctrl-A", 1, -1},       {"Ctrl-S", 19, -1},
    };
    for (auto key : refused) {
        SCOPED_TRACE(key.What);
        WindowTable windows = FreshWindowScreen();
        FakeKey('1');
        if (key.ScanCode >= 0)
            FakeExtendedKey(key.ScanCode);
        else
            FakeKey(key.Code);
        FakeKeys("0\r");
        EXPECT_EQ(AskGuess(windows), "10");
        EXPECT_EQ(FakeBells(), 1);
        EXPECT_EQ(InteriorLine(windows, 1, 1), "YOUR GUESS? 10");
    }
}

// Every byte from 32 up is taken as typed, 127 and bytes above 127 included.
TEST(WindowPrompt, EveryByteFrom32UpIsTakenAsTyped)
{
    WindowTable windows = FreshWindowScreen();
    FakeKey(' ');
    FakeKey(127);
    FakeKey(130);
    FakeKey(255);
    FakeKey(EnterKey);
    EXPECT_EQ(AskGuess(windows), " \x7F\x82\xFF");
    EXPECT_EQ(FakeBells(), 0);
}

TEST(WindowPrompt, KeysTypedBeforeThePromptAppearedAreDiscarded)
{
    WindowTable windows = FreshWindowScreen();
    // Keys typed ahead of the prompt are discarded. No key is left afterwards, so both queues were
    // used up.
    FakeTypeAhead("999\r");
    FakeKeys("5\r");
    EXPECT_EQ(AskGuess(windows), "5");
    EXPECT_EQ(FakeKeysLeft(), 0);
}

TEST(WindowPrompt, APromptOfWidthLessOneLeavesNoRoom)
{
    WindowTable windows = FreshWindowScreen();
    FakeKeys("ab\r");
    // A 23-character prompt in the 24-wide interior leaves no answer column. Both 'a' and 'b' ring
    // the bell, and Enter returns an empty answer.
    EXPECT_EQ(WindowPrompt(windows, 1, Repeat('?', 23)), "");
    EXPECT_EQ(FakeBells(), 2);
    EXPECT_EQ(InteriorRow(windows, 1, 1), Repeat('?', 23) + " ");
}

TEST(WindowPrompt, APromptAsWideAsTheWindowIsAProgramError)
{
    WindowTable windows = FreshWindowScreen();
    WindowWrite(windows, 1, "CHOOSE BASE");
    FakeKeys("1\r");
    // A 24-character prompt is a program error. The message goes in the window, on the line after
    // CHOOSE BASE, and wraps at 24 columns. The Report is empty and one bell rings. Both keys stay
    // unread.
    const std::optional<ProgramEnded> end = EndOfRun([&windows] { WindowPrompt(windows, 1, Repeat('?', 24)); });
    ASSERT_TRUE(end) << "the run goes on";
    EXPECT_EQ(end->ExitCode, ProgramErrorExitCode);
    EXPECT_EQ(end->Report, "");
    EXPECT_EQ(InteriorRow(windows, 1, 2), "Program error: prompt to");
    EXPECT_EQ(InteriorLine(windows, 1, 3), "o long");
    EXPECT_EQ(FakeBells(), 1);
    EXPECT_EQ(FakeKeysLeft(), 2) << "no key is read";
}

TEST(WindowPrompt, APromptInAFullWindowGoesOnTheBottomLine)
{
    WindowTable windows = FreshWindowScreen();
    // The 22 lines fill window 1. The prompt then moves everything up one line, as a write does,
    // and LinesUsed stays 22.
    for (int i = 1; i <= 22; ++i)
        WindowWrite(windows, 1, "LINE " + std::to_string(i));
    FakeKeys("3\r");
    EXPECT_EQ(AskGuess(windows), "3");
    EXPECT_EQ(InteriorLine(windows, 1, 1), "LINE 2");
    EXPECT_EQ(InteriorLine(windows, 1, 21), "LINE 22");
    EXPECT_EQ(InteriorLine(windows, 1, 22), "YOUR GUESS? 3");
    EXPECT_EQ(windows[0].LinesUsed, 22);
}

}  // namespace

// SPDX-License-Identifier: MIT
// Every way a tablerun run can end leaves the terminal as it found it.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "drill_session.h"
#include "session_helpers.h"
#include "terminal_session.h"

namespace {


// Keys ends the run by typing and Signal by sending a signal; with None the run ends by itself
// from its command-line arguments.
enum class Ending { Keys, Signal, None };

// One way to end a run, with the exit code and saved file that ending should leave.
struct EndCase {
    const char* Name;
    std::vector<std::string> Arguments;
    std::string KeysBefore;  // typed at the ready prompt, then the program is let settle
    Ending How;
    std::string Keys;
    int Signal;
    int ExitCode;  // -1: any
    bool Saves;    // the statistics file is written
};

TEST(RunEnd, RestoresTheTerminalHoweverTheRunEnds)
{
    // Ctrl-C ends with 255 and saves nothing, a signal ends with 128 plus its number and still
    // saves, and the "x" argument ends with usage code 2.
    const EndCase cases[] = {
        {"E at the ready prompt", {}, "", Ending::Keys, "E", 0, 0, true},
        {"Ctrl-S typed just before E", {}, "", Ending::Keys, "\x13" "E", 0, 0, true},
        {"Ctrl-S typed just after E", {}, "", Ending::Keys, "E\x13", 0, 0, true},
        {"Ctrl-C at the ready prompt", {}, "", Ending::Keys, "\x03", 0, 255, false},
        {"Ctrl-C at a task prompt", {}, "G", Ending::Keys, "12\x03", 0, 255, false},
        {"SIGTERM", {}, "", Ending::Signal, "", SIGTERM, 128 + SIGTERM, true},
        {"SIGHUP", {}, "", Ending::Signal, "", SIGHUP, 128 + SIGHUP, true},
        {"SIGTERM in a game", {}, "G", Ending::Signal, "", SIGTERM, 128 + SIGTERM, true},
        {"help", {"?"}, "", Ending::None, "", 0, 0, false},
        {"usage", {"x"}, "", Ending::None, "", 0, 2, false},
    };
    for (const EndCase& c : cases) {
        SessionScope run(StartSession(ProgramPath("tablerun"), WithArguments(c.Arguments)));
        // Runs that end by themselves are not waited on for the ready prompt.
        if (c.How != Ending::None) {
            ASSERT_TRUE(WaitForText(run.Session, 3, ReadyPrompt)) << c.Name;
            SendKeys(run.Session, c.KeysBefore);
            // Waiting for the screen to settle lets KeysBefore take effect first, so that in
            // "Ctrl-C at a task prompt" the G has started a task before 12 and Ctrl-C arrive.
            ASSERT_TRUE(WaitUntilIdle(run.Session)) << c.Name;
        }
        if (c.How == Ending::Keys)
            SendKeys(run.Session, c.Keys);
        if (c.How == Ending::Signal)
            SendSignal(run.Session, c.Signal);
        int code = -1;
        ASSERT_TRUE(WaitForExit(run.Session, code)) << c.Name;
        // -1 skips the exit-code check, for endings whose code the test does not fix.
        if (c.ExitCode >= 0) {
            EXPECT_EQ(code, c.ExitCode) << c.Name << "\n" << ScreenText(run.Session);
        }
        std::string difference;
        EXPECT_TRUE(TerminalModesRestored(run.Session, difference)) << c.Name << ": " << difference;
        // The statistics file should exist in the run's folder only for cases marked Saves: E and
        // the signals, not Ctrl-C, help or usage.
        EXPECT_EQ(std::filesystem::exists(SessionDirectory(run.Session) + "/tablerun.sta"), c.Saves) << c.Name;
    }
}

// On Ctrl-C at the ready prompt, the prompt is left on row 3, "^C" goes on row 4, and the cursor
// ends at the start of an empty row 5.
TEST(RunEnd, CtrlCWritesCaretCAndALineEnd)
{
    SessionScope run(StartSession(ProgramPath("tablerun"), SessionOptions{}));
    ASSERT_TRUE(WaitForText(run.Session, 3, ReadyPrompt));
    SendKeys(run.Session, "\x03");
    int code = -1;
    ASSERT_TRUE(WaitForExit(run.Session, code));
    EXPECT_EQ(code, 255);
    EXPECT_EQ(Row(run.Session, 3), ReadyPrompt);
    EXPECT_EQ(Row(run.Session, 4), "^C");
    EXPECT_EQ(Row(run.Session, 5), "") << "no summary line";
    EXPECT_EQ(CursorRow(run.Session), 5);
    EXPECT_EQ(CursorColumn(run.Session), 1);
}

TEST(RunEnd, CtrlCDuringAnAnswerEndsTheLineWithCaretC)
{
    SessionScope run(StartSession(ProgramPath("tablerun"), SessionOptions{}));
    ASSERT_TRUE(WaitForText(run.Session, 3, ReadyPrompt));
    SendKeys(run.Session, "G");
    ASSERT_TRUE(WaitForText(run.Session, 3, " = "));
    SendKeys(run.Session, "4");
    // Waiting here ensures the typed 4 has been echoed before the row is checked.
    ASSERT_TRUE(WaitUntilIdle(run.Session));
    ASSERT_TRUE(Row(run.Session, 3).ends_with(" = 4")) << Row(run.Session, 3);
    SendKeys(run.Session, "\x03");
    int code = -1;
    ASSERT_TRUE(WaitForExit(run.Session, code));
    EXPECT_EQ(code, 255);
    // "^C" follows the partial answer on the same row, and only then does the cursor move to row
    // 4, column 1.
    EXPECT_TRUE(Row(run.Session, 3).ends_with(" = 4^C")) << Row(run.Session, 3);
    EXPECT_EQ(CursorRow(run.Session), 4);
    EXPECT_EQ(CursorColumn(run.Session), 1);
}

}  // namespace

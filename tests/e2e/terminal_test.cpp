// SPDX-License-Identifier: MIT
// tablerun on terminals that are not quite the expected one: hostile input, no
// terminal on standard input, too small a window, a window resized in play.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "drill_session.h"
#include "session_helpers.h"
#include "terminal_session.h"

namespace {

const char* const Banner = "TABLERUN, Ver 1.4, 11-Feb-88";

void ExpectBannerAndPrompt(TerminalSession* session, const std::string& when)
{
    EXPECT_EQ(Row(session, 1), Banner) << when;
    EXPECT_EQ(Row(session, 2), std::string(80, '-')) << when;
    EXPECT_EQ(Row(session, 3), ReadyPrompt) << when;
    EXPECT_EQ(CellAt(session, 80, 2).Foreground, TerminalYellow) << when;
    EXPECT_EQ(CellAt(session, 80, 2).Background, TerminalBlack) << when;
}

TEST(Terminal, TypedControlSequencesNeverReachTheScreen)
{
    SessionScope run(StartSession(ProgramPath("tablerun"), SessionOptions{}));
    ASSERT_TRUE(WaitForText(run.Session, 3, ReadyPrompt));
    // Clear screen, red background, hidden cursor, a title, a bell and raw C1 bytes.
    SendKeys(run.Session, "\x1b[2J\x1b[41m\x1b[?25l\x1b]0;pwned\x07\x9b" "2J\x07");
    ASSERT_TRUE(WaitUntilIdle(run.Session));
    ExpectBannerAndPrompt(run.Session, "after the hostile keys");
    EXPECT_EQ(Row(run.Session, 4), "");
    EXPECT_EQ(CellAt(run.Session, 1, 4).Background, TerminalBlack);
    EXPECT_EQ(BellCount(run.Session), 0) << "typed bell codes are keys, not output";
    ExpectKeyEndsTheRun(run.Session, "E", 0);
}

TEST(Terminal, StandardInputThatIsNotATerminalNeitherHangsNorBreaksTheTerminal)
{
    SessionOptions options;
    options.StandardInputIsTerminal = false;
    SessionScope run(StartSession(ProgramPath("tablerun"), options));
    int code = -1;
    // Either the game plays on its controlling terminal, or it says why it cannot and ends.
    if (WaitForText(run.Session, 3, ReadyPrompt, 10000)) {
        ExpectKeyEndsTheRun(run.Session, "E", 0);
        EXPECT_NE(ScreenText(run.Session).find(" DATE: "), std::string::npos);
        return;
    }
    ASSERT_TRUE(WaitForExit(run.Session, code)) << ScreenText(run.Session);
    EXPECT_NE(code, 0);
    EXPECT_NE(ScreenText(run.Session).find("tablerun"), std::string::npos) << ScreenText(run.Session);
    std::string difference;
    EXPECT_TRUE(TerminalModesRestored(run.Session, difference)) << difference;
}

// The screen's rows joined by blanks, each without its trailing ones: wrapped text reads whole.
std::string WrappedText(TerminalSession* session)
{
    std::istringstream rows(ScreenText(session));
    std::string text;
    for (std::string line; std::getline(rows, line);)
        text += line.erase(line.find_last_not_of(' ') + 1) + " ";
    return text;
}

TEST(Terminal, ATinyTerminalAsksToBeEnlargedAndTheGameGoesOnOnceItIs)
{
    SessionOptions options;
    options.Rows = 5;
    options.Columns = 10;
    SessionScope run(StartSession(ProgramPath("tablerun"), options));
    ASSERT_TRUE(WaitUntilIdle(run.Session)) << "ended early:\n" << ScreenText(run.Session);
    const std::string request = WrappedText(run.Session);
    EXPECT_NE(request.find("80 x 23"), std::string::npos) << "the smallest size:\n" << ScreenText(run.Session);
    EXPECT_NE(request.find("10 x 5"), std::string::npos) << "the size now:\n" << ScreenText(run.Session);
    EXPECT_EQ(request.find("PRESS G"), std::string::npos) << request;
    ResizeTerminal(run.Session, 25, 80);
    ASSERT_TRUE(WaitForText(run.Session, 3, ReadyPrompt)) << ScreenText(run.Session);
    ExpectBannerAndPrompt(run.Session, "after enlarging");
    ExpectKeyEndsTheRun(run.Session, "E", 0);
}

// The enlarge request is in the terminal's own colours even when the game's are curses'
// default pair; the game's screen comes back in yellow on black.
TEST(Terminal, AWindowShrunkInPlayAsksInTheTerminalsOwnColoursAndComesBackInTheGames)
{
    SessionScope run(StartSession(ProgramPath("tablerun"), SessionOptions{}));
    ASSERT_TRUE(WaitForText(run.Session, 3, ReadyPrompt));
    ResizeTerminal(run.Session, 5, 10);
    ASSERT_TRUE(WaitForScreenText(run.Session, "10 x 5")) << ScreenText(run.Session);
    ASSERT_TRUE(WaitUntilIdle(run.Session));
    EXPECT_EQ(CellAt(run.Session, 1, 1).Foreground, -1) << ScreenText(run.Session);
    EXPECT_EQ(CellAt(run.Session, 1, 1).Background, -1) << ScreenText(run.Session);
    ResizeTerminal(run.Session, 25, 80);
    ASSERT_TRUE(WaitForText(run.Session, 3, ReadyPrompt)) << ScreenText(run.Session);
    ASSERT_TRUE(WaitUntilIdle(run.Session));
    ExpectBannerAndPrompt(run.Session, "after enlarging");
    ExpectKeyEndsTheRun(run.Session, "E", 0);
}

// Over a slow link every byte counts: a digit typed at an answer goes out as that digit alone.
TEST(Terminal, AnAnswersDigitIsEchoedInItsOwnByte)
{
    SessionScope run(StartSession(ProgramPath("tablerun"), SessionOptions{}));
    ASSERT_TRUE(WaitForText(run.Session, 3, ReadyPrompt));
    SendKeys(run.Session, "G");
    ASSERT_TRUE(WaitForScreenText(run.Session, " = ")) << ScreenText(run.Session);
    ASSERT_TRUE(WaitUntilIdle(run.Session));
    const std::size_t before = RawOutput(run.Session).size();
    SendKeys(run.Session, "7");
    ASSERT_TRUE(WaitUntilIdle(run.Session));
    EXPECT_EQ(RawOutput(run.Session).substr(before), "7");
    EXPECT_EQ(CellAt(run.Session, CursorColumn(run.Session) - 1, CursorRow(run.Session)).Foreground, TerminalYellow);
}

struct PauseCase {
    const char* Program;
    int Columns, Rows;              // too small by one column or one row
    int NeededColumns, NeededRows;  // what the program plays in
    const char* Keys;               // would act if they were played
};

// The program is waiting for its first key, with nothing typed: the screen as it starts.
bool AtFirstPrompt(TerminalSession* session, const std::string& program)
{
    if (program == "tablerun")
        return Row(session, 3) == ReadyPrompt && Row(session, 4) == "" && CursorRow(session) == 4 &&
               CursorColumn(session) == 1;
    return Row(session, 4).find("(2/8/10/16)?") != std::string::npos && CursorRow(session) == 4 &&
           CursorColumn(session) == 15;
}

TEST(Terminal, KeysTypedWhileTheRequestShowsDoNothingAndTheScreenComesBackWhole)
{
    const PauseCase cases[] = {
        {"tablerun", 79, 24, 80, 24, "G"},
        {"tablerun", 80, 22, 80, 23, "G"},
        {"basehunt", 39, 25, 40, 25, "16\r"},
        {"basehunt", 40, 24, 40, 25, "16\r"},
    };
    for (const PauseCase& c : cases) {
        const std::string label = std::string(c.Program) + " at " + std::to_string(c.Columns) + " x " +
                                  std::to_string(c.Rows);
        SessionOptions options;
        options.Columns = c.Columns;
        options.Rows = c.Rows;
        SessionScope run(StartSession(ProgramPath(c.Program), options));
        const std::string needed = std::to_string(c.NeededColumns) + " x " + std::to_string(c.NeededRows);
        ASSERT_TRUE(WaitForScreenText(run.Session, needed)) << label << "\n" << ScreenText(run.Session);
        ASSERT_TRUE(WaitUntilIdle(run.Session)) << label;
        SendKeys(run.Session, c.Keys);
        ASSERT_TRUE(WaitUntilIdle(run.Session)) << label;
        ResizeTerminal(run.Session, c.NeededRows, c.NeededColumns);
        ASSERT_TRUE(WaitForText(run.Session, 1, c.Program == std::string("tablerun") ? "TABLERUN" : "BASEHUNT"))
            << label << "\n" << ScreenText(run.Session);
        ASSERT_TRUE(WaitUntilIdle(run.Session)) << label;
        EXPECT_TRUE(AtFirstPrompt(run.Session, c.Program)) << label << "\n" << ScreenText(run.Session);
        EXPECT_EQ(ScreenText(run.Session).find(needed), std::string::npos) << label;
        SendKeys(run.Session, "\x03");
        int code = -1;
        ASSERT_TRUE(WaitForExit(run.Session, code)) << label;
        EXPECT_EQ(code, 255) << label;
    }
}

TEST(Terminal, CtrlCEndsTheRunWhileTheRequestShows)
{
    SessionOptions options;
    options.Columns = 20;
    SessionScope run(StartSession(ProgramPath("tablerun"), options));
    ASSERT_TRUE(WaitForScreenText(run.Session, "80 x 24")) << ScreenText(run.Session);
    ExpectKeyEndsTheRun(run.Session, "\x03", 255);
}

TEST(Terminal, AResizeInPlayRedrawsTheWholeScreen)
{
    SessionScope run(StartSession(ProgramPath("tablerun"), SessionOptions{}));
    ASSERT_TRUE(WaitForText(run.Session, 3, ReadyPrompt));
    // The emulator cuts what no longer fits; only a whole redraw brings it back.
    ResizeTerminal(run.Session, 20, 60);
    ASSERT_TRUE(WaitUntilIdle(run.Session));
    EXPECT_EQ(ScreenText(run.Session).find("PRESS G WHEN READY"), std::string::npos) << "the request shows instead";
    ResizeTerminal(run.Session, 30, 100);
    ASSERT_TRUE(WaitForText(run.Session, 2, std::string(80, '-'))) << ScreenText(run.Session);
    ASSERT_TRUE(WaitUntilIdle(run.Session));
    ExpectBannerAndPrompt(run.Session, "after growing");
    EXPECT_EQ(Row(run.Session, 26), "") << "row 26 and below stay empty";
    ExpectKeyEndsTheRun(run.Session, "E", 0);
}

}  // namespace

// tablerun on terminals that are not quite the expected one: hostile input, no
// terminal on standard input, too small a window, a window resized in play.
#include <gtest/gtest.h>

#include <string>

#include "session_helpers.h"
#include "terminal_session.h"

namespace {

const char* const ReadyPrompt = "PRESS G WHEN READY TO GO, PRESS E TO EXIT";
const char* const Banner = "TABLERUN, Ver 1.4, 11-Feb-88";

void ExpectBannerAndPrompt(TerminalSession* session, const std::string& when)
{
    EXPECT_EQ(Row(session, 1), Banner) << when;
    EXPECT_EQ(Row(session, 2), std::string(80, '-')) << when;
    EXPECT_EQ(Row(session, 3), ReadyPrompt) << when;
    EXPECT_EQ(CellAt(session, 80, 2).Foreground, 11) << when;
    EXPECT_EQ(CellAt(session, 80, 2).Background, 0) << when;
}

void EndWithE(TerminalSession* session)
{
    SendKeys(session, "E");
    int code = -1;
    ASSERT_TRUE(WaitForExit(session, code));
    EXPECT_EQ(code, 0);
    std::string difference;
    EXPECT_TRUE(TerminalModesRestored(session, difference)) << difference;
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
    EXPECT_EQ(CellAt(run.Session, 1, 4).Background, 0);
    EXPECT_EQ(BellCount(run.Session), 0) << "typed bell codes are keys, not output";
    EndWithE(run.Session);
}

TEST(Terminal, StandardInputThatIsNotATerminalNeitherHangsNorBreaksTheTerminal)
{
    SessionOptions options;
    options.StandardInputIsTerminal = false;
    SessionScope run(StartSession(ProgramPath("tablerun"), options));
    int code = -1;
    // Either the game plays on its controlling terminal, or it says why it cannot and ends.
    if (WaitForText(run.Session, 3, ReadyPrompt, 10000)) {
        EndWithE(run.Session);
        EXPECT_NE(ScreenText(run.Session).find(" DATE: "), std::string::npos);
        return;
    }
    ASSERT_TRUE(WaitForExit(run.Session, code)) << ScreenText(run.Session);
    EXPECT_NE(code, 0);
    EXPECT_NE(ScreenText(run.Session).find("tablerun"), std::string::npos) << ScreenText(run.Session);
    std::string difference;
    EXPECT_TRUE(TerminalModesRestored(run.Session, difference)) << difference;
}

TEST(Terminal, ATinyTerminalAsksToBeEnlargedAndTheGameGoesOnOnceItIs)
{
    SessionOptions options;
    options.Rows = 5;
    options.Columns = 10;
    SessionScope run(StartSession(ProgramPath("tablerun"), options));
    ASSERT_TRUE(WaitUntilIdle(run.Session)) << "ended early:\n" << ScreenText(run.Session);
    const std::string request = ScreenText(run.Session);
    EXPECT_NE(request.find_first_not_of(" \n"), std::string::npos) << "the request shows";
    EXPECT_EQ(request.find("PRESS G"), std::string::npos) << request;
    ResizeTerminal(run.Session, 25, 80);
    ASSERT_TRUE(WaitForText(run.Session, 3, ReadyPrompt)) << ScreenText(run.Session);
    ExpectBannerAndPrompt(run.Session, "after enlarging");
    EndWithE(run.Session);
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
    EndWithE(run.Session);
}

}  // namespace

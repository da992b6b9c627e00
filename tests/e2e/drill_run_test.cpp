// SPDX-License-Identifier: MIT
// tablerun from start to end on a real terminal: banner, ready prompt, summary, a timed game.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>

#include "drill_session.h"
#include "session_helpers.h"
#include "terminal_session.h"

namespace {


TerminalSession* StartDrill(const std::string& fakeTime = {})
{
    SessionOptions options;
    options.FakeTime = fakeTime;
    return StartSession(ProgramPath("tablerun"), options);
}

// The summary line, or an empty text when the screen has none.
std::string SummaryLine(TerminalSession* session)
{
    // Rows 1 to 25 cover the harness's default screen; rfind with position 0 is a starts-with
    // test, so " DATE: " must open the row.
    for (int row = 1; row <= 25; ++row)
        if (Row(session, row).rfind(" DATE: ", 0) == 0)
            return Row(session, row);
    return {};
}

TEST(DrillRun, ShowsTheBannerInYellowOnBlackAndTheReadyPrompt)
{
    SessionScope run(StartDrill());
    ASSERT_TRUE(WaitForText(run.Session, 3, ReadyPrompt)) << ScreenText(run.Session);
    EXPECT_EQ(Row(run.Session, 1), "TABLERUN, Ver 1.4, 11-Feb-88");
    // The rule is 80 dashes, the whole width of the default 80-column screen.
    EXPECT_EQ(Row(run.Session, 2), std::string(80, '-'));
    EXPECT_EQ(Row(run.Session, 3), ReadyPrompt);
    // The first, a middle and the last column are checked, so the colour must hold across the
    // whole rule and not only where it starts.
    for (int column : {1, 28, 80}) {
        const ScreenCell dash = CellAt(run.Session, column, 2);
        EXPECT_EQ(dash.Foreground, TerminalYellow) << "column " << column;
        EXPECT_EQ(dash.Background, TerminalBlack) << "column " << column;
        EXPECT_FALSE(dash.Blink);
    }
    EXPECT_EQ(CellAt(run.Session, 1, 1).Foreground, TerminalYellow);
    EXPECT_EQ(CellAt(run.Session, 1, 1).Background, TerminalBlack);
    // After the prompt, the cursor waits at the start of the line below it.
    EXPECT_EQ(CursorRow(run.Session), 4);
    EXPECT_EQ(CursorColumn(run.Session), 1);
}

TEST(DrillRun, IgnoresOtherKeysAndEndsWithTheSummaryOnE)
{
    SessionScope run(StartDrill("@2026-12-16 09:05:07"));
    ASSERT_TRUE(WaitForText(run.Session, 3, ReadyPrompt));
    // Letters, digits, Enter, Alt-F1, function and cursor keys: none may write, sound or end anything.
    SendKeys(run.Session, "xq1 \r\x1b\x1bOP\x1b[A\x1b[15~\t");
    // After all these keys row 4 must still be empty and the cursor unmoved, and below the bell
    // count must still be 0.
    ASSERT_TRUE(WaitUntilIdle(run.Session));
    EXPECT_EQ(Row(run.Session, 4), "");
    EXPECT_EQ(CursorRow(run.Session), 4);
    SendKeys(run.Session, "e");
    int code = -1;
    ASSERT_TRUE(WaitForExit(run.Session, code));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Row(run.Session, 3), ReadyPrompt);
    EXPECT_EQ(Row(run.Session, 4), "SAVING STATISTICS TO tablerun.sta");
    EXPECT_EQ(BellCount(run.Session), 0);
    // The fake clock starts at 09:05:07 but real time runs on, so the last seconds digit and the
    // elapsed time are patterns: "09:05:08   ELAPSED: 00:00:01.25" matches.
    const std::regex summary(R"( DATE: Wed-16-December-2026 09:05:0\d   ELAPSED: 00:00:0\d\.\d\d)");
    EXPECT_TRUE(std::regex_match(SummaryLine(run.Session), summary)) << SummaryLine(run.Session);
    std::string difference;
    EXPECT_TRUE(TerminalModesRestored(run.Session, difference)) << difference;
}

TEST(DrillRun, PlaysAWholeGameAndShowsTheHallOfFameInEightyByTwentyFourOrTwentyThree)
{
    // At 23 rows the hall of fame must fit one row higher than usual, its ready prompt still on
    // row 22 and the cursor on 23.
    for (const int rows : {24, 23}) {
        SCOPED_TRACE(rows);
        SessionOptions options;
        options.Rows = rows;
        SessionScope run(StartSession(ProgramPath("tablerun"), options));
        ASSERT_TRUE(WaitForText(run.Session, 3, ReadyPrompt)) << ScreenText(run.Session);
        ASSERT_TRUE(PlayGame(run.Session, "JD")) << ScreenText(run.Session);
        EXPECT_EQ(Row(run.Session, 1), "TABLERUN, Ver 1.4, 11-Feb-88");
        EXPECT_EQ(Row(run.Session, 3), "ALLTIME HALL OF FAME");
        // Only the rank and name are fixed; the rest of the row holds a time that changes from run
        // to run.
        EXPECT_EQ(Row(run.Session, 4).substr(0, 5), " 1 JD");
        // Row 18 is expected to hold exactly "15".
        EXPECT_EQ(Row(run.Session, 18), "15");
        EXPECT_EQ(Row(run.Session, 20), "GAME PLAYED 1 TIMES");
        EXPECT_EQ(Row(run.Session, 22), ReadyPrompt);
        EXPECT_EQ(CursorRow(run.Session), 23);
        SendKeys(run.Session, "E");
        int code = -1;
        ASSERT_TRUE(WaitForExit(run.Session, code));
        EXPECT_EQ(code, 0);
        EXPECT_NE(SummaryLine(run.Session), "") << ScreenText(run.Session);
    }
}

TEST(DrillRun, AGameAcrossMidnightTakesItsTrueTime)
{
    // The program's clock starts 2 s before midnight; the last answer waits until it has passed.
    const auto started = std::chrono::steady_clock::now();
    // The program's clock is set two seconds before midnight.
    SessionScope run(StartDrill("@2026-12-16 23:59:58"));
    ASSERT_TRUE(WaitForText(run.Session, 3, ReadyPrompt));
    SendKeys(run.Session, "G");
    // The fifth answer is held until 2.5 s after start, so the game ends after the fake midnight.
    ASSERT_TRUE(AnswerAllTasks(run.Session, started + std::chrono::milliseconds(2500))) << ScreenText(run.Session);
    const std::regex timeLine(R"(YOUR TIME WAS (\d+)\.\d\d SECONDS)");
    std::smatch seconds;
    const std::string screen = ScreenText(run.Session);
    ASSERT_TRUE(std::regex_search(screen, seconds, timeLine)) << screen;
    // Bounds, not an exact value: the real answering takes a second or more, and a time worked out
    // from the time of day alone would fall outside them.
    EXPECT_GE(std::stoi(seconds[1]), 1) << screen;
    EXPECT_LT(std::stoi(seconds[1]), 30) << screen;
}

}  // namespace

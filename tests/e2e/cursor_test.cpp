// SPDX-License-Identifier: MIT
// The cursor as a PC's while a game runs, an underline in the colour of the text it stands on,
// where the terminal lets a program set it and put it back; the terminal's own at every way out.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "drill_session.h"
#include "session_helpers.h"
#include "terminal_session.h"

namespace {

// The colour CursorLookNow must report while a game runs; an empty Color in these tests means no
// cursor colour has been set, the terminal's own.
const char PcYellow[] = "rgb:ff/ff/55";

// Each game runs at its own width, tablerun at 80 columns and basehunt at 40, is judged once its
// first prompt has been drawn, and is then ended by its own keys.
TEST(Cursor, BothGamesShowThePcsUnderlineInYellowAndTheTerminalGetsItsOwnBack)
{
    const struct {
        const char* Program;
        int Columns;
        const char* Prompt;
        const char* Keys;  // that end the run
        // Ending a game with Ctrl-C ("\x03") is expected to give 255, and ending tablerun with "e"
        // to give 0.
        int ExitCode;
    } games[] = {
        {"tablerun", 80, ReadyPrompt, "e", 0},
        {"basehunt", 40, "(2/8/10/16)?", "\x03", 255},
    };
    for (const auto& game : games) {
        // Both games share one test, so the trace tags every failure with the program it came
        // from.
        SCOPED_TRACE(game.Program);
        SessionOptions options;
        options.Columns = game.Columns;
        // A fresh session for each game, so the second is never judged on cursor state the first
        // left behind.
        SessionScope run(StartSession(ProgramPath(game.Program), options));
        ASSERT_TRUE(WaitForScreenText(run.Session, game.Prompt)) << ScreenText(run.Session);
        // Waiting for idle as well as the prompt lets all output after the prompt be read before
        // the cursor is judged.
        ASSERT_TRUE(WaitUntilIdle(run.Session));
        EXPECT_TRUE(CursorLookNow(run.Session).Underline);
        EXPECT_EQ(CursorLookNow(run.Session).Color, PcYellow);
        ExpectKeyEndsTheRun(run.Session, game.Keys, game.ExitCode);
    }
}

// Only what the terminal can be given back is sent: nothing a terminal might print as text.
TEST(Cursor, ATerminalIsSentOnlyWhatItCanPutBack)
{
    // Term and Environment decide what the program may send; Underline and Color are the cursor
    // while it runs, ColorAfter once it has ended. For example, rxvt-unicode with
    // COLORFGBG=0;default;15 shows yellow while running and "0" after.
    const struct {
        const char* What;
        std::string Term;
        std::vector<std::string> Environment;
        bool Underline;
        const char* Color;       // while the game runs
        const char* ColorAfter;  // once it has ended
    } cases[] = {
        {"no colours asked for: the shape alone", "xterm-256color", {"NO_COLOR=1"}, true, "", ""},
        {"GNU screen's description names neither", "screen-256color", {}, false, "", ""},
        {"rxvt-unicode, black on white: its foreground put back by number", "rxvt-unicode-256color",
         {"COLORFGBG=0;default;15"}, false, PcYellow, "0"},
        {"rxvt-unicode with a foreground of no number: left alone", "rxvt-unicode-256color",
         {"COLORFGBG=default;default;15"}, false, "", ""},
        {"rxvt-unicode after ssh, without COLORFGBG: left alone", "rxvt-unicode-256color", {}, false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        SessionOptions options;
        options.Term = c.Term;
        options.Environment = c.Environment;
        SessionScope run(StartSession(ProgramPath("tablerun"), options));
        // Row 3 is where tablerun draws its ready prompt under the banner and the dashed rule.
        ASSERT_TRUE(WaitForText(run.Session, 3, ReadyPrompt)) << ScreenText(run.Session);
        ASSERT_TRUE(WaitUntilIdle(run.Session));
        EXPECT_EQ(CursorLookNow(run.Session).Underline, c.Underline);
        EXPECT_EQ(CursorLookNow(run.Session).Color, c.Color);
        SendKeys(run.Session, "e");
        int code = -1;
        ASSERT_TRUE(WaitForExit(run.Session, code));
        // Whatever was sent, no case may leave the underline behind after the exit.
        EXPECT_FALSE(CursorLookNow(run.Session).Underline);
        EXPECT_EQ(CursorLookNow(run.Session).Color, c.ColorAfter);
        // RawOutput holds every byte the program wrote, so the checks below catch a sequence even
        // if the emulator drew nothing for it.
        const std::string& raw = RawOutput(run.Session);
        if (!c.Underline) {
            // " q" ends the cursor-shape sequence (CSI Ps SP q), so no occurrence means no shape
            // was ever asked for.
            EXPECT_EQ(raw.find(" q"), std::string::npos) << "no cursor shape sent";
        }
        if (std::string(c.Color).empty()) {
            // ESC ] 12 ; opens the sequence that sets the cursor colour; it is looked for only
            // where no colour is expected.
            EXPECT_EQ(raw.find("\x1b]12;"), std::string::npos) << "no cursor colour sent";
        }
    }
}

// Ctrl-Z gives the shell the terminal's own cursor; fg brings the PC's back.
TEST(Cursor, CtrlZPutsTheTerminalsOwnBackAndTheResumeTakesItAgain)
{
    if (access("/bin/dash", X_OK) != 0)
        GTEST_SKIP() << "no /bin/dash to run the game under job control";
    // dash -c runs the job-control script UnderJobControl builds around tablerun, so Ctrl-Z stops
    // the game and gives the terminal back to the shell.
    SessionScope run(StartSession("/bin/dash", WithArguments({"-c", UnderJobControl(ProgramPath("tablerun"))})));
    ASSERT_TRUE(WaitForText(run.Session, 3, ReadyPrompt)) << ScreenText(run.Session);
    ASSERT_TRUE(WaitUntilIdle(run.Session));
    // An assert, not an expect: without the underline here, seeing it go away after Ctrl-Z would
    // prove nothing.
    ASSERT_TRUE(CursorLookNow(run.Session).Underline);
    // "\x1a" is Ctrl-Z, the terminal's suspend character.
    SendKeys(run.Session, "\x1a");
    // The stop and the shell's own output come at their own pace, so the look is polled in 50 ms
    // idle waits for at most 10 s.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (CursorLookNow(run.Session).Underline && std::chrono::steady_clock::now() < deadline)
        WaitUntilIdle(run.Session, 50);
    EXPECT_FALSE(CursorLookNow(run.Session).Underline) << "the shell reads its line with the terminal's own cursor";
    EXPECT_EQ(CursorLookNow(run.Session).Color, "");
    // Enter gives the shell its line, after which the game is back in front and must draw its
    // ready prompt again.
    SendKeys(run.Session, "\r");
    ASSERT_TRUE(WaitForText(run.Session, 3, ReadyPrompt)) << ScreenText(run.Session);
    ASSERT_TRUE(WaitUntilIdle(run.Session));
    EXPECT_TRUE(CursorLookNow(run.Session).Underline);
    EXPECT_EQ(CursorLookNow(run.Session).Color, PcYellow);
    ExpectKeyEndsTheRun(run.Session, "\x03", 255);
}

}  // namespace

// SPDX-License-Identifier: MIT
// The harness itself, proved on small system programs before it judges the games.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "session_helpers.h"
#include "terminal_session.h"

namespace {

// Options that run the script with -c, so each test is a shell one-liner.
SessionOptions Shell(const std::string& script)
{
    SessionOptions options;
    options.Arguments = {"-c", script};
    return options;
}

TerminalSession* StartShell(const std::string& script)
{
    return StartSession("/bin/sh", Shell(script));
}

TEST(Harness, ReadsTextColoursAndAttributesCellByCell)
{
    // SGR 93;40 is bright yellow on black, 1;5;32 is bold, blinking green, and 0 resets in
    // between.
    SessionScope run(StartShell(R"sh(printf '\033[93;40mHI\033[0m \033[1;5;32mB\033[0m\r\nnext')sh"));
    ASSERT_NE(run.Session, nullptr);
    int code = -1;
    ASSERT_TRUE(WaitForExit(run.Session, code));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(RowText(run.Session, 1).substr(0, 5), "HI B ");
    EXPECT_EQ(RowText(run.Session, 2).substr(0, 4), "next");

    const ScreenCell yellow = CellAt(run.Session, 1, 1);
    EXPECT_EQ(yellow.Text, "H");
    EXPECT_EQ(yellow.Foreground, TerminalYellow);
    EXPECT_EQ(yellow.Background, TerminalBlack);
    // Column 3 is the space written after the reset, so it has neither colour: -1 stands for the
    // default.
    const ScreenCell plain = CellAt(run.Session, 3, 1);
    EXPECT_EQ(plain.Foreground, -1);
    EXPECT_EQ(plain.Background, -1);
    const ScreenCell marked = CellAt(run.Session, 4, 1);
    // Green from SGR 32 is colour index 2.
    EXPECT_EQ(marked.Foreground, 2);
    EXPECT_TRUE(marked.Bold);
    EXPECT_TRUE(marked.Blink);
    // After "next" the cursor stands on row 2, column 5.
    EXPECT_EQ(CursorRow(run.Session), 2);
    EXPECT_EQ(CursorColumn(run.Session), 5);
}

TEST(Harness, ShowsUnicodeGlyphsAndCountsBells)
{
    SessionScope run(StartShell(R"sh(printf '\342\225\224\342\225\220\a\342\214\202\a')sh"));
    int code = -1;
    ASSERT_TRUE(WaitForExit(run.Session, code));
    // RowText is in bytes and each of the three glyphs is three bytes of UTF-8, hence substr(0,
    // 9).
    EXPECT_EQ(RowText(run.Session, 1).substr(0, 9), "╔═⌂");
    EXPECT_EQ(BellCount(run.Session), 2);
    EXPECT_NE(RawOutput(run.Session).find("\a"), std::string::npos);
}

TEST(Harness, ShowsTheAlternateScreenWhileRunningAndTheMainOneAfter)
{
    // read x holds the alternate screen until Enter, so the test sees it while it is shown and the
    // main screen once rmcup has run.
    SessionScope run(StartShell("printf main; tput smcup; printf alternate; read x; tput rmcup"));
    ASSERT_TRUE(WaitForText(run.Session, 1, "alternate"));
    EXPECT_EQ(RowText(run.Session, 1).find("main"), std::string::npos);
    SendKeys(run.Session, "\r");
    int code = -1;
    ASSERT_TRUE(WaitForExit(run.Session, code));
    EXPECT_EQ(RowText(run.Session, 1).substr(0, 4), "main");
}

// Each script leaves one piece of state, and the difference must name it; an empty Difference
// means everything was put back.
TEST(Harness, TellsWhichTerminalStateWasLeftBehind)
{
    const struct {
        const char* Script;
        const char* Difference;  // empty: restored
    } cases[] = {
        {"true", ""},
        {"stty -echo", "c_lflag"},
        {"stty raw", "c_iflag"},
        {"tput civis", "cursor hidden"},
        {"tput smcup", "alternate screen"},
        {R"sh(printf '\033[?1h')sh", "cursor keys"},
        {R"sh(printf '\033=')sh", "keypad"},
        {R"sh(printf '\033[?1000h')sh", "mouse"},
        {R"sh(printf '\033[33m')sh", "colours"},
        {R"sh(printf '\033[4 q')sh", "cursor shape"},
        {R"sh(printf '\033]12;rgb:ff/ff/55\a')sh", "cursor colour"},
        {"tput civis; tput smkx; tput cnorm; tput rmkx; stty -echo; stty echo", ""},
        {R"sh(printf '\033[4 q\033]12;yellow\a\033[2 q\033]112\a')sh", ""},
    };
    for (const auto& c : cases) {
        SessionScope run(StartShell(c.Script));
        int code = -1;
        ASSERT_TRUE(WaitForExit(run.Session, code)) << c.Script;
        std::string difference;
        EXPECT_EQ(TerminalModesRestored(run.Session, difference), std::string(c.Difference).empty()) << c.Script;
        // find of an empty text returns 0, so this check passes for every restored case.
        EXPECT_NE(difference.find(c.Difference), std::string::npos) << c.Script << ": " << difference;
    }
}

TEST(Harness, GivesTheChildItsTerminalHomeAndDirectory)
{
    // Prints TERM, LANG, the working directory and the size, then tests for .asoundrc in HOME.
    SessionScope run(StartShell(R"sh(printf '%s|%s|%s|' "$TERM" "$LANG" "$(pwd)"; stty size; )sh"
                                "test -f \"$HOME/.asoundrc\" && echo sound"));
    int code = -1;
    ASSERT_TRUE(WaitForExit(run.Session, code));
    // The defaults: xterm-256color, C.UTF-8, the session's directory, and 25 rows by 80 columns.
    const std::string expected = "xterm-256color|C.UTF-8|" + SessionDirectory(run.Session) + "|25 80";
    EXPECT_EQ(RowText(run.Session, 1).substr(0, expected.size()), expected);
    EXPECT_EQ(RowText(run.Session, 2).substr(0, 5), "sound");
    // The sound capture is kept outside the child's working directory.
    EXPECT_NE(SessionDirectory(run.Session), std::filesystem::path(SoundCapturePath(run.Session)).parent_path());
}

TEST(Harness, SetsTheClockThroughFakeTime)
{
    SessionOptions options = Shell("date '+%a %Y-%m-%d %H:%M'");
    options.FakeTime = "@2001-02-03 04:05:06";
    SessionScope run(StartSession("/bin/sh", options));
    int code = -1;
    ASSERT_TRUE(WaitForExit(run.Session, code));
    // 3 February 2001 fell on a Saturday, so the date proves the day of the week follows the fake
    // clock as well.
    EXPECT_EQ(RowText(run.Session, 1).substr(0, 20), "Sat 2001-02-03 04:05");
}

TEST(Harness, OverridesTheEnvironmentAndDropsRoot)
{
    SessionOptions options = Shell(R"sh(printf '%s %s ' "$LANG" "$(id -u)"; touch made && echo wrote)sh");
    // Environment overrides LANG, which otherwise is C.UTF-8.
    options.Environment = {"LANG=C"};
    options.RunAsNobody = true;
    SessionScope run(StartSession("/bin/sh", options));
    int code = -1;
    ASSERT_TRUE(WaitForExit(run.Session, code));
    // 65534 is the uid the shell reports for nobody; "wrote" shows the working directory stays
    // writable after root is dropped.
    EXPECT_EQ(RowText(run.Session, 1).substr(0, 13), "C 65534 wrote");
}

TEST(Harness, CanGiveStandardInputFromNullWhileThePtyStaysTheTerminal)
{
    // With standard input from null, test -t 0 fails while standard output is still the pty, and
    // read from /dev/tty still takes keys.
    SessionOptions options = Shell("test -t 0 || printf 'no-tty-in '; test -t 1 && printf 'tty-out '; "
                                   "read x < /dev/tty; echo \"got $x\"");
    options.StandardInputIsTerminal = false;
    SessionScope run(StartSession("/bin/sh", options));
    ASSERT_TRUE(WaitForText(run.Session, 1, "tty-out"));
    SendKeys(run.Session, "typed\r");
    int code = -1;
    ASSERT_TRUE(WaitForExit(run.Session, code));
    // Sixteen bytes cut "tty-out" short.
    EXPECT_EQ(RowText(run.Session, 1).substr(0, 16), "no-tty-in tty-ou");
    EXPECT_TRUE(WaitForScreenText(run.Session, "got typed"));
}

TEST(Harness, ReportsExitCodesAndDeathBySignal)
{
    SessionScope plain(StartShell("exit 3"));
    int code = -1;
    ASSERT_TRUE(WaitForExit(plain.Session, code));
    EXPECT_EQ(code, 3);

    SessionOptions sleeper;
    sleeper.Arguments = {"60"};
    SessionScope killed(StartSession("/bin/sleep", sleeper));
    // SIGTERM ends sleep, which the harness reports as 128 + SIGTERM.
    SendSignal(killed.Session, SIGTERM);
    ASSERT_TRUE(WaitForExit(killed.Session, code));
    EXPECT_EQ(code, 128 + SIGTERM);
}

TEST(Harness, ResizesThePtyAndWaitsForTheChildToTakeItsInput)
{
    SessionScope run(StartShell("read a; stty size; read b; echo \"got $b\""));
    ASSERT_TRUE(WaitUntilIdle(run.Session));
    // The resize happens while read a waits, so stty size afterwards prints 30 rows and 100
    // columns.
    ResizeTerminal(run.Session, 30, 100);
    SendKeys(run.Session, "\r");
    ASSERT_TRUE(WaitForText(run.Session, 2, "30 100"));
    // Waiting for idle again lets read b be waiting before the next keys arrive.
    ASSERT_TRUE(WaitUntilIdle(run.Session));
    SendKeys(run.Session, "x\r");
    EXPECT_TRUE(WaitForText(run.Session, 4, "got x"));
}

TEST(Harness, AnswersTerminalQueries)
{
    // -echo and -icanon let the reply be read raw; ESC[5;7H moves the cursor and ESC[6n asks where
    // it is, and the six-byte reply ESC[5;7R is shown by od, ESC as 033.
    SessionScope run(StartShell(R"sh(stty -echo -icanon min 1; printf '\033[5;7H\033[6n'; )sh"
                                R"sh(reply=$(dd bs=1 count=6 2>/dev/null | od -An -c | tr -d ' '); )sh"
                                R"sh(printf '\r\n[%s]' "$reply")sh"));
    EXPECT_TRUE(WaitForScreenText(run.Session, "[033[5;7R]"));
}

TEST(Harness, CapturesSoundInAFile)
{
    if (!std::filesystem::exists("/usr/bin/aplay"))
        GTEST_SKIP() << "aplay (Debian package alsa-utils) is needed to play samples into the capture";
    // 8820 bytes of 16-bit mono are 4410 samples, 0.1 s at 44100 Hz; the second aplay adds 100
    // bytes, so the capture must hold at least 8920.
    SessionScope run(StartShell("head -c 8820 /dev/zero | aplay -q -t raw -f S16_LE -r 44100 -c 1; "
                                "head -c 100 /dev/zero | aplay -q -t raw -f S16_LE -r 44100 -c 1"));
    int code = -1;
    ASSERT_TRUE(WaitForExit(run.Session, code));
    EXPECT_EQ(code, 0) << ScreenText(run.Session);
    // The capture is waited for on its own, after the shell has exited.
    ASSERT_TRUE(WaitForSoundCapture(run.Session));
    // aplay pads its last period with silence, so the file may be a little longer.
    EXPECT_GE(std::filesystem::file_size(SoundCapturePath(run.Session)), 8920u) << "each open appends";
}

}  // namespace

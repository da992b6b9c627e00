// SPDX-License-Identifier: MIT
// Which terminal a game plays on, and how it says why it cannot: no controlling
// terminal, no terminal at all, an unknown terminal type, a locale not generated here.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "drill_session.h"
#include "session_helpers.h"
#include "terminal_session.h"

namespace {

// Where each game's first prompt appears: Columns is the window width the game is started in, Row
// is the 1-based screen row, and Text must show on that row before any key is sent.
struct FirstPrompt {
    const char* Program;
    int Columns;
    int Row;
    const char* Text;
};

// Each test below loops over both entries, so every case is checked once with tablerun at 80
// columns and once with basehunt at 40.
const FirstPrompt FirstPrompts[] = {
    {"tablerun", 80, 3, ReadyPrompt},
    {"basehunt", 40, 4, "(2/8/10/16)?"},
};

// Reads the whole file as raw bytes; a file that cannot be opened reads as an empty string.
std::string FileText(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Without a controlling terminal, each game must still draw its prompt. tablerun ends cleanly on E
// with a " DATE: " line and restored modes; basehunt only has to show that it reads keys.
TEST(TerminalSetup, WithoutAControllingTerminalTheGamesPlayOnStandardInputAndOutput)
{
    for (const FirstPrompt& game : FirstPrompts) {
        SessionOptions options;
        options.ControllingTerminal = false;
        options.Columns = game.Columns;
        SessionScope run(StartSession(ProgramPath(game.Program), options));
        ASSERT_NE(run.Session, nullptr);
        ASSERT_TRUE(WaitForText(run.Session, game.Row, game.Text)) << game.Program << "\n" << ScreenText(run.Session);
        // Waiting for quiet output before typing sends the keys only after the prompt is fully
        // drawn.
        ASSERT_TRUE(WaitUntilIdle(run.Session)) << game.Program;
        // Program is a const char*, so it is wrapped in std::string to compare the text rather
        // than the pointer.
        if (game.Program == std::string("basehunt")) {
            SendKeys(run.Session, "16\r");
            EXPECT_TRUE(WaitForText(run.Session, 3, "YOUR GUESS?")) << "keys are read\n" << ScreenText(run.Session);
            continue;
        }
        SendKeys(run.Session, "E");
        int code = -1;
        ASSERT_TRUE(WaitForExit(run.Session, code)) << ScreenText(run.Session);
        EXPECT_EQ(code, 0);
        EXPECT_NE(ScreenText(run.Session).find(" DATE: "), std::string::npos) << ScreenText(run.Session);
        std::string difference;
        EXPECT_TRUE(TerminalModesRestored(run.Session, difference)) << difference;
    }
}

// setsid -w from an interactive shell: the game plays on the shell's terminal but outside its
// session, where the terminal's Ctrl-C and Ctrl-Z would signal the shell's job, not the game. The
// game reads them itself: Ctrl-Z does nothing, Ctrl-C ends the run as ever, and the shell then
// reads its next line in the terminal's modes as they were.
TEST(TerminalSetup, UnderSetsidFromAnInteractiveShellTheGameOwnsCtrlCAndCtrlZ)
{
    if (access("/bin/bash", X_OK) != 0 || access("/usr/bin/setsid", X_OK) != 0)
        GTEST_SKIP() << "needs bash and setsid";
    // --norc and --noprofile keep startup files out of the shell, and PS1 gives a fixed "$ " to
    // wait for on row 1.
    SessionOptions options = WithArguments({"--norc", "--noprofile", "-i"});
    options.Environment = {"PS1=$ "};
    SessionScope run(StartSession("/bin/bash", options));
    ASSERT_TRUE(WaitForText(run.Session, 1, "$ ")) << ScreenText(run.Session);
    // The shell saves its terminal modes, runs tablerun in a new session while waiting for it
    // (-w), prints its exit status, then saves the modes again; the two files are written in the
    // session's directory.
    SendKeys(run.Session, "stty -g >before; setsid -w '" + ProgramPath("tablerun") +
                              "'; echo \"status $?\"; stty -g >after\r");
    ASSERT_TRUE(WaitForScreenText(run.Session, ReadyPrompt)) << ScreenText(run.Session);
    ASSERT_TRUE(WaitUntilIdle(run.Session));

    SendKeys(run.Session, "\x1a");  // nothing: the game cannot be stopped through this terminal
    ASSERT_TRUE(WaitUntilIdle(run.Session));
    // Job control would print "Stopped" if Ctrl-Z had suspended anything.
    EXPECT_EQ(ScreenText(run.Session).find("Stopped"), std::string::npos) << ScreenText(run.Session);
    SendKeys(run.Session, "g");
    ASSERT_TRUE(WaitForScreenText(run.Session, " = ")) << "the game took the G\n" << ScreenText(run.Session);
    ASSERT_TRUE(WaitUntilIdle(run.Session));
    // Ctrl-C ends the game with 255, which setsid -w passes back, so the shell prints "status
    // 255".
    SendKeys(run.Session, "\x03");
    ASSERT_TRUE(WaitForScreenText(run.Session, "status 255")) << ScreenText(run.Session);
    EXPECT_NE(ScreenText(run.Session).find("^C"), std::string::npos) << ScreenText(run.Session);

    // The shell computes $((6 * 7)) to print "same 42", while the echoed command line reads "$((6
    // * 7))". So the wait succeeds only once the shell has really run the line, and cmp succeeded.
    SendKeys(run.Session, "cmp before after && echo \"same $((6 * 7))\"\r");
    ASSERT_TRUE(WaitForScreenText(run.Session, "same 42"))
        << "the shell reads its next line, in the modes it had\n" << ScreenText(run.Session);
    const std::string before = FileText(SessionDirectory(run.Session) + "/before");
    EXPECT_EQ(FileText(SessionDirectory(run.Session) + "/after"), before);
    // The colon shows that stty -g wrote a mode list, so equal files cannot be two empty files.
    EXPECT_NE(before.find(':'), std::string::npos) << "stty read the modes: " << before;
    ExpectKeyEndsTheRun(run.Session, "exit\r", 0);
}

TEST(TerminalSetup, WithNoTerminalAtAllTheRunEndsWithError152NamingWhatWasTried)
{
    const struct {
        const char* Redirections;
        const char* Why;
    } cases[] = {
        {"< /dev/null > out.txt", "standard input is not a terminal"},
        {"> out.txt", "standard output is not a terminal"},
    };
    // Two games times two redirections make four runs.
    for (const FirstPrompt& game : FirstPrompts)
        for (const auto& c : cases) {
            // setsid leaves the program without a controlling terminal; the shell tells its exit code.
            const std::string script = std::string("setsid -w \"$0\" ") + c.Redirections + " 2> err.txt; echo \"exit $?\"";
            SessionScope run(StartSession("/bin/sh", WithArguments({"-c", script, ProgramPath(game.Program)})));
            ASSERT_NE(run.Session, nullptr);
            int code = -1;
            ASSERT_TRUE(WaitForExit(run.Session, code)) << ScreenText(run.Session);
            const std::string label = std::string(game.Program) + ", " + c.Redirections;
            // All of the program's output goes to files, so the shell's echo is the first row on
            // the screen.
            EXPECT_EQ(Row(run.Session, 1), "exit 152") << label << "\n" << ScreenText(run.Session);
            const std::filesystem::path directory = SessionDirectory(run.Session);
            // The report names /dev/tty, which failed, and then the case's reason why the standard
            // stream cannot serve instead.
            EXPECT_EQ(FileText(directory / "err.txt"),
                      std::string(game.Program) +
                          ": run-time error 152: no terminal to play on: /dev/tty: No such device or address; " + c.Why +
                          "\n")
                << label;
            // Nothing is written to standard output when there is no terminal to play on.
            EXPECT_EQ(FileText(directory / "out.txt"), "") << label;
        }
}

TEST(TerminalSetup, AnUnknownTerminalTypeIsRefusedNamingItAndTheWaysOut)
{
    const struct {
        // The empty string and the unset variable must give the same report.
        const char* Term;  // nullptr: TERM not set at all
        const char* Report;
    } cases[] = {
        {"xterm-unknown-thing",
         "the terminal type \"xterm-unknown-thing\" is not known here: install ncurses-term, or run with "
         "TERM=xterm-256color"},
        {"", "TERM names no terminal type: run with TERM=xterm-256color"},
        {nullptr, "TERM names no terminal type: run with TERM=xterm-256color"},
    };
    for (const FirstPrompt& game : FirstPrompts)
        for (const auto& c : cases) {
            SessionOptions options;
            options.Columns = 160;  // the report on one row
            // To unset TERM, the game is started through env -u TERM, which removes the variable
            // instead of setting it empty.
            if (c.Term != nullptr)
                options.Term = c.Term;
            else
                options.Arguments = {"-u", "TERM", ProgramPath(game.Program)};
            SessionScope run(StartSession(c.Term != nullptr ? ProgramPath(game.Program) : "/usr/bin/env", options));
            ASSERT_NE(run.Session, nullptr);
            const std::string label = std::string(game.Program) + ", TERM " + (c.Term != nullptr ? c.Term : "unset");
            int code = -1;
            ASSERT_TRUE(WaitForExit(run.Session, code)) << label << "\n" << ScreenText(run.Session);
            EXPECT_EQ(code, 152) << label;
            EXPECT_EQ(Row(run.Session, 1), std::string(game.Program) + ": " + c.Report) << label;
            // The refusal fits on one row, with nothing after it.
            EXPECT_EQ(Row(run.Session, 2), "") << label;
            std::string difference;
            // The terminal modes must come back even though the game never starts.
            EXPECT_TRUE(TerminalModesRestored(run.Session, difference)) << label << ": " << difference;
        }
}

TEST(TerminalSetup, ALocaleNotGeneratedHereThatNamesUtf8DrawsFramesInUtf8)
{
    // The xx_YY locale does not exist here, so only the codeset's spelling can choose UTF-8, in
    // any letter case and with or without the hyphen. LC_ALL wins over LC_CTYPE and LANG, so
    // LC_ALL=C forces the ASCII frame "+=" even when LANG names UTF-8.
    const struct {
        std::vector<std::string> Environment;
        const char* Frame;  // the first two cells of row 2: a corner and a line
    } cases[] = {
        {{"LANG=xx_YY.UTF-8"}, "╔═"},
        {{"LANG=xx_YY.utf8"}, "╔═"},
        {{"LANG=C", "LC_ALL=xx_YY.Utf-8"}, "╔═"},
        {{"LANG=C", "LC_CTYPE=xx_YY.UTF-8"}, "╔═"},
        {{"LANG=xx_YY.ISO-8859-1"}, "+="},
        {{"LANG=xx_YY.UTF-8", "LC_ALL=C"}, "+="},
    };
    for (const auto& c : cases) {
        SessionOptions options;
        options.Columns = 40;
        options.Environment = c.Environment;
        SessionScope run(StartSession(ProgramPath("basehunt"), options));
        ASSERT_NE(run.Session, nullptr);
        // The last variable in each case is the one that decides the frame, so it labels the case.
        const std::string label = c.Environment.back();
        ASSERT_TRUE(WaitForText(run.Session, 4, "(2/8/10/16)?")) << label << "\n" << ScreenText(run.Session);
        // Joins the text of columns 1 and 2 on row 2; the UTF-8 corner and line each fill one
        // cell.
        EXPECT_EQ(CellAt(run.Session, 1, 2).Text + CellAt(run.Session, 2, 2).Text, c.Frame) << label;
    }
}

}  // namespace

// SPDX-License-Identifier: MIT
// The command line of both programs, as a shell hands it over: help, usage or play.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "session_helpers.h"
#include "terminal_session.h"

namespace {

// What a command line leads to: the help text with code 0, the usage with code 2, or a game that
// is left with E, code 0.
enum class Outcome { Help, Usage, Plays };

struct TailCase {
    const char* Program;
    std::vector<std::string> Arguments;
    Outcome Expected;
    // Printed with each failure so that it shows which case broke.
    const char* Why;
};

// The exact rows of tablerun's help from row 1, blank first row and double space included; rows
// are compared whole, so a change in wording or spacing fails.
const std::vector<std::string> TablerunHelp = {
    "",
    "TABLERUN teaches the multiplication table as a simple game.",
    "You have to answer to  5 tasks as quickly as you can.",
    "Scores will be stored to a tablerun.sta statistics file on default device.",
};

const std::vector<std::string> BasehuntHelp = {
    "",
    "BASEHUNT (Ver 1.2)",
    "",
    "Basehunt is an educational variation of the good old number guessing game.",
    "In this variation the hidden number can be a hexadecimal ranging from 100 to",
    "FFF.",
    "",
    "You can also play in other number bases. The bases available are 2, 8, 10 and",
    "16. Choosing 10 gives you the original easy version of the game.",
    "",
    "Scoring: Initially you have 400 points. For each guess you loose 10 points",
    "and for each second elapsed you loose one point. So you have to be both",
    "rational and fast.",
    "",
    "Review: Hexadecimal means a number in base 16. E.g. C7B (or c7b) is 3195 in",
    "decimal (12*256 + 7*16 + 11). To teach you non-decimal numbers, the program",
    "shows your each guess also in decimal.",
};

// Four rows: a blank one, the two usage forms and a blank one.
std::vector<std::string> UsageOf(const std::string& name)
{
    return {"", "Usage: " + name, "   or: " + name + " ?", ""};
}

// Compares rows from firstRow down, naming the row in any failure.
void ExpectRows(TerminalSession* session, int firstRow, const std::vector<std::string>& rows, const std::string& label)
{
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(Row(session, firstRow + static_cast<int>(i)), rows[i]) << label << ", row " << firstRow + i;
}

void ExpectOutcome(TerminalSession* session, const TailCase& c)
{
    const std::string label = std::string(c.Program) + ": " + c.Why;
    int code = -1;
    // A game started; it is left with E before the exit code is read.
    if (c.Expected == Outcome::Plays) {
        ASSERT_TRUE(WaitForText(session, 3, "PRESS G WHEN READY TO GO, PRESS E TO EXIT")) << label;
        SendKeys(session, "E");
    }
    ASSERT_TRUE(WaitForExit(session, code)) << label;
    EXPECT_EQ(code, c.Expected == Outcome::Usage ? 2 : 0) << label;
    // Program is a const char*, so it is compared through std::string rather than by pointer.
    const bool tablerun = c.Program == std::string("tablerun");
    if (c.Expected == Outcome::Usage)
        ExpectRows(session, 1, UsageOf(tablerun ? "TABLERUN" : "BASEHUNT"), label);
    if (c.Expected == Outcome::Help) {
        // Only the second row is checked, since the first is blank for both programs.
        EXPECT_EQ(Row(session, 2), tablerun ? TablerunHelp[1] : "BASEHUNT (Ver 1.2)") << label;
    }
}

TEST(CommandLine, SplitsTheJoinedTailAtEveryCodeUpTo32)
{
    // Each case's arguments are joined into one tail and split at every code up to 32, so
    // "\x1b[2J" becomes the single argument "[2J" (escape is 27) and gets the usage, while "\t?\t"
    // and "\x01?\x1f" leave a lone "?".
    const TailCase cases[] = {
        {"tablerun", {"?"}, Outcome::Help, "the single question mark"},
        {"tablerun", {"? "}, Outcome::Help, "a trailing blank only separates"},
        {"tablerun", {"\t?\t"}, Outcome::Help, "tabs only separate"},
        {"tablerun", {"", "?", ""}, Outcome::Help, "empty arguments add nothing"},
        {"tablerun", {"\x01?\x1f"}, Outcome::Help, "control characters separate"},
        {"tablerun", {"x"}, Outcome::Usage, "any other single argument"},
        {"tablerun", {"??"}, Outcome::Usage, "two question marks"},
        {"tablerun", {"/?"}, Outcome::Usage, "a slash before the question mark"},
        {"tablerun", {"-?"}, Outcome::Usage, "a hyphen before the question mark"},
        {"tablerun", {"help"}, Outcome::Usage, "the word help"},
        {"tablerun", {"?", "?"}, Outcome::Usage, "two arguments"},
        {"tablerun", {"? ?"}, Outcome::Usage, "one shell word holding two arguments"},
        {"tablerun", {"?", "x"}, Outcome::Usage, "the question mark first of two"},
        {"tablerun", {"\x1b[2J"}, Outcome::Usage, "escape separates, leaving [2J"},
        {"tablerun", {""}, Outcome::Plays, "an empty argument is no argument"},
        {"tablerun", {" ", "\t"}, Outcome::Plays, "only separators"},
        {"basehunt", {"?"}, Outcome::Help, "the single question mark"},
        {"basehunt", {" ? "}, Outcome::Help, "blanks around it"},
        {"basehunt", {"x"}, Outcome::Usage, "any other single argument"},
        {"basehunt", {"?", "?"}, Outcome::Usage, "two arguments"},
        {"basehunt", {"/?"}, Outcome::Usage, "a slash before the question mark"},
        {"basehunt", {"-x"}, Outcome::Usage, "an option"},
    };
    for (const TailCase& c : cases) {
        // A fresh session for each case, so no screen carries over.
        SessionScope run(StartSession(ProgramPath(c.Program), WithArguments(c.Arguments)));
        ASSERT_NE(run.Session, nullptr);
        ExpectOutcome(run.Session, c);
    }
}

TEST(CommandLine, TablerunHelpFollowsTheScreenInStartUpColoursAndTouchesNoFile)
{
    // After -c, the script's next word becomes $0, so the shell prints EARLIER and then replaces
    // itself with tablerun given "?".
    SessionOptions options = WithArguments({"-c", "printf 'EARLIER\\n'; exec \"$0\" '?'", ProgramPath("tablerun")});
    SessionScope run(StartSession("/bin/sh", options));
    int code = -1;
    ASSERT_TRUE(WaitForExit(run.Session, code));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Row(run.Session, 1), "EARLIER");
    ExpectRows(run.Session, 2, TablerunHelp, "below the earlier text");
    // Columns 1 to 8 of row 3 keep the terminal's own colours, -1.
    for (int column = 1; column <= 8; ++column) {
        const ScreenCell cell = CellAt(run.Session, column, 3);
        EXPECT_EQ(cell.Foreground, -1) << "column " << column;
        EXPECT_EQ(cell.Background, -1) << "column " << column;
    }
    // Rows 2 to 5 hold the help, and the cursor waits at the start of row 6.
    EXPECT_EQ(CursorRow(run.Session), 6);
    EXPECT_EQ(CursorColumn(run.Session), 1);
    // Help reads and writes no tablerun.sta, so the session's folder stays empty.
    EXPECT_TRUE(std::filesystem::is_empty(SessionDirectory(run.Session))) << "no statistics read or written";
}

TEST(CommandLine, BasehuntHelpIsYellowOnBlack)
{
    SessionScope run(StartSession(ProgramPath("basehunt"), WithArguments({"?"})));
    int code = -1;
    ASSERT_TRUE(WaitForExit(run.Session, code));
    EXPECT_EQ(code, 0);
    ExpectRows(run.Session, 1, BasehuntHelp, "the help text");
    // "BASEHUNT (Ver 1.2)" is 18 characters, so these are its first and last.
    for (int column : {1, 18}) {
        const ScreenCell cell = CellAt(run.Session, column, 2);
        EXPECT_EQ(cell.Foreground, TerminalYellow) << "column " << column;
        EXPECT_EQ(cell.Background, TerminalBlack) << "column " << column;
    }
}

TEST(CommandLine, BasehuntHelpIsPlainTextOnATerminalThatCannotShowItsScreenAndIntoAPipe)
{
    const struct {
        const char* Why;
        const char* Term;
        std::vector<std::string> Arguments;  // for the shell; none: basehunt itself with "?"
    } cases[] = {
        {"TERM=dumb", "dumb", {}},
        {"an unknown terminal type", "xterm-unknown-thing", {}},
        {"a pipe", "xterm-256color", {"-c", "{ \"$0\" '?'; echo \"exit $?\"; } | cat", ProgramPath("basehunt")}},
    };
    for (const auto& c : cases) {
        SessionOptions options = WithArguments(c.Arguments.empty() ? std::vector<std::string>{"?"} : c.Arguments);
        options.Term = c.Term;
        SessionScope run(StartSession(c.Arguments.empty() ? ProgramPath("basehunt") : "/bin/sh", options));
        int code = -1;
        ASSERT_TRUE(WaitForExit(run.Session, code)) << c.Why << "\n" << ScreenText(run.Session);
        EXPECT_EQ(code, 0) << c.Why << "\n" << ScreenText(run.Session);
        ExpectRows(run.Session, 1, BasehuntHelp, c.Why);
        // The row just below the 18 rows of help, row 19.
        const int after = static_cast<int>(BasehuntHelp.size()) + 1;
        // Nothing below the help when basehunt ran alone; in the pipe case, the shell's "exit 0"
        // line.
        EXPECT_EQ(Row(run.Session, after), c.Arguments.empty() ? "" : "exit 0") << c.Why;
        EXPECT_EQ(CellAt(run.Session, 1, 2).Foreground, -1) << c.Why << ": in the terminal's own colours";
    }
}

// The words of some lines, in order: a word cut at a row's end reads as two.
std::vector<std::string> WordsOf(const std::string& text)
{
    std::istringstream stream(text);
    return {std::istream_iterator<std::string>(stream), std::istream_iterator<std::string>()};
}

TEST(CommandLine, HelpOnFortyColumnsBreaksBetweenWords)
{
    const struct {
        const char* Program;
        const char* Term;
        const std::vector<std::string>& Help;
    } cases[] = {
        {"basehunt", "xterm-256color", BasehuntHelp},  // its own screen, left behind as text
        {"basehunt", "dumb", BasehuntHelp},            // plain text
        {"tablerun", "xterm-256color", TablerunHelp},
    };
    for (const auto& c : cases) {
        SessionOptions options = WithArguments({"?"});
        options.Columns = 40;
        // Forty rows hold the broken help and the line below it without scrolling, so the screen
        // shows all of the text.
        options.Rows = 40;  // the broken help and the line below it fit without scrolling
        options.Term = c.Term;
        SessionScope run(StartSession(ProgramPath(c.Program), options));
        const std::string label = std::string(c.Program) + " on " + c.Term;
        int code = -1;
        ASSERT_TRUE(WaitForExit(run.Session, code)) << label;
        EXPECT_EQ(code, 0) << label;
        std::string help;
        for (const std::string& line : c.Help)
            help += line + "\n";
        // The same words in the same order, so a line broken only between words passes and a word
        // cut at the edge fails.
        EXPECT_EQ(WordsOf(ScreenText(run.Session)), WordsOf(help)) << label << "\n" << ScreenText(run.Session);
        // Finds the lowest row with text, from row 40 up.
        int lastRow = 40;
        while (lastRow > 1 && Row(run.Session, lastRow).empty())
            --lastRow;
        EXPECT_EQ(CursorRow(run.Session), lastRow + 1) << label << ": below the help";
    }
}

TEST(CommandLine, AnArgumentHoldingControlSequencesNeverReachesTheTerminal)
{
    // The usage text must not echo what it was given: the earlier screen stays, uncoloured.
    SessionOptions options = WithArguments(
        {"-c", "printf 'EARLIER\\n'; exec \"$0\" \"$1\"", ProgramPath("tablerun"), "\x1b[2J\x1b[41m\x1b[?25l"});
    SessionScope run(StartSession("/bin/sh", options));
    int code = -1;
    ASSERT_TRUE(WaitForExit(run.Session, code));
    EXPECT_EQ(code, 2);
    // The earlier text survives, so the clear-screen sequence never reached the terminal.
    EXPECT_EQ(Row(run.Session, 1), "EARLIER");
    ExpectRows(run.Session, 2, UsageOf("TABLERUN"), "usage below the earlier text");
    EXPECT_EQ(CellAt(run.Session, 1, 3).Background, -1);
    std::string difference;
    // The terminal's modes must match what they were before the program ran; difference says what
    // changed.
    EXPECT_TRUE(TerminalModesRestored(run.Session, difference)) << difference;
}

// Carriage returns are removed so that the expected text can be written with plain "\n".
std::string FileWithoutCarriageReturns(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::erase(text, '\r');
    return text;
}

TEST(CommandLine, HelpAndUsageArePlainTextWhenStandardOutputIsAFile)
{
    // Both outputs are redirected to files in the session's folder, help first and then usage.
    SessionOptions options =
        WithArguments({"-c", "\"$0\" '?' > help.txt; \"$0\" x > usage.txt", ProgramPath("tablerun")});
    SessionScope run(StartSession("/bin/sh", options));
    int code = -1;
    ASSERT_TRUE(WaitForExit(run.Session, code));
    EXPECT_EQ(code, 2) << "the shell's code is the usage's, the last command";
    const std::filesystem::path directory = SessionDirectory(run.Session);
    EXPECT_EQ(FileWithoutCarriageReturns(directory / "help.txt"),
              "\nTABLERUN teaches the multiplication table as a simple game.\n"
              "You have to answer to  5 tasks as quickly as you can.\n"
              "Scores will be stored to a tablerun.sta statistics file on default device.\n");
    // The usage file has three lines: the blank one and the two usage forms.
    EXPECT_EQ(FileWithoutCarriageReturns(directory / "usage.txt"), "\nUsage: TABLERUN\n   or: TABLERUN ?\n");
    // With both outputs in files, nothing is shown on the terminal.
    EXPECT_EQ(Row(run.Session, 1), "") << "nothing on the terminal";
}

}  // namespace

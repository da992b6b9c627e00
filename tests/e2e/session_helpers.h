// SPDX-License-Identifier: MIT
#pragma once
// Small helpers the end-to-end tests share on top of the harness.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/text.h"
#include "terminal_session.h"

// The terminal's colour indexes for the PC's yellow, black and green, as the harness reads
// them on xterm-256color (the PC's yellow is the terminal's bright yellow).
constexpr int TerminalYellow = 11;
constexpr int TerminalBlack = 0;
constexpr int TerminalGreen = 2;

// A row as it reads, without the blanks that fill it to the right edge.
inline std::string Row(TerminalSession* session, int row)
{
    return TrimmedRight(RowText(session, row));
}

inline SessionOptions WithArguments(std::vector<std::string> arguments)
{
    SessionOptions options;
    options.Arguments = std::move(arguments);
    return options;
}

// A key that ends the run where it waits: the exit code it ends with, and the
// terminal as it was found.
inline void ExpectKeyEndsTheRun(TerminalSession* session, std::string_view key, int exitCode)
{
    SendKeys(session, key);
    int code = -1;
    ASSERT_TRUE(WaitForExit(session, code));
    EXPECT_EQ(code, exitCode);
    std::string difference;
    EXPECT_TRUE(TerminalModesRestored(session, difference)) << difference;
}

// All rows one after the other with no line ends between them: a line the
// terminal wrapped at its right edge reads whole.
inline std::string RowsRunTogether(TerminalSession* session)
{
    std::string text = ScreenText(session);
    std::erase(text, '\n');
    return text;
}

// The row the cursor stands on, as it reads.
inline std::string CursorLine(TerminalSession* session)
{
    return Row(session, CursorRow(session));
}

// A dash command line that runs program under job control, as a player's shell does:
// Ctrl-Z stops it, and a line typed to the shell (Enter) brings it back with fg. The
// shell ends with the program's exit code.
inline std::string UnderJobControl(const std::string& program)
{
    return "set -m; '" + program + "'; status=$?\n"
           "while jobs %1 >/dev/null 2>&1; do read -r line; fg >/dev/null; status=$?; done\n"
           "exit $status";
}

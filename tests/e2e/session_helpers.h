#pragma once
// Small helpers the end-to-end tests share on top of the harness.
#include <string>
#include <vector>

#include "terminal_session.h"

// A row as it reads, without the blanks that fill it to the right edge.
inline std::string Row(TerminalSession* session, int row)
{
    std::string text = RowText(session, row);
    return text.erase(text.find_last_not_of(' ') + 1);
}

inline SessionOptions WithArguments(std::vector<std::string> arguments)
{
    SessionOptions options;
    options.Arguments = std::move(arguments);
    return options;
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

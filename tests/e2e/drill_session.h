// SPDX-License-Identifier: MIT
#pragma once
// Playing tablerun through the terminal harness, as a player at the keyboard would.
#include <chrono>
#include <regex>
#include <string>
#include <thread>

#include "terminal_session.h"

inline const char ReadyPrompt[] = "PRESS G WHEN READY TO GO, PRESS E TO EXIT";

// Standard error's words for a hall of fame that may not be saved, for the reason given.
inline std::string SaveDenied(const std::string& reason)
{
    return "cannot save tablerun.sta: " + reason + "; to keep your games, play from a folder you can write to";
}

// The drill started with the directory as its working directory, where it keeps tablerun.sta.
inline TerminalSession* StartDrillIn(const std::string& directory)
{
    SessionOptions options;
    options.WorkingDirectory = directory;
    return StartSession(ProgramPath("tablerun"), options);
}

// Leaves the drill with E at its ready prompt: its exit code, or -1 when it did not end.
inline int LeaveWithE(TerminalSession* session)
{
    SendKeys(session, "e");
    int code = -1;
    return WaitForExit(session, code) ? code : -1;
}

// Answers every task at the cursor until the time line shows; false when something else is
// asked. The fifth answer is held until lastAnswerNotBefore, for a game that must take a while.
inline bool AnswerAllTasks(TerminalSession* session, std::chrono::steady_clock::time_point lastAnswerNotBefore = {})
{
    const std::regex task(R"(([3-9]) \* ([3-9]) = $)");
    for (int answers = 0; answers < 10; ++answers) {
        if (!WaitUntilIdle(session))
            return false;
        if (ScreenText(session).find("YOUR TIME WAS ") != std::string::npos)
            return true;
        std::smatch factors;
        const std::string line = RowText(session, CursorRow(session)).substr(0, CursorColumn(session) - 1);
        if (!std::regex_search(line, factors, task))
            return false;
        if (answers == 4)
            std::this_thread::sleep_until(lastAnswerNotBefore);
        SendKeys(session, std::to_string(std::stoi(factors[1]) * std::stoi(factors[2])) + "\r");
    }
    return false;
}

// Plays one game from the ready prompt, entering name when asked for it, up to the next ready prompt.
inline bool PlayGame(TerminalSession* session, const std::string& name)
{
    SendKeys(session, "g");
    if (!AnswerAllTasks(session))
        return false;
    if (!name.empty()) {
        if (!WaitForScreenText(session, "GIVE YOUR NAME OR INITIALS? "))
            return false;
        SendKeys(session, name + "\r");
    }
    return WaitForScreenText(session, "PRESS ENTER FOR THE HALL OF FAME") && (SendKeys(session, "\r"), true) &&
           WaitForText(session, 22, ReadyPrompt);
}

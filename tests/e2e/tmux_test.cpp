// SPDX-License-Identifier: MIT
// Both games in a real tmux pane, driven with tmux's own key names: what matters
// is what a real multiplexer sends for the keypad, Backspace and the function keys.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "drill_session.h"
#include "session_helpers.h"
#include "terminal_session.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// A tmux server of the test's own, with one session holding one pane.
struct TmuxServer {
    std::string Socket;
    std::string SocketPath;  // left behind by kill-server
    std::string Directory;   // the pane's working directory and HOME
    ~TmuxServer();
};

// A tmux command line for the test's own server.
std::vector<std::string> TmuxCommand(const TmuxServer& server, std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), {"tmux", "-L", server.Socket, "-f", "/dev/null"});
    return arguments;
}

// What tmux prints for the command. (Not for the command that starts the server:
// the server would hold the pipe open.)
std::string Tmux(const TmuxServer& server, std::vector<std::string> arguments)
{
    return OutputOf(TmuxCommand(server, std::move(arguments)), environ);
}

TmuxServer::~TmuxServer()
{
    Tmux(*this, {"kill-server"});
    std::error_code ignored;
    if (!SocketPath.empty())
        std::filesystem::remove(SocketPath, ignored);
    std::filesystem::remove_all(Directory, ignored);
}

bool TmuxInstalled()
{
    return std::system("tmux -V >/dev/null 2>&1") == 0;
}

std::string UniqueSocket()
{
    static int count = 0;
    return "e2e-" + std::to_string(getpid()) + "-" + std::to_string(++count);
}

void Press(const TmuxServer& server, std::vector<std::string> keys)
{
    keys.insert(keys.begin(), {"send-keys", "-t", "0"});
    Tmux(server, keys);
}

// A format of the pane, such as #{cursor_y} or #{keypad_flag}.
std::string Pane(const TmuxServer& server, const std::string& format)
{
    std::string value = Tmux(server, {"display-message", "-p", "-t", "0", format});
    if (!value.empty() && value.back() == '\n')
        value.pop_back();
    return value;
}

// Runs the command (a program and its arguments) in a detached pane of 80 columns and the
// rows given. The pane stays after the program ends, so that its exit code and modes can be read.
void StartPane(TmuxServer& server, const std::vector<std::string>& command, int rows)
{
    std::string directory = (std::filesystem::temp_directory_path() / "e2e-tmux-XXXXXX").string();
    server.Directory = mkdtemp(directory.data()) != nullptr ? directory : "";
    std::vector<std::string> arguments = {"new-session", "-d", "-x", "80", "-y", std::to_string(rows), "-c",
                                          server.Directory, "-e", "HOME=" + server.Directory, "-e", "LANG=C.UTF-8"};
    arguments.insert(arguments.end(), command.begin(), command.end());
    arguments.insert(arguments.end(), {";", "set-option", "-g", "remain-on-exit", "on"});
    const pid_t tmux = StartChild(TmuxCommand(server, arguments), environ, -1);
    if (tmux > 0)
        waitpid(tmux, nullptr, 0);
    server.SocketPath = Pane(server, "#{socket_path}");
}

std::vector<std::string> PaneRows(const TmuxServer& server)
{
    std::vector<std::string> rows;
    std::string text = Tmux(server, {"capture-pane", "-p", "-N", "-t", "0"});
    for (size_t start = 0, end; start < text.size(); start = end + 1) {
        end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        rows.push_back(text.substr(start, end - start));
    }
    return rows;
}

std::string PaneText(const TmuxServer& server)
{
    std::string text;
    for (const std::string& row : PaneRows(server))
        text += row + "\n";
    return text;
}

bool Shows(const TmuxServer& server, const std::string& text)
{
    return PaneText(server).find(text) != std::string::npos;
}

// The first cells of a row, each one UTF-8 character.
std::string FirstCells(const std::string& row, size_t cells)
{
    size_t end = 0;
    for (size_t seen = 0; end < row.size(); ++end) {
        const bool starts = (static_cast<unsigned char>(row[end]) & 0xC0) != 0x80;
        if (starts && seen++ == cells)
            break;
    }
    return row.substr(0, end);
}

// The row the cursor stands on, up to the cursor.
std::string BeforeCursor(const TmuxServer& server)
{
    const std::vector<std::string> rows = PaneRows(server);
    const size_t row = std::stoul("0" + Pane(server, "#{cursor_y}"));
    const size_t column = std::stoul("0" + Pane(server, "#{cursor_x}"));
    return row < rows.size() ? FirstCells(rows[row], column) : "";
}

bool WaitForPaneText(const TmuxServer& server, const std::string& text)
{
    return WaitUntil([&] { return Shows(server, text); });
}

// The keypad keys that type the digits of value.
std::vector<std::string> KeypadDigits(long value)
{
    std::vector<std::string> keys;
    for (const char digit : std::to_string(value))
        keys.push_back(std::string("KP") + digit);
    return keys;
}

void PressKeypadNumber(const TmuxServer& server, long value)
{
    std::vector<std::string> keys = KeypadDigits(value);
    keys.push_back("KPEnter");
    Press(server, keys);
}

// Until the program has ended and the pane is left; its exit code.
int ExitCode(const TmuxServer& server)
{
    if (!WaitUntil([&] { return Pane(server, "#{pane_dead}") == "1"; }))
        return -1;
    return std::atoi(Pane(server, "#{pane_dead_status}").c_str());
}

// Answers every task shown, from the keypad, until the time line shows. The first
// answer is typed with a wrong digit first, taken back with Backspace.
bool AnswerTasksFromTheKeypad(const TmuxServer& server)
{
    const std::regex task(R"(([3-9]) \* ([3-9]) = $)");
    for (int answers = 0; answers < 10; ++answers) {
        std::smatch factors;
        std::string line;
        if (!WaitUntil([&] {
                line = BeforeCursor(server);
                return std::regex_search(line, factors, task) || Shows(server, "YOUR TIME WAS ");
            }))
            return false;
        if (Shows(server, "YOUR TIME WAS "))
            return true;
        if (answers == 0) {
            Press(server, {"KP1"});
            if (!WaitUntil([&] { return BeforeCursor(server) == line + "1"; }))
                return false;
            Press(server, {"BSpace"});
            if (!WaitUntil([&] { return BeforeCursor(server) == line; }))
                return false;
        }
        PressKeypadNumber(server, std::stol(factors[1]) * std::stol(factors[2]));
        if (!WaitUntil([&] { return BeforeCursor(server) != line; }))
            return false;
    }
    return WaitForPaneText(server, "YOUR TIME WAS ");
}

// From the ready prompt, a game answered, named and closed from the keypad alone, then E.
void PlayFromTheKeypadAndLeave(const TmuxServer& server)
{
    Press(server, {"g"});
    ASSERT_TRUE(AnswerTasksFromTheKeypad(server)) << PaneText(server);
    EXPECT_FALSE(Shows(server, "ANSWER INCORRECT")) << PaneText(server);
    EXPECT_FALSE(Shows(server, "ERROR IN INTEGER VALUE")) << PaneText(server);
    ASSERT_TRUE(WaitUntil([&] {
        return Shows(server, "GIVE YOUR NAME OR INITIALS? ") || Shows(server, "PRESS ENTER FOR THE HALL OF FAME");
    })) << PaneText(server);
    if (Shows(server, "GIVE YOUR NAME OR INITIALS? "))
        Press(server, {"A", "B"});
    Press(server, {"KPEnter"});
    ASSERT_TRUE(WaitForPaneText(server, "PRESS ENTER FOR THE HALL OF FAME")) << PaneText(server);
    Press(server, {"KPEnter"});
    ASSERT_TRUE(WaitUntil([&] { return BeforeCursor(server).empty() && Shows(server, ReadyPrompt); }))
        << PaneText(server);
    Press(server, {"e"});
    EXPECT_EQ(ExitCode(server), 0) << PaneText(server);
    EXPECT_EQ(Pane(server, "#{keypad_flag}"), "0") << "keypad transmit mode left on";
    EXPECT_TRUE(Shows(server, " DATE: ")) << PaneText(server);
}

TEST(Tmux, TheDrillIsAnsweredFromTheKeypadInEightyByTwentyFourAndTwentyThree)
{
    if (!TmuxInstalled())
        GTEST_SKIP() << "tmux is not installed";
    for (const int rows : {24, 23}) {
        SCOPED_TRACE(rows);
        TmuxServer server{UniqueSocket(), {}, {}};
        StartPane(server, {ProgramPath("tablerun")}, rows);
        ASSERT_TRUE(WaitForPaneText(server, ReadyPrompt)) << PaneText(server);
        EXPECT_EQ(Pane(server, "#{keypad_flag}"), "1") << "keypad transmit mode while the game runs";
        PlayFromTheKeypadAndLeave(server);
    }
}

// A terminal description without a keypad transmit mode (the VT220's) leaves tmux's keypad in
// its numeric mode, where tmux sends keypad Enter as a line feed: Enter all the same.
TEST(Tmux, TheDrillIsAnsweredFromTheKeypadWithTheKeypadModeOff)
{
    if (!TmuxInstalled())
        GTEST_SKIP() << "tmux is not installed";
    TmuxServer server{UniqueSocket(), {}, {}};
    StartPane(server, {"/usr/bin/env", "TERM=vt220", ProgramPath("tablerun")}, 24);
    ASSERT_TRUE(WaitForPaneText(server, ReadyPrompt)) << PaneText(server);
    EXPECT_EQ(Pane(server, "#{keypad_flag}"), "0") << "the keypad in its numeric mode";
    PlayFromTheKeypadAndLeave(server);
}

// basehunt's figures: "GUESSES:   3" reads 3; -1 when not shown.
int Figure(const TmuxServer& server, const std::string& label)
{
    std::smatch figure;
    const std::string text = PaneText(server);
    return std::regex_search(text, figure, std::regex(label + R"(: +(\d+))")) ? std::stoi(figure[1]) : -1;
}

// The latest verdict: the lowest row that shows one.
std::string LatestVerdict(const TmuxServer& server)
{
    const std::regex verdict(R"(TOO SMALL|TOO LARGE|RIGHT)");
    std::string latest;
    for (const std::string& row : PaneRows(server)) {
        std::smatch found;
        if (std::regex_search(row, found, verdict))
            latest = found[0];
    }
    return latest;
}

bool AtFreshGuessPrompt(const TmuxServer& server)
{
    return BeforeCursor(server).ends_with("YOUR GUESS? ");
}

// Halves the range with decimal guesses from the keypad until the guess is right.
bool FindNumber(const TmuxServer& server)
{
    long low = 256;
    long high = 4095;
    for (int guesses = Figure(server, "GUESSES") + 1; low <= high; ++guesses) {
        const long guess = (low + high) / 2;
        if (!WaitUntil([&] { return AtFreshGuessPrompt(server); }))
            return false;
        PressKeypadNumber(server, guess);
        if (!WaitUntil([&] { return Figure(server, "GUESSES") == guesses; }))
            return false;
        const std::string verdict = LatestVerdict(server);
        if (verdict == "RIGHT")
            return WaitForPaneText(server, "QUIT: ESC");
        if (verdict == "TOO SMALL")
            low = guess + 1;
        else
            high = guess - 1;
    }
    return false;
}

TEST(Tmux, BasehuntTakesTheKeypadBackspaceF3AndEscape)
{
    if (!TmuxInstalled())
        GTEST_SKIP() << "tmux is not installed";
    TmuxServer server{UniqueSocket(), {}, {}};
    StartPane(server, {ProgramPath("basehunt")}, 25);
    ASSERT_TRUE(WaitForPaneText(server, "(2/8/10/16)?")) << PaneText(server);
    EXPECT_EQ(Pane(server, "#{keypad_flag}"), "1") << "keypad transmit mode while the game runs";
    PressKeypadNumber(server, 10);
    ASSERT_TRUE(WaitForPaneText(server, "DECIMAL")) << PaneText(server);

    // 8000 is out of range and would not count; Backspace makes it 800, a guess.
    ASSERT_TRUE(WaitUntil([&] { return AtFreshGuessPrompt(server); })) << PaneText(server);
    Press(server, {"KP8", "KP0", "KP0", "KP0", "BSpace", "KPEnter"});
    ASSERT_TRUE(WaitUntil([&] { return Figure(server, "GUESSES") == 1; })) << PaneText(server);
    EXPECT_TRUE(Shows(server, "YOUR GUESS? 800")) << PaneText(server);
    ASSERT_TRUE(FindNumber(server)) << PaneText(server);

    Press(server, {"F3"});
    ASSERT_TRUE(WaitUntil([&] { return Figure(server, "GUESSES") == 0 && Figure(server, "TOP") > 0; }))
        << "F3 plays again\n" << PaneText(server);
    ASSERT_TRUE(FindNumber(server)) << PaneText(server);

    Press(server, {"Escape"});
    EXPECT_EQ(ExitCode(server), 0) << PaneText(server);
    EXPECT_EQ(Pane(server, "#{keypad_flag}"), "0") << "keypad transmit mode left on";
    EXPECT_TRUE(Shows(server, " DATE: ")) << PaneText(server);
}

// Ctrl-Z hands the terminal back with keypad transmit mode off; fg takes both back.
TEST(Tmux, KeypadTransmitModeIsOffWhileStoppedAndOnAgainAfterFg)
{
    if (!TmuxInstalled() || access("/bin/dash", X_OK) != 0)
        GTEST_SKIP() << "tmux or /bin/dash is not installed";
    TmuxServer server{UniqueSocket(), {}, {}};
    StartPane(server, {"/bin/dash", "-c", UnderJobControl(ProgramPath("tablerun"))}, 24);
    ASSERT_TRUE(WaitForPaneText(server, ReadyPrompt)) << PaneText(server);
    ASSERT_EQ(Pane(server, "#{keypad_flag}"), "1");
    Press(server, {"C-z"});
    EXPECT_TRUE(WaitUntil([&] { return Pane(server, "#{keypad_flag}") == "0"; })) << "stopped with the keypad on";
    Press(server, {"Enter"});
    EXPECT_TRUE(WaitUntil([&] { return Pane(server, "#{keypad_flag}") == "1"; })) << "resumed with the keypad off";
    ASSERT_TRUE(WaitForPaneText(server, ReadyPrompt)) << PaneText(server);
    Press(server, {"g"});
    ASSERT_TRUE(AnswerTasksFromTheKeypad(server)) << "play goes on from the keypad\n" << PaneText(server);
    Press(server, {"C-c"});
    ASSERT_NE(ExitCode(server), -1) << "Ctrl-C ends the run\n" << PaneText(server);
    EXPECT_TRUE(Shows(server, "^C")) << PaneText(server);
    EXPECT_EQ(Pane(server, "#{keypad_flag}"), "0");
}

// Alt-F3 as tmux sends it (M-F3), and as an Esc typed just before F3 reaches the game
// (tmux writes the keys of one send-keys together): neither Esc nor F3, so the again
// prompt stays. F3 then plays again, and Esc after more Alt-F3s still ends the run.
TEST(Tmux, AltF3AtBasehuntsAgainPromptNeitherEndsTheRunNorPlaysAgain)
{
    if (!TmuxInstalled())
        GTEST_SKIP() << "tmux is not installed";
    TmuxServer server{UniqueSocket(), {}, {}};
    StartPane(server, {ProgramPath("basehunt")}, 25);
    ASSERT_TRUE(WaitForPaneText(server, "(2/8/10/16)?")) << PaneText(server);
    PressKeypadNumber(server, 10);
    ASSERT_TRUE(WaitForPaneText(server, "DECIMAL")) << PaneText(server);
    ASSERT_TRUE(FindNumber(server)) << PaneText(server);

    Press(server, {"M-F3"});
    Press(server, {"Escape", "F3"});
    Press(server, {"F3"});
    ASSERT_TRUE(WaitUntil([&] { return Figure(server, "GUESSES") == 0 && Figure(server, "TOP") > 0; }))
        << "the run goes on and F3 plays again\n" << PaneText(server);
    EXPECT_EQ(Pane(server, "#{pane_dead}"), "0");
    ASSERT_TRUE(FindNumber(server)) << PaneText(server);

    Press(server, {"M-F3"});
    Press(server, {"Escape", "F3"});
    Press(server, {"Escape"});
    EXPECT_EQ(ExitCode(server), 0) << "Esc at the again prompt, which Alt-F3 left\n" << PaneText(server);
}

// Alt-Up in a drill answer as tmux sends it (M-Up) and as rxvt does (an Esc just before
// Up), and Alt with a digit and a letter, leave the answer typed so far: an Esc would clear it.
TEST(Tmux, AltKeysInADrillAnswerKeepTheAnswerTyped)
{
    if (!TmuxInstalled())
        GTEST_SKIP() << "tmux is not installed";
    TmuxServer server{UniqueSocket(), {}, {}};
    StartPane(server, {ProgramPath("tablerun")}, 24);
    ASSERT_TRUE(WaitForPaneText(server, ReadyPrompt)) << PaneText(server);
    Press(server, {"g"});
    const std::regex task(R"(([3-9]) \* ([3-9]) = $)");
    std::smatch factors;
    std::string line;
    ASSERT_TRUE(WaitUntil([&] {
        line = BeforeCursor(server);
        return std::regex_search(line, factors, task);
    })) << PaneText(server);
    const std::string answer = std::to_string(std::stol(factors[1]) * std::stol(factors[2]));

    Press(server, {answer.substr(0, 1)});
    ASSERT_TRUE(WaitUntil([&] { return BeforeCursor(server) == line + answer.substr(0, 1); })) << PaneText(server);
    Press(server, {"M-Up"});
    Press(server, {"Escape", "Up"});
    Press(server, {"M-1", "M-a"});
    std::vector<std::string> rest;
    for (const char digit : answer.substr(1))
        rest.push_back(std::string(1, digit));
    rest.push_back("Enter");
    const std::string taskRow = Pane(server, "#{cursor_y}");
    Press(server, rest);
    ASSERT_TRUE(WaitUntil([&] { return Pane(server, "#{cursor_y}") != taskRow; })) << PaneText(server);
    const std::vector<std::string> rows = PaneRows(server);
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&](const std::string& row) { return TrimmedRight(row) == line + answer; }))
        << "the answer as typed, whole\n" << PaneText(server);
    EXPECT_FALSE(Shows(server, "ANSWER INCORRECT")) << PaneText(server);
    EXPECT_FALSE(Shows(server, "ERROR IN INTEGER VALUE")) << PaneText(server);

    Press(server, {"C-c"});
    EXPECT_NE(ExitCode(server), -1) << "Ctrl-C ends the run\n" << PaneText(server);
}

}  // namespace

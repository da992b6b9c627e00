// SPDX-License-Identifier: MIT
// The games in real X terminals on a virtual screen of their own (Xvfb), played through a real X
// keyboard (xdotool) and looked at in screenshots: alacritty's keypad Enter, and the cursor that
// xterm and rxvt-unicode draw black on white.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "child_process.h"
#include "drill_session.h"
#include "support/files.h"
#include "terminal_session.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Long enough for a terminal to start, and to answer, on a machine busy with builds; alacritty
// draws with GL in software.
constexpr int SlowX = 60000;

bool Installed(const std::string& program)
{
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// The test's own environment with these NAME=VALUE entries put in.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& entries)
{
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const std::string& mine : entries)
            replaced = replaced || entry.compare(0, mine.find('=') + 1, mine, 0, mine.find('=') + 1) == 0;
        if (!replaced)
            environment.push_back(entry);
    }
    environment.insert(environment.end(), entries.begin(), entries.end());
    return environment;
}

// Starts a program with the environment given, what it says on standard error kept in a file
// (empty: none).
pid_t Spawn(const std::vector<std::string>& arguments, std::vector<std::string> environment,
            const std::string& errors = "/dev/null", const std::string& directory = {})
{
    std::vector<char*> pointers = ArgumentPointers(environment);
    return StartChild(arguments, pointers.data(), -1, errors, directory);
}

// Whether the child has ended, waiting for it up to timeoutMs.
bool Ended(pid_t child, int timeoutMs)
{
    return WaitUntil([&] { return waitpid(child, nullptr, WNOHANG) != 0; }, timeoutMs);
}

void Stop(pid_t child)
{
    if (child <= 0)
        return;
    kill(child, SIGTERM);
    if (!Ended(child, 5000)) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
}

// An X server of the test's own on a display nobody uses, which it picks itself and names on a
// pipe; the pipe stays open while it runs, since it takes a closed one for a fatal error.
struct VirtualScreen {
    pid_t Server = -1;
    int Named = -1;       // where it names its display
    std::string Display;  // ":N"; empty when it did not start

    VirtualScreen()
    {
        int number[2];
        if (pipe2(number, O_CLOEXEC) != 0)
            return;
        Named = number[0];
        const int forServer = fcntl(number[1], F_DUPFD, 10);  // open across the exec
        Server = Spawn({"Xvfb", "-displayfd", std::to_string(forServer), "-screen", "0", "1024x768x24", "-nolisten",
                        "tcp"},
                       EnvironmentWith({}));
        close(forServer);
        close(number[1]);
        std::string text;
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        char c = 0;
        for (pollfd ready{Named, POLLIN, 0}; Server > 0 && text.find('\n') == std::string::npos;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0 || poll(&ready, 1, static_cast<int>(left)) != 1 || read(Named, &c, 1) != 1)
                return;
            text += c;
        }
        Display = ":" + std::to_string(std::atoi(text.c_str()));
    }
    ~VirtualScreen()
    {
        Stop(Server);
        if (Named >= 0)
            close(Named);
    }
    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;
};

// What a command on the screen prints.
std::string Output(const VirtualScreen& screen, const std::vector<std::string>& arguments)
{
    std::vector<std::string> environment = EnvironmentWith({"DISPLAY=" + screen.Display});
    std::vector<char*> pointers = ArgumentPointers(environment);
    return OutputOf(arguments, pointers.data(), "/dev/null");
}

// A terminal window: its program, its window and where it stands on the screen.
struct TerminalWindow {
    pid_t Program = -1;
    std::string Window;
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};

// Starts the terminal in the directory, with HOME there too, and waits for its window, which then
// has the keyboard.
TerminalWindow OpenTerminal(const VirtualScreen& screen, const std::vector<std::string>& command,
                            const fs::path& directory, std::vector<std::string> environment = {})
{
    TerminalWindow terminal;
    environment.push_back("DISPLAY=" + screen.Display);
    environment.push_back("HOME=" + directory.string());
    terminal.Program = Spawn(command, EnvironmentWith(environment), (directory / "errors").string(), directory.string());
    const std::string pid = std::to_string(terminal.Program);
    WaitUntil(
        [&] {
            std::string found = Output(screen, {"xdotool", "search", "--onlyvisible", "--pid", pid});
            terminal.Window = found.substr(0, found.find('\n'));
            return !terminal.Window.empty();
        },
        SlowX);
    if (terminal.Window.empty())
        return terminal;
    // Without a window manager the keyboard goes where it is sent, once the window can take it.
    WaitUntil(
        [&] {
            Output(screen, {"xdotool", "windowfocus", terminal.Window});
            const std::string focus = Output(screen, {"xdotool", "getwindowfocus"});
            return focus.substr(0, focus.find('\n')) == terminal.Window;
        },
        SlowX);
    const std::string geometry = Output(screen, {"xdotool", "getwindowgeometry", "--shell", terminal.Window});
    const auto value = [&](const std::string& name) {
        const size_t at = geometry.find(name + "=");
        return at == std::string::npos ? 0 : std::atoi(geometry.c_str() + at + name.size() + 1);
    };
    terminal.Left = value("X");
    terminal.Top = value("Y");
    terminal.Width = value("WIDTH");
    terminal.Height = value("HEIGHT");
    return terminal;
}

// Keys typed on the X keyboard, into the window.
void Press(const VirtualScreen& screen, const TerminalWindow& terminal, std::vector<std::string> keys)
{
    Output(screen, {"xdotool", "windowfocus", terminal.Window});
    keys.insert(keys.begin(), {"xdotool", "key", "--delay", "30"});
    Output(screen, keys);
}

// The whole screen as the eye sees it.
struct Picture {
    int Width = 0;
    int Height = 0;
    std::string Rgb;  // three bytes a pixel, row by row

    bool Yellow(int x, int y) const
    {
        const auto* p = reinterpret_cast<const unsigned char*>(Rgb.data()) + 3 * (y * Width + x);
        return p[0] > 180 && p[1] > 180 && p[2] < 140;
    }
    bool Dark(int x, int y) const
    {
        const auto* p = reinterpret_cast<const unsigned char*>(Rgb.data()) + 3 * (y * Width + x);
        return p[0] < 80 && p[1] < 80 && p[2] < 80;
    }
};

Picture Screenshot(const VirtualScreen& screen)
{
    const std::string ppm = Output(screen, {"import", "-window", "root", "-depth", "8", "ppm:-"});
    Picture picture;
    int maximum = 0;
    int consumed = 0;
    if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &picture.Width, &picture.Height, &maximum, &consumed) != 3 ||
        maximum != 255)
        return {};
    picture.Rgb = ppm.substr(static_cast<size_t>(consumed) + 1);
    if (picture.Rgb.size() < static_cast<size_t>(3 * picture.Width * picture.Height))
        return {};
    return picture;
}

// How much of a character cell (1-based, on a terminal of 80 x 24 inside a border of 2 pixels)
// is of a kind, in its upper and its lower half.
struct CellLook {
    double YellowAbove = 0;
    double YellowBelow = 0;
    double Dark = 0;
};

CellLook LookAtCell(const Picture& picture, const TerminalWindow& terminal, int column, int row)
{
    const int border = 2;
    const int width = (terminal.Width - 2 * border) / 80;
    const int height = (terminal.Height - 2 * border) / 24;
    const int left = terminal.Left + border + (column - 1) * width;
    const int top = terminal.Top + border + (row - 1) * height;
    CellLook look;
    if (picture.Rgb.empty() || left + width > picture.Width || top + height > picture.Height)
        return look;
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) {
            double& yellow = y < top + height / 2 ? look.YellowAbove : look.YellowBelow;
            yellow += picture.Yellow(x, y) ? 1 : 0;
            look.Dark += picture.Dark(x, y) ? 1 : 0;
        }
    }
    const double half = width * height / 2.0;
    look.YellowAbove /= half;
    look.YellowBelow /= half;
    look.Dark /= 2 * half;
    return look;
}

bool TerminalsInstalled(std::initializer_list<const char*> programs, std::string& missing)
{
    for (const char* program : {"Xvfb", "xdotool", "import"})
        if (!Installed(program))
            missing += std::string(program) + " ";
    for (const char* program : programs)
        if (!Installed(program))
            missing += std::string(program) + " ";
    return missing.empty();
}

// xterm and rxvt-unicode, black on white as both are out of the box: while the drill waits, its
// cursor is to be seen, in the games' yellow (xterm's as the PC's underline: it offers shapes);
// once the run is over the shell's cursor is the terminal's own black block again.
TEST(XTerminal, TheCursorIsSeenInBlackOnWhiteTerminalsAndGivenBackAfterwards)
{
    std::string missing;
    if (!TerminalsInstalled({"xterm", "urxvt"}, missing))
        GTEST_SKIP() << "not installed: " << missing;
    VirtualScreen screen;
    ASSERT_FALSE(screen.Display.empty()) << "Xvfb did not start";
    const std::string afterwards = "'" + ProgramPath("tablerun") + "'; printf '\\033[H\\033[2JDONE'; exec sleep 60";
    const struct {
        const char* Name;
        std::vector<std::string> Command;
        bool Underline;
    } terminals[] = {
        {"xterm", {"xterm", "-fg", "black", "-bg", "white", "-b", "2", "-fa", "DejaVu Sans Mono", "-fs", "9",
                   "-geometry", "80x24+0+0", "-e", "sh", "-c", afterwards},
         true},
        {"rxvt-unicode", {"urxvt", "-fg", "black", "-bg", "white", "+sb", "-b", "2", "-geometry", "80x24+0+0", "-e",
                          "sh", "-c", afterwards},
         false},
    };
    for (const auto& t : terminals) {
        SCOPED_TRACE(t.Name);
        TemporaryDirectory directory;
        const TerminalWindow terminal = OpenTerminal(screen, t.Command, directory.Path);
        ASSERT_FALSE(terminal.Window.empty()) << "no window: " << ReadBytes(directory.Path / "errors");
        // The ready prompt on row 3, and the cursor below it, at the start of row 4.
        CellLook cursor;
        const bool seen = WaitUntil(
            [&] {
                cursor = LookAtCell(Screenshot(screen), terminal, 1, 4);
                return cursor.YellowBelow > 0.05;
            },
            SlowX);
        EXPECT_TRUE(seen) << "no yellow cursor where the drill waits";
        if (t.Underline) {
            EXPECT_EQ(cursor.YellowAbove, 0) << "an underline, not a block";
        } else {
            EXPECT_GT(cursor.YellowAbove, 0.5) << "the terminal's own block, in yellow";
        }
        Press(screen, terminal, {"e"});
        // The shell clears the screen and writes DONE, black on white: the cursor stands after it.
        CellLook after;
        const bool back = WaitUntil(
            [&] {
                const Picture picture = Screenshot(screen);
                const CellLook letter = LookAtCell(picture, terminal, 1, 1);
                const CellLook blank = LookAtCell(picture, terminal, 10, 1);
                after = LookAtCell(picture, terminal, 5, 1);
                return letter.Dark > 0.05 && letter.Dark < 0.5 && blank.Dark == 0 && after.Dark > 0.6;
            },
            SlowX);
        EXPECT_TRUE(back) << "the terminal's own black block after the run; dark " << after.Dark;
        EXPECT_EQ(after.YellowAbove + after.YellowBelow, 0) << "no yellow left";
        Stop(terminal.Program);
    }
}

// alacritty sends a line feed for keypad Enter, whatever the keypad mode: the drill is played
// from the keypad alone, the answers, the name and the hall of fame's Enter, and the game is
// saved. Its screen is read from a recording of what it showed (script).
TEST(XTerminal, AlacrittysKeypadEnterAnswersTheDrill)
{
    std::string missing;
    if (!TerminalsInstalled({"alacritty", "script"}, missing))
        GTEST_SKIP() << "not installed: " << missing;
    VirtualScreen screen;
    ASSERT_FALSE(screen.Display.empty()) << "Xvfb did not start";
    TemporaryDirectory directory;
    const std::string recording = (directory.Path / "typescript").string();
    const TerminalWindow terminal = OpenTerminal(
        screen,
        {"alacritty", "--config-file", "/dev/null", "-o", "window.dimensions.columns=80", "-o",
         "window.dimensions.lines=24", "-e", "script", "-qfc", "exec '" + ProgramPath("tablerun") + "'", recording},
        directory.Path, {"LIBGL_ALWAYS_SOFTWARE=1"});
    ASSERT_FALSE(terminal.Window.empty()) << "no window: " << ReadBytes(directory.Path / "errors");
    const auto shown = [&] { return ScreenAfter(ReadBytes(recording), 24, 80); };
    const auto shows = [&](const std::string& text) {
        return WaitUntil([&] { return shown().Text.find(text) != std::string::npos; }, SlowX);
    };
    ASSERT_TRUE(shows(ReadyPrompt)) << shown().Text;
    Press(screen, terminal, {"g"});
    const std::regex task(R"(([3-9]) \* ([3-9]) = $)");
    for (int answers = 0; answers < 5; ++answers) {
        std::smatch factors;
        std::string line;
        ASSERT_TRUE(WaitUntil(
            [&] {
                line = shown().CursorLine;
                return std::regex_search(line, factors, task);
            },
            SlowX))
            << shown().Text;
        std::vector<std::string> keys;
        for (const char digit : std::to_string(std::stoi(factors[1]) * std::stoi(factors[2])))
            keys.push_back(std::string("KP_") + digit);
        keys.push_back("KP_Enter");
        Press(screen, terminal, keys);
        ASSERT_TRUE(WaitUntil([&] { return shown().CursorLine != line; }, SlowX))
            << "keypad Enter ended the answer\n" << shown().Text;
    }
    ASSERT_TRUE(shows("GIVE YOUR NAME OR INITIALS? ")) << shown().Text;
    Press(screen, terminal, {"A", "B", "KP_Enter"});
    ASSERT_TRUE(shows("PRESS ENTER FOR THE HALL OF FAME")) << shown().Text;
    Press(screen, terminal, {"KP_Enter"});
    ASSERT_TRUE(WaitUntil(
        [&] {
            const RecordedScreen now = shown();
            return now.CursorLine.empty() && now.Text.find("GAME PLAYED 1 TIMES") != std::string::npos;
        },
        SlowX))
        << shown().Text;
    Press(screen, terminal, {"e"});
    EXPECT_TRUE(Ended(terminal.Program, SlowX)) << shown().Text;
    EXPECT_EQ(shown().Text.find("ANSWER INCORRECT"), std::string::npos);
    EXPECT_EQ(ReadBytes(directory.Path / "tablerun.sta").rfind("<tablerun.sta>\r\nAB\r\n", 0), 0u)
        << "the game and its name saved";
    Stop(terminal.Program);
}

}  // namespace

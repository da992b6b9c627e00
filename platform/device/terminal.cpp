// SPDX-License-Identifier: MIT
#include "platform/device/terminal.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include <curses.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "platform/device/cursor.h"
#include "platform/device/locale.h"
#include "platform/device/output.h"
#include "platform/device/signals.h"
#include "platform/device/terminfo.h"
#include "platform/errors.h"
#include "platform/terminal/enlarge_request.h"
#include "platform/terminal/final_screen.h"

namespace {

struct TerminalState {
    bool Active = false;
    int Descriptor = -1;       // curses writes here
    int InputDescriptor = -1;  // the same terminal again, for reading keys
    FILE* Stream = nullptr;
    termios Found{};
    termios Ours{};           // our modes, kept while the terminal is handed to the shell for a stop
    bool HandedBack = false;  // handed to the shell and not yet taken back
    bool SignalKeysOurs = false;  // not the controlling terminal: its signal keys are read as keys
    int ColorCount = 0;
    bool DefaultColors = false;
};

TerminalState Terminal;

TerminalFault RunTimeFault(int errorNumber, std::string_view why)
{
    return {errorNumber, RunTimeErrorReport(errorNumber, why)};
}

// Curses would not start: it ran out of memory, or it knows no such terminal.
TerminalFault CursesFault(int error)
{
    if (error == ENOMEM)
        return RunTimeFault(OutOfMemory, "");
    return {DeviceNotReady, UnknownTerminalReport()};
}

// The terminal to play on, or what was tried when there is none.
struct FoundTerminal {
    int Output = -1;
    int Input = -1;
    int Error = 0;        // why the controlling terminal could not be opened
    std::string Problem;  // empty when found
    bool Controlling = true;
};

// Why standard input and output are not one terminal to play on; empty when they are.
std::string StandardStreamsProblem()
{
    struct stat input {};
    struct stat output {};
    if (isatty(STDIN_FILENO) != 1)
        return "standard input is not a terminal";
    if (isatty(STDOUT_FILENO) != 1)
        return "standard output is not a terminal";
    if (fstat(STDIN_FILENO, &input) != 0 || fstat(STDOUT_FILENO, &output) != 0 || input.st_rdev != output.st_rdev)
        return "standard input and output are different terminals";
    return "";
}

// Without a controlling terminal (setsid, su -c) the player's terminal is still
// standard input and output. They are shared with the shell, so copies are
// used, and left blocking: the keyboard asks before it reads.
FoundTerminal StandardStreams(int controllingError)
{
    FoundTerminal found{-1, -1, controllingError, StandardStreamsProblem(), false};
    if (found.Problem.empty()) {
        found.Output = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
        found.Input = fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
        if (found.Output >= 0 && found.Input >= 0)
            return found;
        found.Problem = std::string("standard input and output: ") + std::strerror(errno);
    }
    found.Problem = std::string("/dev/tty: ") + std::strerror(controllingError) + "; " + found.Problem;
    return found;
}

FoundTerminal FindTerminal()
{
    FoundTerminal found;
    found.Output = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    found.Input = open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (found.Output >= 0 && found.Input >= 0)
        return found;
    const int error = errno;
    for (const int descriptor : {found.Output, found.Input})
        if (descriptor >= 0)
            close(descriptor);
    return StandardStreams(error);
}

// Colours unless the player asked for none (NO_COLOR set to anything); without them the
// screen marks what colours marked in other ways.
void StartColors()
{
    const char* noColor = std::getenv("NO_COLOR");
    if ((noColor != nullptr && *noColor != '\0') || !has_colors() || start_color() == ERR)
        return;
    Terminal.ColorCount = COLORS;
    Terminal.DefaultColors = use_default_colors() == OK;
}

// Flow control off, so that Ctrl-S and Ctrl-Q reach the program, and no quit
// character, so that Ctrl-\ is a key rather than an end. On the controlling
// terminal signals stay on, so that Ctrl-C and Ctrl-Z still interrupt and
// suspend. On another (setsid, su -c) they would reach the shell's job, not
// the game, so they are off: the game reads Ctrl-C itself, and Ctrl-Z is a key.
void AllowEveryControlKey()
{
    termios modes{};
    if (tcgetattr(Terminal.Descriptor, &modes) != 0)
        return;
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
    modes.c_lflag &= ~static_cast<tcflag_t>(IEXTEN);
    if (Terminal.SignalKeysOurs)
        modes.c_lflag &= ~static_cast<tcflag_t>(ISIG);
    modes.c_cc[VQUIT] = _POSIX_VDISABLE;
    tcsetattr(Terminal.Descriptor, TCSADRAIN, &modes);
    def_prog_mode();
}

// The terminal's size as it says now; none when it cannot tell.
std::optional<TerminalSize> CurrentSize()
{
    winsize size{};
    if (ioctl(Terminal.Descriptor, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0)
        return std::nullopt;
    return TerminalSize{size.ws_col, size.ws_row};
}

// Keypad transmit mode: the keypad then comes as ESC O sequences, which the key
// decoder knows. Without it tmux hands a pane keypad Enter as a line feed (Enter too).
void TransmitKeypad(bool on)
{
    WriteAllBytes(Terminal.Descriptor, TerminfoText(on ? "smkx" : "rmkx"));
}

// The last screen as text on the main screen, where it stays after the program.
void WriteOutLastScreen(const ScreenModel* screen)
{
    if (screen == nullptr)
        return;
    if (!UsesAlternateScreen())
        WriteAllBytes(Terminal.Descriptor, TerminfoText("clear"));  // what curses left there is written again from the top
    const int columns = CurrentSize().value_or(TerminalSize{}).Columns;  // 0: rows as they are
    WriteAllBytes(Terminal.Descriptor, FinalScreenText(*screen, LocaleIsUtf8(), Terminal.ColorCount, columns));
}

}  // namespace

std::optional<TerminalFault> StartTerminal()
{
    if (Terminal.Active)
        return std::nullopt;
    const FoundTerminal found = FindTerminal();
    if (!found.Problem.empty())
        return RunTimeFault(ErrorNumberFor(found.Error, false), "no terminal to play on: " + found.Problem);
    Terminal.Descriptor = found.Output;
    Terminal.InputDescriptor = found.Input;
    Terminal.SignalKeysOurs = !found.Controlling;
    tcgetattr(Terminal.Descriptor, &Terminal.Found);
    errno = 0;
    // Curses draws through a descriptor of its own, which an ending can let go of while the
    // terminal takes nothing; the run's own writes and modes keep the terminal's.
    const int drawing = fcntl(Terminal.Descriptor, F_DUPFD_CLOEXEC, 0);
    Terminal.Stream = drawing < 0 ? nullptr : fdopen(drawing, "r+");
    LetGoOfOnEnding(drawing);
    use_tioctl(TRUE);  // the terminal's real size, not a stale LINES or COLUMNS
    // The terminal's description is read here, once; what it lacks is asked of it after.
    if (Terminal.Stream == nullptr || newterm(nullptr, Terminal.Stream, Terminal.Stream) == nullptr)
        return CursesFault(errno);
    if (!TerminalCanMoveCursor()) {
        endwin();
        return RunTimeFault(DeviceNotReady, "the terminal cannot move its cursor");
    }
    Terminal.Active = true;
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    // Curses only draws: keys are read and decoded apart from it. So it neither
    // switches the keypad to application mode nor looks at the input to put off drawing.
    keypad(stdscr, FALSE);
    typeahead(-1);
    StartColors();
    AllowEveryControlKey();
    TransmitKeypad(true);
    TakeOverCursor(Terminal.Descriptor, Terminal.ColorCount > 0);
    return std::nullopt;
}

bool TerminalActive()
{
    return Terminal.Active;
}

int BreakCharacter()
{
    if (!Terminal.Active || !Terminal.SignalKeysOurs || Terminal.HandedBack)
        return -1;
    const cc_t interrupt = Terminal.Found.c_cc[VINTR];
    return interrupt == _POSIX_VDISABLE ? -1 : interrupt;
}

int TerminalInputDescriptor()
{
    return Terminal.InputDescriptor;
}

void DiscardTerminalInput()
{
    if (Terminal.Active) {
        tcflush(Terminal.InputDescriptor, TCIFLUSH);
        return;
    }
    // Not taken over yet: keys typed before the program started are typed-ahead keys too.
    const int descriptor = open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor >= 0) {
        tcflush(descriptor, TCIFLUSH);
        close(descriptor);
    }
}

int TerminalColorCount()
{
    return Terminal.ColorCount;
}

bool TerminalHasDefaultColors()
{
    return Terminal.DefaultColors;
}

// The keypad mode and the cursor go back while our modes still hold: nothing is
// written to the terminal in the shell's, where a Ctrl-S would stop the write for good.
void SuspendTerminal()
{
    if (!Terminal.Active || Terminal.HandedBack)
        return;
    tcgetattr(Terminal.Descriptor, &Terminal.Ours);
    TransmitKeypad(false);
    PutBackCursor();
    endwin();
    tcsetattr(Terminal.Descriptor, TCSANOW, &Terminal.Found);
    Terminal.HandedBack = true;
}

// Our modes come back before anything is written, and only in front: a shell
// may take the terminal back after we were continued (a continue that came
// before it saw the stop), and it must not be left with our modes.
Resumed ResumeTerminal()
{
    if (!Terminal.HandedBack)
        return Resumed::Yes;
    if (!TerminalInFront())
        return Resumed::InBackground;
    if (tcsetattr(Terminal.Descriptor, TCSANOW, &Terminal.Ours) != 0)  // at once: no wait a signal could cut short
        return Resumed::TerminalLost;
    if (!TerminalInFront()) {  // taken between the look and the set
        tcsetattr(Terminal.Descriptor, TCSANOW, &Terminal.Found);
        return Resumed::InBackground;
    }
    Terminal.HandedBack = false;
    TransmitKeypad(true);
    return Resumed::Yes;
}

// Without a controlling terminal there is no job control, and the terminal is always ours.
bool TerminalInFront()
{
    const pid_t front = tcgetpgrp(Terminal.Descriptor);
    return front < 0 || front == getpgrp();
}

bool TakeInTerminalSize()
{
    if (!Terminal.Active)
        return false;
    const std::optional<TerminalSize> size = CurrentSize();
    if (size && (size->Rows != LINES || size->Columns != COLS))
        resizeterm(size->Rows, size->Columns);
    clearok(curscr, TRUE);
    return true;
}

void UpdateTerminal()
{
    doupdate();
}

int TerminalRowsShown()
{
    return LINES;
}

void RingBell()
{
    if (Terminal.Active)
        beep();
}

// The last screen goes out before the terminal's own modes come back: with
// flow control on again, a Ctrl-S typed as the run ends would stop the write
// for good. So curses leaves with our modes as its "shell mode".
void RestoreTerminal(const ScreenModel* lastScreen)
{
    if (!Terminal.Active)
        return;
    Terminal.Active = false;
    if (Terminal.HandedBack)
        return;  // ended while stopped: the terminal is the shell's, already as found
    TransmitKeypad(false);
    PutBackCursor();
    curs_set(1);
    def_shell_mode();
    endwin();
    if (OutputLetGo())  // curses' leaving went nowhere: what it puts back goes out here
        WriteAllBytes(Terminal.Descriptor, TerminfoText("sgr0") + TerminfoText("cnorm") + TerminfoText("rmcup"));
    WriteOutLastScreen(lastScreen);
    tcsetattr(Terminal.Descriptor, TCSANOW, &Terminal.Found);
}

// SPDX-License-Identifier: MIT
#pragma once
// End-to-end harness: runs a real program in a pseudo-terminal and reads its
// output back as a screen of cells through libvterm, an independent terminal.
// Waits are for screen states with a deadline, never fixed sleeps.
#include <string>
#include <string_view>
#include <vector>

struct SessionOptions {
    std::vector<std::string> Arguments;
    std::string WorkingDirectory;  // empty: a fresh temporary directory
    // libfaketime's FAKETIME, e.g. "@2026-12-16 23:59:58" (a clock that runs on); empty: the real clock.
    std::string FakeTime;
    std::vector<std::string> Environment;  // extra NAME=VALUE entries
    int Rows = 25;
    int Columns = 80;
    std::string Term = "xterm-256color";
    bool RunAsNobody = false;  // drop root through setpriv
    int NobodysGroup = -1;     // a supplementary group for nobody, e.g. a group sharing a file
    bool StandardInputIsTerminal = true;
    // false: the pty is only standard input, output and error, in a session of its
    // own with no controlling terminal, as after setsid or su -c.
    bool ControllingTerminal = true;
};

struct ScreenCell {
    std::string Text;     // the cell's character as UTF-8; " " for an empty cell
    int Foreground = -1;  // terminal colour index, -1 for the default colour
    int Background = -1;
    bool Bold = false;
    bool Blink = false;
    bool Reverse = false;  // the colours above are already swapped to what the eye sees
};

struct TerminalSession;  // opaque: the child, its pty and the libvterm screen

// The path of a program built by this project ("basehunt", "tablerun").
std::string ProgramPath(const std::string& name);

TerminalSession* StartSession(const std::string& program, const SessionOptions& options);
// Waits briefly for the child to end, hangs up on it if it has not, and frees everything.
void EndSession(TerminalSession* session);

void SendKeys(TerminalSession* session, std::string_view bytes);
// Until a row (1-based) contains text, or the deadline passes. False on timeout.
bool WaitForText(TerminalSession* session, int row, std::string_view text, int timeoutMs = 10000);
// Until the whole screen contains text anywhere.
bool WaitForScreenText(TerminalSession* session, std::string_view text, int timeoutMs = 10000);
// Until the child has ended and its output is read; false on timeout.
bool WaitForExit(TerminalSession* session, int& exitCode, int timeoutMs = 10000);

std::string RowText(TerminalSession* session, int row);  // the row as UTF-8, trailing blanks kept
std::string ScreenText(TerminalSession* session);        // all rows joined by '\n'
ScreenCell CellAt(TerminalSession* session, int column, int row);
int CursorColumn(TerminalSession* session);
int CursorRow(TerminalSession* session);
// Everything the child wrote to the terminal so far, raw.
const std::string& RawOutput(TerminalSession* session);

// What a terminal of this size shows after the bytes given, as libvterm reads them: for what a
// program wrote to another terminal (a recording of a session in a real one).
struct RecordedScreen {
    std::string Text;  // the rows joined by '\n'
    std::string CursorLine;  // the cursor's row up to the cursor
};
RecordedScreen ScreenAfter(std::string_view bytes, int rows, int columns);
// The child's process id, to look at it in /proc.
int ChildProcessId(TerminalSession* session);
// The working directory the child runs in.
std::string SessionDirectory(TerminalSession* session);
int BellCount(TerminalSession* session);
// The cursor as the terminal draws it now.
struct CursorLook {
    bool Underline = false;  // otherwise the terminal's block
    std::string Color;       // as a program gave it ("rgb:ff/ff/55"); empty: the terminal's own
};
CursorLook CursorLookNow(TerminalSession* session);
// After the child ended: the pty's termios are as before it started, and the
// terminal is back on its main screen with its own visible cursor and no keypad or mouse modes left on.
bool TerminalModesRestored(TerminalSession* session, std::string& difference);
// After the child ended: the pty's termios alone are as before it started (for a terminal that
// took none of the program's last output).
bool TerminalSettingsRestored(TerminalSession* session, std::string& difference);

// Where the session's ALSA default device writes its samples: raw signed 16-bit,
// mono, 44100 Hz, every open appended.
std::string SoundCapturePath(TerminalSession* session);
// Until the program has ended and so has every process it started: ALSA hands the samples
// to a process of its own (a cat), which may still be writing them after the program has
// ended. Then the sound capture is whole. False when timeoutMs, a bound for giving up,
// passes first.
bool WaitForSoundCapture(TerminalSession* session, int timeoutMs = 10000);
// Sends a signal to the child, as a hang-up or a kill from another shell would.
void SendSignal(TerminalSession* session, int signalNumber);
// Changes the pty's window size, as a terminal window being dragged does.
void ResizeTerminal(TerminalSession* session, int rows, int columns);
// Stops or restarts the terminal's output, as a stalled connection does (or Ctrl-S where the
// terminal does flow control): the child's writes to it wait until it is restarted.
void StopOutput(TerminalSession* session, bool stopped);
// Until the child is blocked in a write, as on a terminal whose output is stopped; false on
// timeout or when the child ended.
bool WaitUntilBlockedWriting(TerminalSession* session, int timeoutMs = 10000);
// Until the child has read every key sent to it and is blocked again, having
// answered them; false on timeout or when the child ended.
bool WaitUntilIdle(TerminalSession* session, int timeoutMs = 10000);

// Ends the session when a test leaves its scope, a failed assertion included.
struct SessionScope {
    TerminalSession* Session;
    explicit SessionScope(TerminalSession* session) : Session(session) {}
    SessionScope(const SessionScope&) = delete;
    SessionScope& operator=(const SessionScope&) = delete;
    ~SessionScope() { EndSession(Session); }
};

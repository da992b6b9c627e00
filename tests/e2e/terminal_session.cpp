// SPDX-License-Identifier: MIT
#include "terminal_session.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>
#include <vterm.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "child_process.h"

namespace {

using Clock = std::chrono::steady_clock;

// libfaketime where the system keeps it for the programs' architecture: Debian's multiarch
// folder (LIBRARY_ARCHITECTURE, e.g. aarch64-linux-gnu), else lib64/ or lib/.
std::string FakeTimeLibrary()
{
    const std::string candidates[] = {
        "/usr/lib/" LIBRARY_ARCHITECTURE "/faketime/libfaketime.so.1",
        "/usr/lib64/faketime/libfaketime.so.1",
        "/usr/lib/faketime/libfaketime.so.1",
    };
    for (const std::string& candidate : candidates)
        if (std::filesystem::exists(candidate))
            return candidate;
    return candidates[0];  // the loader's complaint then names where it was looked for
}

const char* const SetPriv = "/usr/bin/setpriv";
const uid_t Nobody = 65534;

}  // namespace

struct TerminalSession {
    pid_t Child = -1;
    int Master = -1;
    int Slave = -1;  // kept open so the pty's modes can be read after the child ends
    int ChildFd = -1;  // pidfd: lets one poll wait for output and the end together
    VTerm* Terminal = nullptr;
    VTermScreen* Screen = nullptr;
    std::string Raw;
    int Bells = 0;
    bool AltScreen = false;
    bool CursorVisible = true;
    int CursorShape = VTERM_PROP_CURSORSHAPE_BLOCK;
    std::string CursorColor;  // as xterm's OSC 12 gave it; empty: the terminal's own
    int Mouse = VTERM_PROP_MOUSE_NONE;
    bool Exited = false;
    bool Drained = false;
    int ExitCode = -1;
    termios ModesBefore{};
    termios ModesAfter{};
    std::filesystem::path Base;  // temporary: removed at the end
    std::string Home;
    std::string Directory;
};

namespace {

int OnBell(void* user)
{
    static_cast<TerminalSession*>(user)->Bells++;
    return 1;
}

int OnTermProp(VTermProp prop, VTermValue* value, void* user)
{
    auto* s = static_cast<TerminalSession*>(user);
    if (prop == VTERM_PROP_ALTSCREEN)
        s->AltScreen = value->boolean;
    else if (prop == VTERM_PROP_CURSORVISIBLE)
        s->CursorVisible = value->boolean;
    else if (prop == VTERM_PROP_CURSORSHAPE)
        s->CursorShape = value->number;
    else if (prop == VTERM_PROP_MOUSE)
        s->Mouse = value->number;
    return 1;
}

const VTermScreenCallbacks ScreenCallbacks = {
    nullptr, nullptr, nullptr, OnTermProp, OnBell, nullptr, nullptr, nullptr,
};

// xterm's cursor colour, which libvterm leaves to its user: OSC 12 sets it, OSC 112 resets it.
int OnOperatingSystemCommand(const char* command, size_t length, void* user)
{
    auto* s = static_cast<TerminalSession*>(user);
    const std::string_view text(command, length);
    if (text.starts_with("12;"))
        s->CursorColor = text.substr(3);
    else if (text == "112")
        s->CursorColor.clear();
    else
        return 0;
    return 1;
}

const VTermParserCallbacks Unrecognised = {
    nullptr, nullptr, nullptr, nullptr, OnOperatingSystemCommand, nullptr, nullptr,
};

int RemainingMs(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

Clock::time_point DeadlineIn(int timeoutMs)
{
    return Clock::now() + std::chrono::milliseconds(timeoutMs);
}

// Answers the child's queries (cursor position, device attributes) as a real terminal would.
void AnswerBack(TerminalSession* s)
{
    char buffer[256];
    size_t length;
    while ((length = vterm_output_read(s->Terminal, buffer, sizeof buffer)) > 0)
        if (s->Master >= 0 && write(s->Master, buffer, length) < 0)
            break;
}

void Feed(TerminalSession* s, const char* bytes, size_t length)
{
    s->Raw.append(bytes, length);
    vterm_input_write(s->Terminal, bytes, length);
    AnswerBack(s);
}

// Reads what is there; false at end of file (every writer gone) or on error.
bool ReadMaster(TerminalSession* s)
{
    char buffer[65536];
    const ssize_t got = read(s->Master, buffer, sizeof buffer);
    if (got > 0) {
        Feed(s, buffer, static_cast<size_t>(got));
        return true;
    }
    return got < 0 && (errno == EAGAIN || errno == EINTR);
}

// After the child's end: its last output is still in the pty; closing our slave
// end makes the master report end of file once all of it is read.
void Drain(TerminalSession* s)
{
    tcgetattr(s->Slave, &s->ModesAfter);
    close(s->Slave);
    s->Slave = -1;
    const auto deadline = DeadlineIn(5000);
    pollfd p{s->Master, POLLIN, 0};
    while (RemainingMs(deadline) > 0 && poll(&p, 1, RemainingMs(deadline)) > 0)
        if (!ReadMaster(s))
            break;
    s->Drained = true;
}

void Reap(TerminalSession* s, int status)
{
    s->Exited = true;
    if (WIFEXITED(status))
        s->ExitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        s->ExitCode = 128 + WTERMSIG(status);
    Drain(s);
}

bool CheckEnded(TerminalSession* s)
{
    if (s->Exited)
        return true;
    int status = 0;
    if (waitpid(s->Child, &status, WNOHANG) == s->Child)
        Reap(s, status);
    return s->Exited;
}

// Waits up to timeoutMs for output or the child's end and takes in what came.
void Pump(TerminalSession* s, int timeoutMs)
{
    if (CheckEnded(s))
        return;
    pollfd p[2] = {{s->Master, POLLIN, 0}, {s->ChildFd, POLLIN, 0}};
    // Without a pidfd the end is noticed at the next slice.
    const int slice = s->ChildFd >= 0 ? timeoutMs : std::min(timeoutMs, 10);
    if (poll(p, s->ChildFd >= 0 ? 2 : 1, slice) > 0 && (p[0].revents & POLLIN))
        ReadMaster(s);
    CheckEnded(s);
}

template <typename Condition>
bool WaitFor(TerminalSession* s, int timeoutMs, Condition done)
{
    const auto deadline = DeadlineIn(timeoutMs);
    for (;;) {
        if (done())
            return true;
        if (s->Drained || RemainingMs(deadline) == 0)
            return done();
        Pump(s, RemainingMs(deadline));
    }
}

void AppendUtf8(std::string& out, uint32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

int ColourIndex(const VTermColor& colour, bool isDefault)
{
    if (isDefault)
        return -1;
    if (VTERM_COLOR_IS_INDEXED(&colour))
        return colour.indexed.idx;
    return -2;  // a direct RGB colour: the programs never send one
}

int Rows(TerminalSession* s)
{
    int rows = 0, columns = 0;
    vterm_get_size(s->Terminal, &rows, &columns);
    return rows;
}

int Columns(TerminalSession* s)
{
    int rows = 0, columns = 0;
    vterm_get_size(s->Terminal, &rows, &columns);
    return columns;
}

std::string MakeTemporaryDirectory()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "e2e-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        return {};
    return pattern;
}

void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream(path) << text;
}

// ALSA's default device becomes a file of samples instead of a sound card. The
// file plugin truncates or overwrites on every open; a pipe appends instead. The
// plugin hands over the last buffer of samples only as the device closes, so the
// cat at the pipe's end ignores what the terminal sends its foreground processes
// (Ctrl-C, Ctrl-\, the hang-up as the program ends), and outlives the program to
// write them.
std::string SoundConfiguration(const std::string& capturePath)
{
    return "pcm.!default { type plug; slave { pcm \"cap\"; format S16_LE; channels 1; rate 44100 } }\n"
           "pcm.cap { type file; slave.pcm \"null\"; file \"|trap '' HUP INT QUIT; exec cat >> '" +
           capturePath + "'\"; format \"raw\" }\n";
}

void SetVariable(std::vector<std::string>& environment, const std::string& entry)
{
    const std::string name = entry.substr(0, entry.find('=') + 1);
    for (std::string& e : environment)
        if (e.compare(0, name.size(), name) == 0) {
            e = entry;
            return;
        }
    environment.push_back(entry);
}

std::vector<std::string> ChildEnvironment(const SessionOptions& options, const std::string& home)
{
    std::vector<std::string> environment = {
        "PATH=/usr/local/bin:/usr/bin:/bin",
        "TERM=" + options.Term,
        "LANG=C.UTF-8",
        "HOME=" + home,
    };
    // The sanitizers insist on coming first in the preload list; libfaketime comes before them.
    const char* asan = std::getenv("ASAN_OPTIONS");
    environment.push_back(std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") +
                          "verify_asan_link_order=0");
    if (const char* ubsan = std::getenv("UBSAN_OPTIONS"))
        environment.push_back(std::string("UBSAN_OPTIONS=") + ubsan);
    if (const char* lsan = std::getenv("LSAN_OPTIONS"))
        environment.push_back(std::string("LSAN_OPTIONS=") + lsan);
    if (!options.FakeTime.empty()) {
        environment.push_back("LD_PRELOAD=" + FakeTimeLibrary());
        // The monotonic clock stays faked too: libfaketime 0.9.10 fails absolute
        // monotonic sleeps with EINVAL when told to leave it alone.
        environment.push_back("FAKETIME=" + options.FakeTime);
    }
    for (const std::string& entry : options.Environment)
        SetVariable(environment, entry);
    return environment;
}

std::vector<std::string> ChildArguments(const std::string& program, const SessionOptions& options)
{
    std::vector<std::string> arguments;
    if (options.RunAsNobody)
        arguments = {SetPriv, "--reuid=" + std::to_string(Nobody), "--regid=" + std::to_string(Nobody),
                     options.NobodysGroup < 0 ? "--clear-groups" : "--groups=" + std::to_string(options.NobodysGroup)};
    arguments.push_back(program);
    arguments.insert(arguments.end(), options.Arguments.begin(), options.Arguments.end());
    return arguments;
}

// HOME and the working directory, owned by the user the child runs as.
bool PrepareDirectories(TerminalSession* s, const SessionOptions& options)
{
    const std::string base = MakeTemporaryDirectory();
    if (base.empty())
        return false;
    s->Base = base;
    chmod(base.c_str(), 0755);
    s->Home = base + "/home";
    mkdir(s->Home.c_str(), 0755);
    WriteFile(s->Home + "/.asoundrc", SoundConfiguration(s->Home + "/sound.raw"));
    s->Directory = options.WorkingDirectory;
    if (s->Directory.empty()) {
        s->Directory = base + "/work";
        mkdir(s->Directory.c_str(), 0755);
        if (options.RunAsNobody && chown(s->Directory.c_str(), Nobody, Nobody) != 0)
            return false;
    }
    return !options.RunAsNobody || chown(s->Home.c_str(), Nobody, Nobody) == 0;
}

[[noreturn]] void RunChild(const SessionOptions& options, const std::string& directory, std::vector<char*>& arguments,
                           std::vector<char*>& environment)
{
    if (!options.StandardInputIsTerminal) {
        const int null = open("/dev/null", O_RDONLY);
        dup2(null, STDIN_FILENO);
        close(null);
    }
    if (chdir(directory.c_str()) == 0)
        execve(arguments[0], arguments.data(), environment.data());
    const char message[] = "e2e harness: cannot start the program\r\n";
    (void)!write(STDERR_FILENO, message, sizeof message - 1);
    _exit(127);
}

void StartTerminal(TerminalSession* s, int rows, int columns)
{
    s->Terminal = vterm_new(rows, columns);
    vterm_set_utf8(s->Terminal, 1);
    s->Screen = vterm_obtain_screen(s->Terminal);
    vterm_screen_set_callbacks(s->Screen, &ScreenCallbacks, s);
    vterm_screen_set_unrecognised_fallbacks(s->Screen, &Unrecognised, s);
    vterm_screen_enable_altscreen(s->Screen, 1);
    vterm_screen_reset(s->Screen, 1);
}

bool OpenPty(TerminalSession* s, const SessionOptions& options)
{
    winsize size{};
    size.ws_row = static_cast<unsigned short>(options.Rows);
    size.ws_col = static_cast<unsigned short>(options.Columns);
    if (openpty(&s->Master, &s->Slave, nullptr, nullptr, &size) != 0)
        return false;
    fcntl(s->Master, F_SETFD, FD_CLOEXEC);
    fcntl(s->Slave, F_SETFD, FD_CLOEXEC);
    fcntl(s->Master, F_SETFL, fcntl(s->Master, F_GETFL) | O_NONBLOCK);
    tcgetattr(s->Slave, &s->ModesBefore);
    return !options.RunAsNobody || fchown(s->Slave, Nobody, Nobody) == 0;
}

// The pty as the child's standard streams: as login_tty does, but without making it the
// controlling terminal when it is not to be one (dup2 never makes it one; opening it would).
int AttachTerminal(int slave, bool controlling)
{
    if (controlling)
        return login_tty(slave);
    if (setsid() < 0)
        return -1;
    for (int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        if (dup2(slave, descriptor) < 0)
            return -1;
    return close(slave);
}

bool Fork(TerminalSession* s, const std::string& program, const SessionOptions& options)
{
    std::vector<std::string> argumentTexts = ChildArguments(program, options);
    std::vector<std::string> environmentTexts = ChildEnvironment(options, s->Home);
    std::vector<char*> arguments = ArgumentPointers(argumentTexts);
    std::vector<char*> environment = ArgumentPointers(environmentTexts);
    s->Child = fork();
    if (s->Child < 0)
        return false;
    if (s->Child == 0) {
        if (AttachTerminal(dup(s->Slave), options.ControllingTerminal) != 0)
            _exit(126);
        RunChild(options, s->Directory, arguments, environment);
    }
    s->ChildFd = static_cast<int>(syscall(SYS_pidfd_open, s->Child, 0));
    return true;
}

std::string Describe(const char* what, unsigned long before, unsigned long after)
{
    std::ostringstream text;
    text << what << " 0" << std::oct << before << " became 0" << after << "; ";
    return text.str();
}

std::string CompareModes(const termios& before, const termios& after)
{
    std::string difference;
    if (before.c_iflag != after.c_iflag)
        difference += Describe("c_iflag", before.c_iflag, after.c_iflag);
    if (before.c_oflag != after.c_oflag)
        difference += Describe("c_oflag", before.c_oflag, after.c_oflag);
    if (before.c_cflag != after.c_cflag)
        difference += Describe("c_cflag", before.c_cflag, after.c_cflag);
    if (before.c_lflag != after.c_lflag)
        difference += Describe("c_lflag", before.c_lflag, after.c_lflag);
    for (int i = 0; i < NCCS; ++i)
        if (before.c_cc[i] != after.c_cc[i])
            difference += Describe(("c_cc[" + std::to_string(i) + "]").c_str(), before.c_cc[i], after.c_cc[i]);
    if (cfgetispeed(&before) != cfgetispeed(&after) || cfgetospeed(&before) != cfgetospeed(&after))
        difference += "speed changed; ";
    return difference;
}

// What the terminal sends for a key tells which key modes the program left on.
std::string KeyAnswer(TerminalSession* s, VTermKey key)
{
    char buffer[64];
    while (vterm_output_read(s->Terminal, buffer, sizeof buffer) > 0) {
    }
    vterm_keyboard_key(s->Terminal, key, VTERM_MOD_NONE);
    const size_t length = vterm_output_read(s->Terminal, buffer, sizeof buffer);
    return std::string(buffer, length);
}

bool PenIsDefault(TerminalSession* s)
{
    VTermState* state = vterm_obtain_state(s->Terminal);
    VTermValue fg, bg, bold, blink, reverse;
    vterm_state_get_penattr(state, VTERM_ATTR_FOREGROUND, &fg);
    vterm_state_get_penattr(state, VTERM_ATTR_BACKGROUND, &bg);
    vterm_state_get_penattr(state, VTERM_ATTR_BOLD, &bold);
    vterm_state_get_penattr(state, VTERM_ATTR_BLINK, &blink);
    vterm_state_get_penattr(state, VTERM_ATTR_REVERSE, &reverse);
    return VTERM_COLOR_IS_DEFAULT_FG(&fg.color) && VTERM_COLOR_IS_DEFAULT_BG(&bg.color) && !bold.boolean &&
           !blink.boolean && !reverse.boolean;
}

std::string CompareTerminalState(TerminalSession* s)
{
    std::string difference;
    if (s->AltScreen)
        difference += "still on the alternate screen; ";
    if (!s->CursorVisible)
        difference += "cursor hidden; ";
    if (s->CursorShape != VTERM_PROP_CURSORSHAPE_BLOCK)
        difference += "cursor shape left changed; ";
    if (!s->CursorColor.empty())
        difference += "cursor colour left set; ";
    if (s->Mouse != VTERM_PROP_MOUSE_NONE)
        difference += "mouse reporting on; ";
    if (KeyAnswer(s, VTERM_KEY_UP) != "\x1b[A")
        difference += "cursor keys in application mode; ";
    if (KeyAnswer(s, VTERM_KEY_KP_0) != "0")
        difference += "keypad in application mode; ";
    if (!PenIsDefault(s))
        difference += "colours or attributes left set; ";
    return difference;
}

bool ChildSleeping(pid_t child)
{
    std::ifstream stat("/proc/" + std::to_string(child) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'S';
}

// Whether keys sent are still unread. A write to the master leaves the bytes in the pty's buffer
// until a kernel worker hands them to the line discipline, and only there does FIONREAD count
// them, so a key in transit would look read. Polling the slave first finishes that hand-over
// (the line discipline's poll flushes the pending work when it finds no input), so that FIONREAD
// then counts every byte sent and not read.
bool InputPending(TerminalSession* s)
{
    if (s->Slave < 0)
        return false;
    pollfd slave{s->Slave, POLLIN, 0};
    if (poll(&slave, 1, 0) > 0 && (slave.revents & POLLIN))
        return true;
    int pending = 0;
    return ioctl(s->Slave, FIONREAD, &pending) == 0 && pending > 0;
}

// Whether a process of the group is alive, looked for in every process's /proc/<pid>/stat: a
// zombie left for its parent does not count.
bool GroupHasLiveProcess(pid_t group)
{
    DIR* processes = opendir("/proc");
    if (processes == nullptr)
        return false;
    bool found = false;
    while (const dirent* process = readdir(processes)) {
        const std::string id = process->d_name;
        if (id.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream stat("/proc/" + id + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        // After the command's closing parenthesis: the state, the parent and the process group.
        std::istringstream fields(text.substr(std::min(text.rfind(')') + 1, text.size())));
        char state = 0;
        pid_t parent = 0;
        pid_t processGroup = 0;
        if (fields >> state >> parent >> processGroup && processGroup == group && state != 'Z') {
            found = true;
            break;
        }
    }
    closedir(processes);
    return found;
}

}  // namespace

std::string ProgramPath(const std::string& name)
{
    const struct {
        const char* Name;
        const char* Path;
    } programs[] = {{"tablerun", TABLERUN_PATH}, {"basehunt", BASEHUNT_PATH}};
    for (const auto& p : programs)
        if (name == p.Name)
            return p.Path;
    return name;
}

TerminalSession* StartSession(const std::string& program, const SessionOptions& options)
{
    auto* s = new TerminalSession;
    StartTerminal(s, options.Rows, options.Columns);
    if (!PrepareDirectories(s, options) || !OpenPty(s, options) || !Fork(s, program, options)) {
        s->Exited = s->Drained = true;
        EndSession(s);
        return nullptr;
    }
    return s;
}

void EndSession(TerminalSession* session)
{
    if (session == nullptr)
        return;
    int code = 0;
    // A session left running: hang up as a closed window would, then insist.
    if (!WaitForExit(session, code, 500)) {
        SendSignal(session, SIGHUP);
        if (!WaitForExit(session, code, 5000)) {
            SendSignal(session, SIGKILL);
            WaitForExit(session, code, 5000);
        }
    }
    if (session->Master >= 0)
        close(session->Master);
    if (session->Slave >= 0)
        close(session->Slave);
    if (session->ChildFd >= 0)
        close(session->ChildFd);
    if (session->Terminal != nullptr)
        vterm_free(session->Terminal);
    std::error_code ignored;
    if (!session->Base.empty())
        std::filesystem::remove_all(session->Base, ignored);
    delete session;
}

void SendKeys(TerminalSession* session, std::string_view bytes)
{
    const auto deadline = DeadlineIn(10000);
    while (!bytes.empty() && !session->Exited && RemainingMs(deadline) > 0) {
        const ssize_t written = write(session->Master, bytes.data(), bytes.size());
        if (written > 0)
            bytes.remove_prefix(static_cast<size_t>(written));
        else if (written < 0 && errno != EAGAIN && errno != EINTR)
            return;
        else
            Pump(session, 10);  // the child is not reading yet: keep taking its output meanwhile
    }
}

bool WaitForText(TerminalSession* session, int row, std::string_view text, int timeoutMs)
{
    return WaitFor(session, timeoutMs,
                   [&] { return RowText(session, row).find(text) != std::string::npos; });
}

bool WaitForScreenText(TerminalSession* session, std::string_view text, int timeoutMs)
{
    return WaitFor(session, timeoutMs, [&] { return ScreenText(session).find(text) != std::string::npos; });
}

bool WaitForExit(TerminalSession* session, int& exitCode, int timeoutMs)
{
    const bool ended = WaitFor(session, timeoutMs, [&] { return session->Drained; });
    exitCode = session->ExitCode;
    return ended;
}

bool WaitUntilIdle(TerminalSession* session, int timeoutMs)
{
    // Twice in a row with no output between: a child only blocked on writing is not idle.
    const auto deadline = DeadlineIn(timeoutMs);
    int calmChecks = 0;
    while (!session->Exited && RemainingMs(deadline) > 0) {
        const size_t seen = session->Raw.size();
        const bool calm = !InputPending(session) && ChildSleeping(session->Child);
        Pump(session, 5);
        calmChecks = calm && session->Raw.size() == seen ? calmChecks + 1 : 0;
        if (calmChecks >= 2)
            return true;
    }
    return false;
}

std::string RowText(TerminalSession* session, int row)
{
    std::string text;
    for (int column = 1; column <= Columns(session); ++column)
        text += CellAt(session, column, row).Text;
    return text;
}

std::string ScreenText(TerminalSession* session)
{
    std::string text;
    for (int row = 1; row <= Rows(session); ++row) {
        if (row > 1)
            text += '\n';
        text += RowText(session, row);
    }
    return text;
}

ScreenCell CellAt(TerminalSession* session, int column, int row)
{
    ScreenCell result;
    VTermScreenCell cell{};
    if (!vterm_screen_get_cell(session->Screen, VTermPos{row - 1, column - 1}, &cell))
        return result;
    result.Text.clear();
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0 && cell.chars[i] != UINT32_MAX; ++i)
        AppendUtf8(result.Text, cell.chars[i]);
    if (result.Text.empty() && cell.chars[0] == 0)
        result.Text = " ";
    result.Foreground = ColourIndex(cell.fg, VTERM_COLOR_IS_DEFAULT_FG(&cell.fg));
    result.Background = ColourIndex(cell.bg, VTERM_COLOR_IS_DEFAULT_BG(&cell.bg));
    if (cell.attrs.reverse)
        std::swap(result.Foreground, result.Background);  // what the eye sees
    result.Bold = cell.attrs.bold;
    result.Blink = cell.attrs.blink;
    result.Reverse = cell.attrs.reverse;
    return result;
}

int CursorColumn(TerminalSession* session)
{
    VTermPos position{};
    vterm_state_get_cursorpos(vterm_obtain_state(session->Terminal), &position);
    return position.col + 1;
}

int CursorRow(TerminalSession* session)
{
    VTermPos position{};
    vterm_state_get_cursorpos(vterm_obtain_state(session->Terminal), &position);
    return position.row + 1;
}

const std::string& RawOutput(TerminalSession* session)
{
    return session->Raw;
}

RecordedScreen ScreenAfter(std::string_view bytes, int rows, int columns)
{
    TerminalSession screen;
    StartTerminal(&screen, rows, columns);
    Feed(&screen, bytes.data(), bytes.size());
    RecordedScreen shown{ScreenText(&screen), {}};
    for (int column = 1; column < CursorColumn(&screen); ++column)
        shown.CursorLine += CellAt(&screen, column, CursorRow(&screen)).Text;
    vterm_free(screen.Terminal);
    return shown;
}

int ChildProcessId(TerminalSession* session)
{
    return session->Child;
}

std::string SessionDirectory(TerminalSession* session)
{
    return session->Directory;
}

int BellCount(TerminalSession* session)
{
    return session->Bells;
}

CursorLook CursorLookNow(TerminalSession* session)
{
    return {session->CursorShape == VTERM_PROP_CURSORSHAPE_UNDERLINE, session->CursorColor};
}

bool TerminalModesRestored(TerminalSession* session, std::string& difference)
{
    if (!session->Drained) {
        difference = "the program is still running";
        return false;
    }
    difference = CompareModes(session->ModesBefore, session->ModesAfter) + CompareTerminalState(session);
    return difference.empty();
}

bool TerminalSettingsRestored(TerminalSession* session, std::string& difference)
{
    if (!session->Drained) {
        difference = "the program is still running";
        return false;
    }
    difference = CompareModes(session->ModesBefore, session->ModesAfter);
    return difference.empty();
}

std::string SoundCapturePath(TerminalSession* session)
{
    return session->Home + "/sound.raw";
}

bool WaitForSoundCapture(TerminalSession* session, int timeoutMs)
{
    const auto deadline = DeadlineIn(timeoutMs);
    // The child leads its own process group, and what it starts stays in it.
    while (!session->Exited || GroupHasLiveProcess(session->Child)) {
        if (RemainingMs(deadline) == 0)
            return false;
        if (session->Exited)
            poll(nullptr, 0, 10);
        else
            Pump(session, 10);  // takes in the program's output meanwhile
    }
    return true;
}

void SendSignal(TerminalSession* session, int signalNumber)
{
    if (!session->Exited)
        kill(session->Child, signalNumber);
}

void StopOutput(TerminalSession* session, bool stopped)
{
    tcflow(session->Slave, stopped ? TCOOFF : TCOON);
}

bool WaitUntilBlockedWriting(TerminalSession* session, int timeoutMs)
{
    const auto deadline = DeadlineIn(timeoutMs);
    const std::string syscall = "/proc/" + std::to_string(session->Child) + "/syscall";
    while (!session->Exited && RemainingMs(deadline) > 0) {
        std::ifstream in(syscall);
        long number = -1;
        if (in >> number && number == SYS_write && ChildSleeping(session->Child))
            return true;
        Pump(session, 10);
    }
    return false;
}

void ResizeTerminal(TerminalSession* session, int rows, int columns)
{
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    vterm_set_size(session->Terminal, rows, columns);
    // The kernel tells the child's process group with SIGWINCH.
    ioctl(session->Master, TIOCSWINSZ, &size);
}

// SPDX-License-Identifier: MIT
// A game played in a terminal for the browser tests to compare with the page: the program in the
// end-to-end harness's pseudo-terminal on a standing clock, keys typed one by one as an xterm
// sends them (libvterm's own keyboard), each when the program waits for a key; then the screen
// as the web device holds it, printed as JSON.
//   terminal_screen GAME "YYYY-MM-DD HH:MM:SS" KEY...
// A KEY is a browser's key name: a character, Enter, Escape, Backspace, Tab, F1-F12, an arrow.
#include <sys/syscall.h>
#include <vterm.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/terminal/glyphs.h"
#include "terminal_session.h"

namespace {

constexpr int Rows = 25;
constexpr int Columns = 80;
constexpr int WaitLimitMs = 20000;

struct NamedKey {
    const char* Name;
    VTermKey Key;
};

const NamedKey NamedKeys[] = {
    {"Enter", VTERM_KEY_ENTER},        {"Escape", VTERM_KEY_ESCAPE},     {"Backspace", VTERM_KEY_BACKSPACE},
    {"Tab", VTERM_KEY_TAB},            {"ArrowUp", VTERM_KEY_UP},        {"ArrowDown", VTERM_KEY_DOWN},
    {"ArrowLeft", VTERM_KEY_LEFT},     {"ArrowRight", VTERM_KEY_RIGHT},  {"Home", VTERM_KEY_HOME},
    {"End", VTERM_KEY_END},            {"PageUp", VTERM_KEY_PAGEUP},     {"PageDown", VTERM_KEY_PAGEDOWN},
    {"Insert", VTERM_KEY_INS},         {"Delete", VTERM_KEY_DEL},
};

// The bytes an xterm sends for the key, in the modes the program has set so far (a second
// libvterm fed the program's output, used for its keyboard only).
std::optional<std::string> KeyBytes(TerminalSession* session, const std::string& name)
{
    VTerm* keyboard = vterm_new(Rows, Columns);
    vterm_set_utf8(keyboard, 1);
    vterm_obtain_state(keyboard);
    const std::string& written = RawOutput(session);
    vterm_input_write(keyboard, written.data(), written.size());
    char bytes[64];
    while (vterm_output_read(keyboard, bytes, sizeof bytes) > 0) {
        // answers to the program's queries: the terminal in the harness gave its own
    }
    std::optional<VTermKey> key;
    for (const NamedKey& named : NamedKeys)
        if (name == named.Name)
            key = named.Key;
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F' && name[1] >= '1' && name[1] <= '9')
        key = static_cast<VTermKey>(VTERM_KEY_FUNCTION(std::stoi(name.substr(1))));
    if (key)
        vterm_keyboard_key(keyboard, *key, VTERM_MOD_NONE);
    else if (name.size() == 1)
        vterm_keyboard_unichar(keyboard, static_cast<unsigned char>(name[0]), VTERM_MOD_NONE);
    const size_t length = vterm_output_read(keyboard, bytes, sizeof bytes);
    vterm_free(keyboard);
    if (length == 0)
        return std::nullopt;
    return std::string(bytes, length);
}

// Blocked in the key wait itself: a ppoll on the terminal with no time limit. (A tone's wait is
// a ppoll on nothing; the rest of a key begun, one with a limit.)
bool WaitsForKey(int processId)
{
    std::ifstream file("/proc/" + std::to_string(processId) + "/syscall");
    long number = -1;
    std::string descriptors;
    std::string count;
    std::string limit;
    file >> number >> descriptors >> count >> limit;
    return number == SYS_ppoll && count == "0x1" && limit == "0x0";
}

// Until the program waits for the next key with every key read and all it wrote taken in, or
// has ended; false when neither comes.
bool Settle(TerminalSession* session, std::optional<int>& exitCode)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(WaitLimitMs);
    while (std::chrono::steady_clock::now() < deadline) {
        if (WaitUntilIdle(session, 200) && WaitsForKey(ChildProcessId(session)) && WaitUntilIdle(session, 200))
            return true;
        int code = 0;
        if (WaitForExit(session, code, 0)) {
            exitCode = code;
            return true;
        }
    }
    return false;
}

// The code page 437 code a cell shows; code 0 shows as a blank, as 32 does.
int CodeOf(const std::string& text)
{
    static const std::map<std::string, int> codes = [] {
        std::map<std::string, int> byText;
        for (int code = 1; code < 256; ++code)
            byText.emplace(GlyphUtf8(static_cast<unsigned char>(code)), code);
        return byText;
    }();
    const auto found = codes.find(text);
    return found == codes.end() ? -1 : found->second;
}

// A terminal colour as the PC numbers it: the PC's blue is the terminal's red bit and the
// other way round; -1 (the terminal's default) stays.
int PcColorOf(int terminalColor)
{
    if (terminalColor < 0)
        return -1;
    return (terminalColor & ~5) | (terminalColor & 1) << 2 | (terminalColor & 4) >> 2;
}

// As the web device hands its screen to the page: code, foreground + 1, background + 1, blink.
std::string ScreenJson(TerminalSession* session, const std::optional<int>& exitCode)
{
    std::ostringstream json;
    json << "{\"cells\":[";
    for (int row = 1; row <= Rows; ++row)
        for (int column = 1; column <= Columns; ++column) {
            const ScreenCell cell = CellAt(session, column, row);
            json << (row + column > 2 ? "," : "") << CodeOf(cell.Text) << ',' << PcColorOf(cell.Foreground) + 1 << ','
                 << PcColorOf(cell.Background) + 1 << ',' << (cell.Blink ? 1 : 0);
        }
    json << "],\"cursor\":{\"column\":" << CursorColumn(session) << ",\"row\":" << CursorRow(session) << "}"
         << ",\"exitCode\":" << (exitCode ? std::to_string(*exitCode) : "null") << "}\n";
    return json.str();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: terminal_screen GAME \"YYYY-MM-DD HH:MM:SS\" KEY...\n");
        return 2;
    }
    SessionOptions options;
    options.FakeTime = argv[2];
    // Waits are on the monotonic clock, which must keep running for them to end.
    options.Environment = {"TZ=UTC", "FAKETIME_DONT_FAKE_MONOTONIC=1"};
    TerminalSession* session = StartSession(ProgramPath(argv[1]), options);
    SessionScope scope(session);
    std::optional<int> exitCode;
    if (!Settle(session, exitCode)) {
        std::fprintf(stderr, "the program never waited for a key:\n%s\n", ScreenText(session).c_str());
        return 1;
    }
    for (int i = 3; i < argc && !exitCode; ++i) {
        const std::optional<std::string> bytes = KeyBytes(session, argv[i]);
        if (!bytes) {
            std::fprintf(stderr, "no key is named %s\n", argv[i]);
            return 2;
        }
        SendKeys(session, *bytes);
        if (!Settle(session, exitCode)) {
            std::fprintf(stderr, "after %s the program never waited for a key:\n%s\n", argv[i],
                         ScreenText(session).c_str());
            return 1;
        }
    }
    std::fputs(ScreenJson(session, exitCode).c_str(), stdout);
    return 0;
}

// SPDX-License-Identifier: MIT
#include "platform/device/keyboard.h"

#include <cerrno>
#include <deque>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/device/monotonic.h"
#include "platform/device/terminfo.h"
#include "platform/terminal/key_decoder.h"

namespace {

// Long enough for a sequence to arrive whole, short enough for a lone Esc.
constexpr long long SequenceWaitNanoseconds = 25'000'000;

struct Keyboard {
    std::deque<int> Decoded;  // PC codes not yet read: a key can make two
    std::string Unread;       // bytes that do not make a whole key yet
    long long LastByteAt = 0;  // on the monotonic clock
    std::vector<TerminalKeyString> TerminalKeys;
    bool TerminalKeysRead = false;
};

Keyboard Keys;

struct KeyCapability {
    const char* Name;
    NamedKey Key;
};

const KeyCapability KeyCapabilities[] = {
    {"kf1", NamedKey::F1},        {"kf2", NamedKey::F2},       {"kf3", NamedKey::F3},
    {"kf4", NamedKey::F4},        {"kf5", NamedKey::F5},       {"kf6", NamedKey::F6},
    {"kf7", NamedKey::F7},        {"kf8", NamedKey::F8},       {"kf9", NamedKey::F9},
    {"kf10", NamedKey::F10},      {"kf11", NamedKey::F11},     {"kf12", NamedKey::F12},
    {"kcuu1", NamedKey::Up},      {"kcud1", NamedKey::Down},   {"kcub1", NamedKey::Left},
    {"kcuf1", NamedKey::Right},   {"khome", NamedKey::Home},   {"kend", NamedKey::End},
    {"kpp", NamedKey::PageUp},    {"knp", NamedKey::PageDown}, {"kich1", NamedKey::Insert},
    {"kdch1", NamedKey::Delete},  {"kent", NamedKey::Enter},   {"kbs", NamedKey::Backspace},
    {"kcbt", NamedKey::BackTab},
};

// The terminal description's key strings, so that an odd terminal's keys still
// work. Not its keypad corners (ka1, kc1 ...): those are the keypad's digits in
// application mode, and a digit is what the player means.
std::vector<TerminalKeyString> TerminalKeyStrings()
{
    std::vector<TerminalKeyString> strings;
    for (const KeyCapability& capability : KeyCapabilities) {
        const std::string bytes = TerminfoKeyString(capability.Name);
        if (!bytes.empty())
            strings.push_back({bytes, KeyCodesForNamedKey(capability.Key)});
    }
    return strings;
}

}  // namespace

// Asks before each read: standard input, when it is the terminal played on, is
// shared with the shell and so cannot be switched to reads that never block.
bool TakeInTypedBytes(int descriptor)
{
    char buffer[256];
    for (;;) {
        pollfd waiting{descriptor, POLLIN, 0};
        if (const int ready = poll(&waiting, 1, 0); ready <= 0)
            return ready == 0 || errno == EINTR;
        const ssize_t got = read(descriptor, buffer, sizeof buffer);
        if (got > 0) {
            Keys.LastByteAt = MonotonicNanoseconds();
            Keys.Unread.append(buffer, static_cast<std::size_t>(got));
            continue;
        }
        return got < 0 && (errno == EAGAIN || errno == EINTR);
    }
}

std::optional<int> NextKeyCode()
{
    if (!Keys.TerminalKeysRead) {
        Keys.TerminalKeys = TerminalKeyStrings();
        Keys.TerminalKeysRead = true;
    }
    if (!Keys.Unread.empty()) {
        const bool stalled = MonotonicNanoseconds() >= Keys.LastByteAt + SequenceWaitNanoseconds;
        const DecodedKeys keys = DecodeKeys(Keys.Unread, Keys.TerminalKeys, stalled);
        Keys.Decoded.insert(Keys.Decoded.end(), keys.Codes.begin(), keys.Codes.end());
        Keys.Unread.erase(0, keys.Used);
    }
    if (Keys.Decoded.empty())
        return std::nullopt;
    const int code = Keys.Decoded.front();
    Keys.Decoded.pop_front();
    return code;
}

long long KeyBegunUntil()
{
    return Keys.Unread.empty() ? -1 : Keys.LastByteAt + SequenceWaitNanoseconds;
}

void ForgetKeys()
{
    Keys.Decoded.clear();
    Keys.Unread.clear();
}

bool InterruptTyped(char interrupt)
{
    if (Keys.Unread.find(interrupt) == std::string::npos)
        return false;
    ForgetKeys();
    return true;
}

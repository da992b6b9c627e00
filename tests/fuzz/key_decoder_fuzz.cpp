// SPDX-License-Identifier: MIT
// libFuzzer target for the key decoder. The first byte chooses how the rest arrives: in pieces
// of 1 to 16 bytes, with a pause (nothing more coming for a while) after some of them. Every
// key found must be well formed and within the bytes, which sit in a buffer of their own size
// so that a read past them is caught; every byte is taken at a pause; a pause changes only
// the keys still waiting for their rest; and pieces decode as the bytes do all at once.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keys.h"
#include "platform/terminal/key_decoder.h"

namespace {

void Require(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "key decoder: %s\n", what);
        std::abort();
    }
}

// Some of xterm's key strings, and an odd terminal's that overlap the usual forms.
const std::vector<TerminalKeyString>& TerminalKeys()
{
    static const std::vector<TerminalKeyString> keys = {
        {"\x1bOR", KeyCodes{2, {ExtendedKey, F3ScanCode}}},
        {"\x1bOA", KeyCodes{2, {ExtendedKey, 72}}},
        {"\x1b[3~", KeyCodes{2, {ExtendedKey, 83}}},
        {"\x1b[M", KeyCodes{2, {ExtendedKey, 62}}},
        {"\x1b[M~", KeyCodes{2, {ExtendedKey, 63}}},
        {"\x08\x08", KeyCodes{1, {BackspaceKey, 0}}},
    };
    return keys;
}

// A character code, or ExtendedKey and a scan code; nothing for bytes that make no key.
bool WellFormed(const KeyCodes& codes)
{
    switch (codes.Count) {
    case 0:
        return true;
    case 1:
        return codes.Codes[0] > 0 && codes.Codes[0] < 256;
    case 2:
        return codes.Codes[0] == ExtendedKey && codes.Codes[1] > 0 && codes.Codes[1] < 256;
    default:
        return false;
    }
}

struct Decoded {
    std::vector<int> Codes;
    std::size_t Used = 0;
};

// One key after another, each checked, as DecodeKeys takes them.
Decoded DecodeChecked(std::string_view bytes, bool stalled)
{
    const std::vector<char> exact(bytes.begin(), bytes.end());
    const std::string_view input(exact.data(), exact.size());
    Decoded decoded;
    for (;;) {
        const std::size_t left = input.size() - decoded.Used;
        const FrontKey key = DecodeKey(input.substr(decoded.Used), TerminalKeys(), stalled);
        if (key.Progress != KeyProgress::WholeKey) {
            Require(key.Length == 0 && key.Codes.Count == 0, "a key not whole takes nothing and gives nothing");
            Require(key.Progress == KeyProgress::NoKeyYet ? left == 0 : left > 0 && !stalled,
                    "no key only for no bytes, part of one only while more may come");
            break;
        }
        Require(key.Length >= 1 && key.Length <= left, "a whole key takes at least a byte and no more than there is");
        Require(WellFormed(key.Codes), "a whole key gives a character code or an extended key");
        decoded.Codes.insert(decoded.Codes.end(), key.Codes.Codes, key.Codes.Codes + key.Codes.Count);
        decoded.Used += key.Length;
    }
    const DecodedKeys all = DecodeKeys(input, TerminalKeys(), stalled);
    Require(all.Codes == decoded.Codes && all.Used == decoded.Used, "DecodeKeys gives the keys one at a time give");
    Require(!stalled || decoded.Used == input.size(), "every byte is taken once nothing more comes");
    return decoded;
}

// The keyboard's bytes not yet taken, and the codes of the keys taken so far.
struct Keyboard {
    std::string Unread;
    std::vector<int> Codes;
};

void Take(Keyboard& keyboard, bool stalled)
{
    const Decoded decoded = DecodeChecked(keyboard.Unread, stalled);
    keyboard.Codes.insert(keyboard.Codes.end(), decoded.Codes.begin(), decoded.Codes.end());
    keyboard.Unread.erase(0, decoded.Used);
}

std::vector<int> Joined(std::vector<int> first, const std::vector<int>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    std::uint32_t pattern = data[0];
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    const Decoded whole = DecodeChecked(bytes, true);
    const Decoded waiting = DecodeChecked(bytes, false);
    const Decoded rest = DecodeChecked(bytes.substr(waiting.Used), true);
    Require(Joined(waiting.Codes, rest.Codes) == whole.Codes, "a pause changes only the keys waiting for their rest");

    Keyboard smooth;
    Keyboard paused;
    for (std::size_t at = 0; at < bytes.size();) {
        pattern = pattern * 1103515245u + 12345u;
        const std::size_t piece = std::min<std::size_t>(1 + (pattern >> 16) % 16, bytes.size() - at);
        smooth.Unread.append(bytes.substr(at, piece));
        paused.Unread.append(bytes.substr(at, piece));
        Take(smooth, false);
        Take(paused, (pattern >> 8) % 4 == 0);
        at += piece;
    }
    Take(smooth, true);
    Take(paused, true);
    Require(smooth.Codes == whole.Codes, "bytes arriving in pieces decode as they do all at once");
    return 0;
}

// SPDX-License-Identifier: MIT
#include <emscripten.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "key_names.h"
#include "platform/device.h"
#include "platform/terminal/glyphs.h"
#include "platform/terminal/utf8.h"
#include "screen_cells.h"

// The device routines in a browser page. Everything the page does lives in its scripts beside
// this file, reached here as Module.page (made in page.js); the waits suspend the program with
// Asyncify and give the page its turn.

namespace {

constexpr int ClosedPage = -2;  // what a key wait gives once the page is being closed
constexpr int HangUpSignal = 1;

// Emscripten's C library starts a program with a umask that masks every bit: the first file a
// game created would have none, and the page could not read it to keep it. A program started
// from a shell has 022.
[[maybe_unused]] const mode_t StartingUmask = umask(022);

// Byte strings from the page, each its length (4 bytes, little-endian) then its bytes, in a
// block the page allocated and this frees.
std::vector<std::string> TakeFields(unsigned char* block)
{
    std::vector<std::string> fields;
    const auto numberAt = [block](std::size_t at) {
        std::uint32_t number = 0;
        std::memcpy(&number, block + at, sizeof number);  // WebAssembly is little-endian
        return number;
    };
    const std::uint32_t count = numberAt(0);
    std::size_t at = 4;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t length = numberAt(at);
        fields.emplace_back(reinterpret_cast<const char*>(block + at + 4), length);
        at += 4 + length;
    }
    std::free(block);
    return fields;
}

}  // namespace

EM_JS(void, web_present, (const unsigned char* cells, int columns, int cursorColumn, int cursorRow), {
    Module.page.present(HEAPU8.subarray(cells, cells + 25 * 80 * 4), columns, cursorColumn, cursorRow);
});
EM_JS(void, web_bell, (), { Module.page.bell(); });
EM_JS(void, web_write_output, (const char* bytes, int length), {
    Module.page.writeOutput(HEAPU8.slice(bytes, bytes + length));
});
EM_ASYNC_JS(int, web_next_key, (), { return await Module.page.nextKey(); });
EM_JS(void, web_discard_keys, (), { Module.page.discardKeys(); });
EM_JS(int, web_take_break, (), { return Module.page.takeBreak() ? 1 : 0; });
EM_JS(void, web_clock, (int* reading), {
    const now = new Date();
    const fields = [now.getFullYear(), now.getMonth() + 1, now.getDate(), now.getDay(), now.getHours(),
                    now.getMinutes(), now.getSeconds(), Math.floor(now.getMilliseconds() / 10)];
    HEAP32.set(fields, reading >> 2);
});
EM_ASYNC_JS(void, web_sleep, (int milliseconds), { await Module.page.sleep(milliseconds); });
EM_JS(void, web_tone_on, (int frequency), { Module.page.toneOn(frequency); });
EM_JS(void, web_tone_off, (), { Module.page.toneOff(); });
// A shared file held: a block of fields (device.cpp's TakeFields), or none while another run holds it.
EM_ASYNC_JS(unsigned char*, web_try_hold_file, (const char* name), {
    return await Module.page.tryHoldFile(UTF8ToString(name));
});
// pendingLength -1: the run keeps no pending save. runsSaved: run names (no blanks in them), each
// followed by a blank.
EM_ASYNC_JS(void, web_release_file,
            (const char* name, const char* pending, int pendingLength, const char* runsSaved), {
    const pendingSave = pendingLength < 0 ? null : HEAPU8.slice(pending, pending + pendingLength);
    const saved = UTF8ToString(runsSaved).split(' ').filter((run) => run);
    await Module.page.releaseFile(UTF8ToString(name), pendingSave, saved);
});
EM_JS(void, web_end, (int exitCode, const char* report), { Module.page.end(exitCode, UTF8ToString(report)); });
// The run's end: its suspended stack is left for the garbage collector; "play again" starts afresh.
EM_ASYNC_JS(void, web_stop, (), { await new Promise(() => {}); });

void DevicePresent(const ScreenModel& screen)
{
    const ScreenCells cells = CellsOf(screen);
    web_present(cells.data(), screen.Columns, screen.CursorColumn, screen.CursorRow);
}

void DeviceBell()
{
    web_bell();
}

int DeviceWriteStandardOutput(std::string_view bytes)
{
    web_write_output(bytes.data(), static_cast<int>(bytes.size()));
    return 0;
}

bool DeviceStandardOutputIsTerminal()
{
    return true;
}

int DeviceTerminalRows()
{
    return ScreenRows;  // the canvas always has the whole screen
}

int DeviceReadKeyCode()
{
    const int code = web_next_key();
    if (code == ClosedPage)
        DeviceExit(128 + HangUpSignal, {});
    return code;
}

void DeviceDiscardKeys()
{
    web_discard_keys();
}

bool DeviceActOnSignals()
{
    return web_take_break() != 0;
}

ClockReading DeviceClock()
{
    int fields[8] = {};
    web_clock(fields);
    return ClockReading{fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], fields[6], fields[7]};
}

void DeviceSleepMilliseconds(int milliseconds)
{
    web_sleep(milliseconds);
}

void DeviceToneOn(int frequency)
{
    web_tone_on(frequency);
}

void DeviceToneOff()
{
    web_tone_off();
}

std::optional<HeldFile> DeviceTryHoldFile(const std::string& name)
{
    unsigned char* block = web_try_hold_file(name.c_str());
    if (block == nullptr)
        return std::nullopt;
    const std::vector<std::string> fields = TakeFields(block);
    HeldFile held;
    if (!fields[0].empty())
        held.OwnSaveTaken = fields[0];
    for (std::size_t i = 1; i + 1 < fields.size(); i += 2)
        held.PendingSavesLeft.push_back(PendingSaveLeft{fields[i], fields[i + 1]});
    return held;
}

void DeviceReleaseFile(const std::string& name, const FileRelease& release)
{
    std::string runsSaved;
    for (const std::string& run : release.RunsSaved)
        runsSaved += run + " ";
    const std::string& pending = release.PendingSave.value_or(std::string());
    web_release_file(name.c_str(), pending.data(),
                     release.PendingSave ? static_cast<int>(pending.size()) : -1, runsSaved.c_str());
}

// A page can be ended at any moment without a word, and has no time then for a save: the run's
// pending save, kept as it plays, is its hang-up save, and the next page to hold the file saves it.
void DeviceWhenEndedBySignal(std::function<std::string()>) {}

void DeviceExit(int exitCode, std::string_view report)
{
    web_end(exitCode, std::string(report).c_str());
    web_stop();
    __builtin_unreachable();
}

// Called by the page.

extern "C" {

// The Unicode character the page draws for a code page 437 code.
EMSCRIPTEN_KEEPALIVE int web_glyph(int code)
{
    return static_cast<int>(DecodeUtf8(GlyphUtf8(static_cast<unsigned char>(code))));
}

// A keydown: -1 for Ctrl-Break, 0 for a key the browser keeps, otherwise the count of codes in
// the low byte and the codes in the next two.
EMSCRIPTEN_KEEPALIVE int web_key_down(const char* key, int shift, int alt, int ctrl)
{
    const int modifiers = (shift ? ShiftHeld : 0) | (alt ? AltHeld : 0) | (ctrl ? CtrlHeld : 0);
    const KeyDown down = KeyCodesForKeyDown(key, modifiers);
    if (down.IsBreak)
        return -1;
    return down.Codes.Count | down.Codes.Codes[0] << 8 | down.Codes.Codes[1] << 16;
}

}  // extern "C"

// SPDX-License-Identifier: MIT
#include <emscripten.h>

#include <functional>
#include <string>
#include <utility>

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

std::function<std::string()> EndingWork;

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

// Until the page keeps files apart from the folder: they are the folder's own.
std::optional<HeldFile> DeviceTryHoldFile(const std::string&)
{
    return HeldFile{};
}

void DeviceReleaseFile(const std::string&, const FileRelease&) {}

void DeviceWhenEndedBySignal(std::function<std::string()> work)
{
    EndingWork = std::move(work);
}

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

// The page is being closed during a run: the run's ending work, as a hang-up does it. The run
// itself is suspended in a wait, which then ends it.
EMSCRIPTEN_KEEPALIVE void web_page_closing()
{
    const std::function<std::string()> work = std::exchange(EndingWork, nullptr);
    if (!work)
        return;
    const std::string report = work();
    if (!report.empty())
        emscripten_log(EM_LOG_CONSOLE, "%s", report.c_str());
}

}  // extern "C"

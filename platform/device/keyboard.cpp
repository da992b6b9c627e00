#include <csignal>
#include <deque>
#include <string>

#include <curses.h>

#include "platform/device.h"
#include "platform/device/drawing.h"
#include "platform/device/signals.h"
#include "platform/device/terminal.h"
#include "platform/keys.h"

namespace {

// PC codes decoded from the terminal and not yet read: a key can make two.
std::deque<int> Decoded;

struct CursesKey {
    int Code;
    NamedKey Key;
};

const CursesKey CursesKeys[] = {
    {KEY_ENTER, NamedKey::Enter},  {KEY_BACKSPACE, NamedKey::Backspace},
    {KEY_F(1), NamedKey::F1},      {KEY_F(2), NamedKey::F2},
    {KEY_F(3), NamedKey::F3},      {KEY_F(4), NamedKey::F4},
    {KEY_F(5), NamedKey::F5},      {KEY_F(6), NamedKey::F6},
    {KEY_F(7), NamedKey::F7},      {KEY_F(8), NamedKey::F8},
    {KEY_F(9), NamedKey::F9},      {KEY_F(10), NamedKey::F10},
    {KEY_F(11), NamedKey::F11},    {KEY_F(12), NamedKey::F12},
    {KEY_UP, NamedKey::Up},        {KEY_DOWN, NamedKey::Down},
    {KEY_LEFT, NamedKey::Left},    {KEY_RIGHT, NamedKey::Right},
    {KEY_HOME, NamedKey::Home},    {KEY_END, NamedKey::End},
    {KEY_PPAGE, NamedKey::PageUp}, {KEY_NPAGE, NamedKey::PageDown},
    {KEY_IC, NamedKey::Insert},    {KEY_DC, NamedKey::Delete},
    // The same keys by their keypad and VT220 names.
    {KEY_A1, NamedKey::Home},      {KEY_C1, NamedKey::End},
    {KEY_A3, NamedKey::PageUp},    {KEY_C3, NamedKey::PageDown},
    {KEY_FIND, NamedKey::Home},    {KEY_SELECT, NamedKey::End},
};

// Sequences that terminals commonly send for these keys, known to curses as
// well as the ones its description of the terminal names, so that a terminal
// whose TERM does not quite fit still has working keys.
struct KnownSequence {
    const char* Sequence;
    int Code;
};

const KnownSequence AlternativeSequences[] = {
    {"\x1b[A", KEY_UP},     {"\x1b[B", KEY_DOWN},   {"\x1b[C", KEY_RIGHT},  {"\x1b[D", KEY_LEFT},
    {"\x1bOA", KEY_UP},     {"\x1bOB", KEY_DOWN},   {"\x1bOC", KEY_RIGHT},  {"\x1bOD", KEY_LEFT},
    {"\x1b[H", KEY_HOME},   {"\x1b[F", KEY_END},    {"\x1bOH", KEY_HOME},   {"\x1bOF", KEY_END},
    {"\x1b[1~", KEY_HOME},  {"\x1b[4~", KEY_END},   {"\x1b[7~", KEY_HOME},  {"\x1b[8~", KEY_END},
    {"\x1b[2~", KEY_IC},    {"\x1b[3~", KEY_DC},    {"\x1b[5~", KEY_PPAGE}, {"\x1b[6~", KEY_NPAGE},
    {"\x1bOP", KEY_F(1)},   {"\x1bOQ", KEY_F(2)},   {"\x1bOR", KEY_F(3)},   {"\x1bOS", KEY_F(4)},
    {"\x1b[11~", KEY_F(1)}, {"\x1b[12~", KEY_F(2)}, {"\x1b[13~", KEY_F(3)}, {"\x1b[14~", KEY_F(4)},
    {"\x1b[[A", KEY_F(1)},  {"\x1b[[B", KEY_F(2)},  {"\x1b[[C", KEY_F(3)},  {"\x1b[[D", KEY_F(4)},
    {"\x1b[[E", KEY_F(5)},  {"\x1b[15~", KEY_F(5)}, {"\x1b[17~", KEY_F(6)}, {"\x1b[18~", KEY_F(7)},
    {"\x1b[19~", KEY_F(8)}, {"\x1b[20~", KEY_F(9)}, {"\x1b[21~", KEY_F(10)}, {"\x1b[23~", KEY_F(11)},
    {"\x1b[24~", KEY_F(12)},
};

constexpr int Escape = 27;

bool AlternativesKnown = false;
Utf8Reader Typed;

void MakeAlternativesKnown()
{
    AlternativesKnown = true;
    for (const KnownSequence& known : AlternativeSequences)
        if (key_defined(known.Sequence) == 0)
            define_key(known.Sequence, known.Code);
}

void Queue(KeyCodes codes)
{
    for (int i = 0; i < codes.Count; ++i)
        Decoded.push_back(codes.Codes[i]);
}

void QueueNamedKey(int code)
{
    for (const CursesKey& key : CursesKeys)
        if (key.Code == code)
            Queue(KeyCodesForNamedKey(key.Key));
}

// Curses gives an Esc alone when a sequence matched no key it knows; the rest
// of that sequence is already waiting and is dropped with it, so that its
// characters are not taken for typed keys.
void QueueEscape()
{
    std::u32string rest;
    int next = 0;
    while (!EscapeSequenceComplete(rest) && (next = wgetch(stdscr)) != ERR)
        rest.push_back(static_cast<char32_t>(next));
    if (rest.empty())
        Queue(KeyCodesForCharacter(Escape));
}

// Bytes are put together into characters here rather than by curses, which
// drops a character split across two reads and the good byte after a bad one.
void QueueByte(int byte)
{
    char32_t character = 0;
    if (TakeUtf8Byte(Typed, static_cast<unsigned char>(byte), character) != Utf8Step::Character)
        return;
    if (character == Escape)
        QueueEscape();
    else
        Queue(KeyCodesForCharacter(character));
}

// One key or byte from curses, if one is there; false when none is.
bool ReadTerminalKey()
{
    const int key = wgetch(stdscr);
    if (key == ERR)
        return false;
    if (key >= KEY_MIN)
        QueueNamedKey(key);
    else
        QueueByte(key);
    return true;
}

}  // namespace

int DeviceReadKeyCode()
{
    StartTerminal();
    if (!AlternativesKnown)
        MakeAlternativesKnown();
    for (;;) {
        ActOnSignals();
        if (TakeBreakSignal())
            return -1;
        if (EnlargeRequestShown()) {
            DeviceDiscardKeys();  // paused: what is typed is not seen, so it does nothing
        } else if (!Decoded.empty()) {
            const int code = Decoded.front();
            Decoded.pop_front();
            return code;
        }
        if (!ReadTerminalKey() && !WaitForInputOrSignal(TerminalDescriptor()))
            DeviceExit(128 + SIGHUP, {});  // the terminal has gone away
    }
}

void DeviceDiscardKeys()
{
    Decoded.clear();
    Typed = Utf8Reader{};
    if (TerminalActive())
        flushinp();
}

bool DeviceTakeBreak()
{
    WatchSignals();
    ActOnSignals();
    return TakeBreakSignal();
}

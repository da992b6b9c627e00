// SPDX-License-Identifier: MIT
#include "platform/device/terminfo.h"

#include <cstdlib>

#include <curses.h>
#include <term.h>


namespace {

// Shared by CollectPadded and PaddedText; PaddedText clears it before each use, so a result holds
// one capability's text only.
std::string Padded;  // what tputs hands over, character by character

int CollectPadded(int character)
{
    Padded.push_back(static_cast<char>(character));
    return character;
}

// tigetstr answers null for a capability the terminal lacks and (char*)-1 for a name that is not a
// string capability; both count as absent.
bool HasCapability(const char* text)
{
    return text != nullptr && text != reinterpret_cast<char*>(-1);
}

// Padding applied; empty for a text that could not be made.
std::string PaddedText(const char* text)
{
    Padded.clear();
    // A null text, as tiparm can give, leaves the result empty.
    if (text != nullptr)
        tputs(text, 1, CollectPadded);
    return Padded;
}

}  // namespace

std::string UnknownTerminalReport()
{
    const char* type = std::getenv("TERM");
    if (type == nullptr || *type == '\0')
        return "TERM names no terminal type: run with TERM=xterm-256color";
    std::string shown = type;
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 32 || c == 127)
            c = '?';  // the report goes to the terminal: TERM's bytes must not drive it
    return "the terminal type \"" + shown + "\" is not known here: install ncurses-term, or run with TERM=xterm-256color";
}

bool TerminalCanMoveCursor()
{
    return HasCapability(tigetstr("cup"));
}

// Sets up the terminal's description on the given descriptor just to ask about cursor addressing,
// then frees it; false when no description could be set up.
bool TerminalCanShowScreen(int descriptor)
{
    int status = 0;
    if (setupterm(nullptr, descriptor, &status) != OK)
        return false;
    const bool addressable = TerminalCanMoveCursor();
    del_curterm(cur_term);
    return addressable;
}

// An empty smcup counts the same as a missing one.
bool UsesAlternateScreen()
{
    const char* enter = tigetstr("smcup");
    return HasCapability(enter) && *enter != '\0';
}

// Unpadded, so it can be matched against the bytes a key sends.
std::string TerminfoKeyString(const char* capability)
{
    const char* text = tigetstr(capability);
    return HasCapability(text) ? text : "";
}

// tputs pads for one affected line.
std::string TerminfoText(const char* capability)
{
    const char* text = tigetstr(capability);
    return HasCapability(text) ? PaddedText(text) : "";
}

// tiparm fills in the parameter before the padding is applied.
std::string TerminfoTextWith(const char* capability, int number)
{
    const char* text = tigetstr(capability);
    return HasCapability(text) ? PaddedText(tiparm(text, number)) : "";
}

std::string TerminfoTextWith(const char* capability, const std::string& parameter)
{
    const char* text = tigetstr(capability);
    return HasCapability(text) ? PaddedText(tiparm(text, parameter.c_str())) : "";
}

bool TerminfoHas(const char* capability)
{
    return HasCapability(tigetstr(capability));
}

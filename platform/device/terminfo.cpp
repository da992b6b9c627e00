#include "platform/device/terminfo.h"

#include <curses.h>
#include <term.h>

namespace {

std::string Padded;  // what tputs hands over, character by character

int CollectPadded(int character)
{
    Padded.push_back(static_cast<char>(character));
    return character;
}

bool HasCapability(const char* text)
{
    return text != nullptr && text != reinterpret_cast<char*>(-1);
}

}  // namespace

const char* UnusableTerminal(int descriptor)
{
    int status = 0;
    if (setupterm(nullptr, descriptor, &status) != OK)
        return "terminal type unknown: check TERM";
    const bool addressable = HasCapability(tigetstr("cup"));
    del_curterm(cur_term);
    return addressable ? nullptr : "the terminal cannot move its cursor";
}

bool UsesAlternateScreen()
{
    const char* enter = tigetstr("smcup");
    return HasCapability(enter) && *enter != '\0';
}

std::string TerminfoKeyString(const char* capability)
{
    const char* text = tigetstr(capability);
    return HasCapability(text) ? text : "";
}

std::string TerminfoText(const char* capability)
{
    Padded.clear();
    const char* text = tigetstr(capability);
    if (HasCapability(text))
        tputs(text, 1, CollectPadded);
    return Padded;
}

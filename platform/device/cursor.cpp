// SPDX-License-Identifier: MIT
#include "platform/device/cursor.h"

#include <cstdlib>
#include <string>

#include "platform/device/output.h"
#include "platform/device/terminfo.h"
#include "platform/terminal/cursor_look.h"

namespace {

// State shared by TakeOverCursor, ShowGameCursor and PutBackCursor; Descriptor is where every
// cursor sequence is written.
struct CursorState {
    int Descriptor = -1;
    std::string SetShape;      // empty: the terminal offers no shapes it can put back
    std::string PutBackShape;
    CursorColorWay Coloring;
    int Wearing = -1;    // the PC colour it wears now; -1: the terminal's own
    bool Shown = false;  // the PC's cursor is shown, since the last drawing
};

CursorState Cursor;

void Send(const std::string& sequence)
{
    // An empty sequence is a capability the terminal lacks, so nothing is written for it.
    if (!sequence.empty())
        WriteAllBytes(Cursor.Descriptor, sequence);
}

std::string ColorSequence(int pcColor)
{
    if (Cursor.Coloring.Way == CursorColoring::Described)
        return TerminfoTextWith("Cs", ColorSpec(pcColor));
    return XtermCursorColor(ColorSpec(pcColor));
}

std::string PutBackColorSequence()
{
    if (Cursor.Coloring.Way == CursorColoring::Described)
        return TerminfoText("Cr");
    return XtermCursorColor(Cursor.Coloring.PutBack);
}

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value == nullptr ? "" : value;
}

}  // namespace

void TakeOverCursor(int descriptor, bool colors)
{
    Cursor.Descriptor = descriptor;
    Cursor.SetShape = TerminfoTextWith("Ss", UnderlineCursorShape);
    Cursor.PutBackShape = TerminfoText("Se");
    // Without a way to put the shape back, the shape is never set either, so PutBackCursor never
    // leaves the terminal in the PC's shape.
    if (Cursor.SetShape.empty() || Cursor.PutBackShape.empty())
        Cursor.SetShape.clear();
    const bool described = TerminfoHas("Cs") && TerminfoHas("Cr");
    // With colours off, the default-constructed way is kept.
    Cursor.Coloring = colors ? ChooseCursorColoring(described, Environment("TERM"), Environment("COLORFGBG"))
                             : CursorColorWay{};
}

void ShowGameCursor(int pcForeground)
{
    // The shape is sent once per showing; PutBackCursor clears Shown, so the next drawing sends it
    // again.
    if (!Cursor.Shown)
        Send(Cursor.SetShape);
    Cursor.Shown = true;
    // A colour already worn is not resent: foreground 3 on two drawings in a row writes one
    // sequence.
    if (Cursor.Coloring.Way == CursorColoring::None || pcForeground == Cursor.Wearing)
        return;
    Send(pcForeground < 0 ? PutBackColorSequence() : ColorSequence(pcForeground));
    Cursor.Wearing = pcForeground;
}

void PutBackCursor()
{
    if (!Cursor.Shown)
        return;
    if (!Cursor.SetShape.empty())
        Send(Cursor.PutBackShape);
    // A colour is put back only if a PC colour was sent since the last putting back.
    if (Cursor.Wearing >= 0)
        Send(PutBackColorSequence());
    Cursor.Wearing = -1;
    Cursor.Shown = false;
}

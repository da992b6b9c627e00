// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/pc_colors.h"
#include "platform/terminal/cursor_look.h"

namespace {

TEST(ColorSpec, GivesThePcsColoursAsXtermTakesThem)
{
    // Each channel is two hex digits in the rgb:rr/gg/bb form. The levels shown are 00, 55, aa and
    // ff.
    EXPECT_EQ(ColorSpec(Yellow), "rgb:ff/ff/55");
    EXPECT_EQ(ColorSpec(Black), "rgb:00/00/00");
    EXPECT_EQ(ColorSpec(Brown), "rgb:aa/55/00");
    EXPECT_EQ(ColorSpec(LightBlue), "rgb:55/55/ff");
    EXPECT_EQ(ColorSpec(White), "rgb:ff/ff/ff");
}

TEST(ChooseCursorColoring, SetsOnlyWhatCanBePutBack)
{
    // Described says whether the terminal description gives cursor-colour strings, Type is the
    // terminal type name, and ColorFgBg is the COLORFGBG value. PutBack is the colour to restore
    // on exit, empty when nothing gets set.
    const struct {
        bool Described;
        const char* Type;
        const char* ColorFgBg;
        CursorColoring Way;
        const char* PutBack;
        const char* What;
    } cases[] = {
        {true, "xterm-256color", "", CursorColoring::Described, "", "the description's Cs and Cr"},
        {true, "rxvt-unicode-256color", "0;default;15", CursorColoring::Described, "", "the description first"},
        {false, "rxvt-unicode-256color", "0;default;15", CursorColoring::XtermSequence, "0", "black on white"},
        {false, "rxvt-unicode", "15;default;0", CursorColoring::XtermSequence, "15", "reverse video"},
        {false, "rxvt-unicode-256color", "7;0", CursorColoring::XtermSequence, "7", "the two-field form"},
        {false, "rxvt-unicode-256color", "default;default;15", CursorColoring::None, "", "a foreground of its own"},
        {false, "rxvt-unicode-256color", "", CursorColoring::None, "", "no COLORFGBG, as after ssh"},
        {false, "rxvt-unicode-256color", "16;0", CursorColoring::None, "", "no colour it numbers"},
        {false, "rxvt-unicode-256color", "x1;0", CursorColoring::None, "", "no number"},
        {false, "rxvt-unicode-256color", "0", CursorColoring::None, "", "no background: not COLORFGBG"},
        {false, "xterm-256color", "0;15", CursorColoring::None, "", "a description that says nothing"},
        {false, "linux", "", CursorColoring::None, "", "the Linux console"},
        {false, "screen-256color", "0;default;15", CursorColoring::None, "", "GNU screen inside rxvt-unicode"},
    };
    // A description wins whenever there is one. Otherwise only an rxvt-unicode type gets the xterm
    // sequence, and only when COLORFGBG has at least two fields and its first is a colour number
    // from 0 to 15. PutBack is that first field, so 0;default;15 gives 0.
    for (const auto& c : cases) {
        const CursorColorWay way = ChooseCursorColoring(c.Described, c.Type, c.ColorFgBg);
        EXPECT_EQ(way.Way, c.Way) << c.What;
        EXPECT_EQ(way.PutBack, c.PutBack) << c.What;
    }
}

TEST(XtermCursorColor, IsOneOperatingSystemCommandEndedByTheBell)
{
    // OSC 12 sets the cursor colour from either an rgb: spec or a palette number, and BEL ends it.
    EXPECT_EQ(XtermCursorColor("rgb:ff/ff/55"), "\x1b]12;rgb:ff/ff/55\a");
    EXPECT_EQ(XtermCursorColor("0"), "\x1b]12;0\a");
}

}  // namespace

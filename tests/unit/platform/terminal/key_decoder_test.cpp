// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/key_decoder.h"

namespace {

const std::vector<int> Unknown = {0, 255};

// 32 bytes make one unknown key; the rest of the 40 digits and the final are keys again.
std::vector<int> EndlessParameters()
{
    std::vector<int> codes = Unknown;
    codes.insert(codes.end(), 10, '1');
    codes.push_back('~');
    return codes;
}

struct DecodeCase {
    std::string Bytes;
    std::vector<int> Expected;
    const char* What;
};

void ExpectDecoded(const DecodeCase& c, const std::vector<TerminalKeyString>& terminalKeys = {})
{
    const DecodedKeys decoded = DecodeKeys(c.Bytes, terminalKeys, true);
    EXPECT_EQ(decoded.Codes, c.Expected) << c.What;
    EXPECT_EQ(decoded.Used, c.Bytes.size()) << c.What << ": every byte is taken once nothing more comes";
}

TEST(DecodeKeys, TurnsWhatTerminalsSendIntoThePcCodes)
{
    const DecodeCase cases[] = {
        {"g1 \r", {'g', '1', ' ', 13}, "characters, one code each"},
        {"\x7f\x08", {8, 8}, "Backspace both ways"},
        {"\x1c", {28}, "Ctrl-\\"},
        {"\xc3\xa9\xe2\x82\xac", {130, 0, 255}, "é, then € which code page 437 lacks"},
        {"\x1b", {27}, "a lone Esc"},
        // Cursor keys in both cursor modes, and Home and End in their several forms.
        {"\x1b[A\x1b[B\x1b[C\x1b[D", {0, 72, 0, 80, 0, 77, 0, 75}, "cursor keys, normal mode"},
        {"\x1bOA\x1bOD", {0, 72, 0, 75}, "cursor keys, application mode"},
        {"\x1b[H\x1bOF\x1b[1~\x1b[4~\x1b[7~\x1b[8~", {0, 71, 0, 79, 0, 71, 0, 79, 0, 71, 0, 79}, "Home and End"},
        {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {0, 82, 0, 83, 0, 73, 0, 81}, "Insert, Delete, PgUp, PgDn"},
        // Function keys: xterm, VT220 and the Linux console.
        {"\x1bOP\x1bOR\x1b[15~\x1b[21~", {0, 59, 0, 61, 0, 63, 0, 68}, "F1, F3, F5, F10"},
        {"\x1b[11~\x1b[13~\x1b[23~\x1b[24~", {0, 59, 0, 61, 0, 133, 0, 134}, "F1, F3, F11, F12 as VT220"},
        {"\x1b[[A\x1b[[C\x1b[[E", {0, 59, 0, 61, 0, 63}, "F1, F3, F5 on the Linux console"},
        // Modifiers: 1;m with m - 1 the sum of Shift 1, Alt 2, Ctrl 4.
        {"\x1b[1;2R", {0, 86}, "Shift-F3, xterm"},
        {"\x1b[25~", {0, 86}, "Shift-F3, VT220 and rxvt (F13)"},
        {"\x1b[34~", {0, 93}, "Shift-F10 (F20)"},
        {"\x1b[13;2~", {0, 86}, "Shift-F3 as F3 with a modifier"},
        {"\x1b[1;5P\x1b[21;5~", {0, 94, 0, 103}, "Ctrl-F1, Ctrl-F10"},
        {"\x1b[1;3Q\x1b[24;3~", {0, 105, 0, 140}, "Alt-F2, Alt-F12"},
        {"\x1bO2P", {0, 84}, "Shift-F1 from an older xterm"},
        {"\x1b[1;5D\x1b[1;5C", {0, 115, 0, 116}, "Ctrl-Left, Ctrl-Right"},
        {"\x1bOd\x1bOc", {0, 115, 0, 116}, "Ctrl-Left, Ctrl-Right from rxvt"},
        {"\x1b[1;5A", {0, 141}, "Ctrl-Up"},
        {"\x1b[11^", {0, 94}, "Ctrl-F1 from rxvt"},
        {"\x1b[Z", {0, 15}, "Shift-Tab"},
        {"\x1b[1;2A", Unknown, "Shift-Up: no code of its own"},
        {"\x1b[1;6R", Unknown, "Ctrl-Shift-F3"},
        // Alt as Esc before a character (the Meta rule has its own table below).
        {"\x1bx", {0, 45}, "Alt-x"},
        {"\x1bG\x1b" "e", {0, 34, 0, 18}, "Alt-G and Alt-e: their scan codes, not their letters"},
        {"\x1b\xc3\xa9", Unknown, "Alt-é"},
        {"\x1bP", {0, 25}, "Alt-P alone, though ESC P may start a string"},
        // The keypad in application mode.
        {"\x1bOM", {13}, "keypad Enter"},
        {"\x1bOp\x1bOq\x1bOy", {'0', '1', '9'}, "keypad digits"},
        {"\x1bOk\x1bOm\x1bOj\x1bOo\x1bOn", {'+', '-', '*', '/', '.'}, "keypad operators and point"},
        {"\x1b[E\x1bOE", {0, 255, 0, 255}, "keypad 5 without NumLock"},
        // Sequences nothing knows: one unknown key each, and the bytes after them are keys again.
        {"\x1b[99z", Unknown, "an unknown CSI final"},
        {"\x1b[?1;2c", Unknown, "a device attributes report"},
        {"\x1b[12;40R", Unknown, "a cursor position report is not Shift-F3"},
        {"\x1b[1;5" "\x01" "a", {0, 255, 1, 'a'}, "a control character breaks a sequence off"},
        {"\x1b[" + std::string(40, '1') + "~", EndlessParameters(), "endless parameters are noise"},
        {"\x1b[1;5", Unknown, "a sequence cut short"},
        {"\x1b[", Unknown, "Alt-[ or a sequence cut short"},
        {"\x1b]0;title\x07" "a", {'a'}, "an OSC string gives no key"},
        {"\x1bP1$r0m\x1b\\b", {'b'}, "a DCS string gives no key"},
    };
    for (const DecodeCase& c : cases)
        ExpectDecoded(c);
}

// A form that carries no character is one key nothing uses, and the z after it is a z.
TEST(DecodeKeys, AFormThatCarriesNoCharacterIsOneUnknownKey)
{
    const std::vector<int> UnknownThenZ = {0, 255, 'z'};
    const DecodeCase cases[] = {
        {"\xe0\x80\xafz", UnknownThenZ, "/ in three bytes is not /"},
        {"\xe0\x80\x8dz", UnknownThenZ, "carriage return in three bytes is not Enter"},
        {"\xc0\xafz", UnknownThenZ, "/ in two bytes"},
        {"\xc1\xbfz", UnknownThenZ, "DEL in two bytes is not Backspace"},
        {"\xf0\x80\x80\xafz", UnknownThenZ, "/ in four bytes"},
        {"\xed\xa0\x80z", UnknownThenZ, "a surrogate"},
        {"\xf4\x90\x80\x80z", UnknownThenZ, "past U+10FFFF"},
        {"\xf5\x80\x80\x80z", UnknownThenZ, "a lead byte past U+10FFFF"},
        {"\x1b\xc1\xb8z", UnknownThenZ, "Alt with x in two bytes is not Alt-x"},
        {"\xe0\x80z", {'z'}, "cut short: nothing, as for any character cut short"},
        {"\xc2\xa0z", {255, 'z'}, "no-break space, which code page 437 has"},
    };
    for (const DecodeCase& c : cases)
        ExpectDecoded(c);
}

TEST(DecodeKeys, TriesTheTerminalDescriptionsKeyStringsFirst)
{
    const std::vector<TerminalKeyString> terminalKeys = {
        {"\x1b[M", KeyCodes{2, {0, 61}}},     // an odd terminal's F3
        {"\x1b[M~", KeyCodes{2, {0, 62}}},    // and its F4: the longest string wins
    };
    const DecodeCase cases[] = {
        {"\x1b[M", {0, 61}, "the description's F3"},
        {"\x1b[M~", {0, 62}, "the description's F4"},
        {"\x1b[M\x1b[M~", {0, 61, 0, 62}, "one after the other"},
        {"\x1b[A", {0, 72}, "the usual forms still work"},
        {"\x1b\x1b[M", {0, 106}, "Esc before the description's F3: Alt-F3"},
    };
    for (const DecodeCase& c : cases)
        ExpectDecoded(c, terminalKeys);
}

struct PartCase {
    std::string Bytes;
    std::vector<int> Codes;  // before anything more comes
    std::size_t Used;
    const char* What;
};

// While more may come, the keys before a part are decoded and the part waits.
void ExpectPartDecoded(const PartCase& c)
{
    const DecodedKeys decoded = DecodeKeys(c.Bytes, {}, false);
    EXPECT_EQ(decoded.Codes, c.Codes) << c.What;
    EXPECT_EQ(decoded.Used, c.Used) << c.What;
}

TEST(DecodeKeys, WaitsForTheRestOfAKeyUntilNothingMoreComes)
{
    const PartCase cases[] = {
        {"\x1b", {}, 0, "Esc or the start of a sequence"},
        {"\x1b[1;5", {}, 0, "a CSI sequence so far"},
        {"\x1bO", {}, 0, "an SS3 sequence so far"},
        {"\x1b[[", {}, 0, "a Linux console key so far"},
        {"\x1b]0;title", {}, 0, "a string so far"},
        {"a\xe2\x82", {'a'}, 1, "a character so far"},
        {"a\x1b[A\x1b", {'a', 0, 72}, 4, "whole keys go ahead of a part"},
    };
    for (const PartCase& c : cases)
        ExpectPartDecoded(c);
}


// The Meta rule: Esc before any whole key is that key with Alt, the PC's code
// where it has one, else an unknown key; as xterm (metaSendsEscape), rxvt and
// tmux send Alt. ESC ESC is read as tmux reads it: the bytes after the first
// Esc are tried once more on their own, so an Esc before a lone Esc is Alt-Esc,
// one key the PC has no code for (a quick double Esc does nothing), and an Esc
// before an Esc that begins no sequence (ESC ESC x) is Alt-Esc and then x.
TEST(DecodeKeys, AnEscBeforeAWholeKeyIsThatKeyWithAlt)
{
    const DecodeCase cases[] = {
        {"\x1b\x1b[A", {0, 152}, "ESC ESC [ A: Alt-Up from rxvt"},
        {"\x1b\x1bOA", {0, 152}, "ESC ESC O A: Alt-Up with the cursor keys in application mode"},
        {"\x1b\x1bOR", {0, 106}, "ESC O R after ESC: Alt-F3 with the keypad in application mode"},
        {"\x1b[1;3R", {0, 106}, "ESC [ 1 ; 3 R: Alt-F3 from xterm, the modifier in the sequence"},
        {"\x1b[1;3A", {0, 152}, "ESC [ 1 ; 3 A: Alt-Up from xterm"},
        {"\x1b\x1b[13~", {0, 106}, "Alt-F3 as ESC before VT220's F3"},
        {"\x1b\x1b[[C", {0, 106}, "Alt-F3 as ESC before the Linux console's F3"},
        {"\x1b\x1b[6~", {0, 161}, "Alt-PgDn"},
        {"\x1b" "a", {0, 30}, "ESC + letter: Alt-a"},
        {"\x1b" "A", {0, 30}, "ESC + capital: Alt-a all the same"},
        {"\x1b" "1\x1b" "0", {0, 120, 0, 129}, "ESC + digit: Alt-1, Alt-0"},
        {"\x1bO", {0, 24}, "ESC O with nothing after it: Alt-O, not a sequence"},
        {"\x1b", {27}, "lone ESC: the Esc key"},
        {"\x1b\x1b", Unknown, "ESC ESC: Alt-Esc, one key nothing reacts to"},
        {"\x1b\x1b\x1b", {0, 255, 27}, "Alt-Esc, then a lone Esc"},
        {"\x1b\x1bx", {0, 255, 'x'}, "ESC ESC x: Alt-Esc, then x"},
        {"\x1b\r", Unknown, "Alt-Enter: the PC has no code for it"},
        {"\x1b\x1b[Z", Unknown, "Alt-Shift-Tab"},
        {"\x1b\x1b[1;3A", Unknown, "ESC before Alt-Up: Alt twice, no code"},
        {"\x1b\x1b[E", Unknown, "Alt with keypad 5 without NumLock"},
        {"\x1b\x1b[1;5", Unknown, "ESC before a sequence cut short: one unknown key"},
        {"\x1b\x1b]0;title\x07" "a", {27, 'a'}, "ESC before a report: Esc alone; the report gives no key"},
        {"\x1b\xe2\x82z", {27, 'z'}, "ESC before a character cut short: Esc alone"},
    };
    for (const DecodeCase& c : cases)
        ExpectDecoded(c);
}

TEST(DecodeKeys, AnEscThatMayBeginAnAltKeyWaitsForItsRest)
{
    const PartCase cases[] = {
        {"\x1b\x1b", {}, 0, "Esc twice so far: rxvt's Alt-Up begins so"},
        {"\x1b\x1b[", {}, 0, "ESC and a CSI sequence so far"},
        {"\x1b\x1bO", {}, 0, "ESC and an SS3 sequence so far"},
        {"\x1b\x1b[1;3", {}, 0, "ESC and a sequence with parameters so far"},
        {"\x1b\xe2\x82", {}, 0, "ESC and a character so far"},
        {"\x1b\x1bx", {0, 255, 'x'}, 3, "ESC ESC x is whole at once: Alt-Esc, then x"},
        {"\x1b" "a\x1b\x1b", {0, 30}, 2, "Alt-a goes ahead of a part"},
    };
    for (const PartCase& c : cases)
        ExpectPartDecoded(c);
}

// As the keyboard reads: bytes arriving one at a time decode as they do all at once.
TEST(DecodeKeys, KeysArrivingAByteAtATimeDecodeAsTheyDoWhole)
{
    const std::vector<TerminalKeyString> terminalKeys = {{"\x1bOR", KeyCodes{2, {0, 61}}}};
    const DecodeCase cases[] = {
        {"\x1b\x1b[A" "a", {0, 152, 'a'}, "rxvt's Alt-Up, then a"},
        {"\x1b\x1bOR\x1b[1;3R", {0, 106, 0, 106}, "Alt-F3 both ways"},
        {"\x1b[1;5D\xc3\xa9\x1b" "a", {0, 115, 130, 0, 30}, "Ctrl-Left, \xc3\xa9, Alt-a"},
        {"\x1b]0;t\x1b\\\x1b\x1b\x1b", {0, 255, 27}, "a report, Alt-Esc, Esc"},
    };
    for (const DecodeCase& c : cases) {
        std::string unread;
        std::vector<int> codes;
        for (const char byte : c.Bytes) {
            unread.push_back(byte);
            const DecodedKeys decoded = DecodeKeys(unread, terminalKeys, false);
            codes.insert(codes.end(), decoded.Codes.begin(), decoded.Codes.end());
            unread.erase(0, decoded.Used);
        }
        const DecodedKeys rest = DecodeKeys(unread, terminalKeys, true);
        codes.insert(codes.end(), rest.Codes.begin(), rest.Codes.end());
        EXPECT_EQ(codes, c.Expected) << c.What;
        EXPECT_EQ(rest.Used, unread.size()) << c.What;
    }
}

struct FrontCase {
    std::string Bytes;
    bool Stalled;
    KeyProgress Progress;
    std::size_t Length;
    int Count;  // of codes
    const char* What;
};

TEST(DecodeKey, SaysWhetherTheBytesMakeNoKeyYetPartOfAKeyOrAWholeKey)
{
    const FrontCase cases[] = {
        {"", false, KeyProgress::NoKeyYet, 0, 0, "no bytes"},
        {"", true, KeyProgress::NoKeyYet, 0, 0, "no bytes, however long the wait"},
        {"\x1b", false, KeyProgress::PartOfAKey, 0, 0, "an Esc that may begin a sequence"},
        {"\x1b", true, KeyProgress::WholeKey, 1, 1, "an Esc that nothing followed"},
        {"\x1b\x1b[A\x1b", false, KeyProgress::WholeKey, 4, 2, "Alt-Up, with the next key begun"},
        {"\x1b]0;title", false, KeyProgress::PartOfAKey, 0, 0, "a report so far"},
        {"\x1b]0;title\x07", false, KeyProgress::WholeKey, 10, 0, "a report: whole, and no key"},
        {"\xe2\x82", false, KeyProgress::PartOfAKey, 0, 0, "a character so far"},
        {"\xe2\x82", true, KeyProgress::WholeKey, 2, 0, "a character cut short: no key"},
    };
    for (const FrontCase& c : cases) {
        const FrontKey key = DecodeKey(c.Bytes, {}, c.Stalled);
        EXPECT_EQ(key.Progress, c.Progress) << c.What;
        EXPECT_EQ(key.Length, c.Length) << c.What;
        EXPECT_EQ(key.Codes.Count, c.Count) << c.What;
    }
}

}  // namespace

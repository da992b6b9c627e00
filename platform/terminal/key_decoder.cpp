// SPDX-License-Identifier: MIT
#include "key_decoder.h"

#include <algorithm>
#include <optional>

#include "utf8.h"

namespace {

constexpr char Escape = '\x1b';
constexpr char Bell = '\x07';
constexpr std::size_t LongestSequence = 32;  // beyond this it is noise, not a key
constexpr std::size_t LongestString = 4096;

constexpr KeyCodes NoKey{};
constexpr KeyCodes EscKeyCodes{1, {EscKey, 0}};

constexpr FrontKey NoKeyYet{};
constexpr FrontKey PartOfAKey{KeyProgress::PartOfAKey, 0, NoKey};

constexpr FrontKey WholeKey(std::size_t length, KeyCodes codes)
{
    return FrontKey{KeyProgress::WholeKey, length, codes};
}

struct LetterKey {
    char Final;
    NamedKey Key;
};

// The final letters of CSI and SS3 sequences (with modifiers as 1;m in CSI).
const LetterKey LetterKeys[] = {
    {'A', NamedKey::Up},   {'B', NamedKey::Down}, {'C', NamedKey::Right},        {'D', NamedKey::Left},
    {'H', NamedKey::Home}, {'F', NamedKey::End},  {'E', NamedKey::KeypadCentre}, {'Z', NamedKey::BackTab},
    {'P', NamedKey::F1},   {'Q', NamedKey::F2},   {'R', NamedKey::F3},           {'S', NamedKey::F4},
};

// rxvt's cursor keys with Shift (CSI a to d) and with Ctrl (SS3 a to d).
const LetterKey RxvtCursorKeys[] = {
    {'a', NamedKey::Up}, {'b', NamedKey::Down}, {'c', NamedKey::Right}, {'d', NamedKey::Left},
};

// The Linux console's F1 to F5: ESC [ [ and a letter.
const LetterKey LinuxConsoleKeys[] = {
    {'A', NamedKey::F1}, {'B', NamedKey::F2}, {'C', NamedKey::F3}, {'D', NamedKey::F4}, {'E', NamedKey::F5},
};

struct NumberKey {
    int Number;
    NamedKey Key;
    int Modifiers;
};

// CSI number ~, as VT220, rxvt and the Linux console send them; F13 to F20 are Shift-F3 to Shift-F10.
const NumberKey NumberKeys[] = {
    {1, NamedKey::Home, NoModifier},   {2, NamedKey::Insert, NoModifier},  {3, NamedKey::Delete, NoModifier},
    {4, NamedKey::End, NoModifier},    {5, NamedKey::PageUp, NoModifier},  {6, NamedKey::PageDown, NoModifier},
    {7, NamedKey::Home, NoModifier},   {8, NamedKey::End, NoModifier},     {11, NamedKey::F1, NoModifier},
    {12, NamedKey::F2, NoModifier},    {13, NamedKey::F3, NoModifier},     {14, NamedKey::F4, NoModifier},
    {15, NamedKey::F5, NoModifier},    {17, NamedKey::F6, NoModifier},     {18, NamedKey::F7, NoModifier},
    {19, NamedKey::F8, NoModifier},    {20, NamedKey::F9, NoModifier},     {21, NamedKey::F10, NoModifier},
    {23, NamedKey::F11, NoModifier},   {24, NamedKey::F12, NoModifier},    {25, NamedKey::F3, ShiftHeld},
    {26, NamedKey::F4, ShiftHeld},     {28, NamedKey::F5, ShiftHeld},      {29, NamedKey::F6, ShiftHeld},
    {31, NamedKey::F7, ShiftHeld},     {32, NamedKey::F8, ShiftHeld},      {33, NamedKey::F9, ShiftHeld},
    {34, NamedKey::F10, ShiftHeld},
};

// rxvt ends those sequences with ^ for Ctrl, $ for Shift and @ for both.
struct NumberFinal {
    char Final;
    int Modifiers;
};

const NumberFinal NumberFinals[] = {
    {'~', NoModifier}, {'^', CtrlHeld}, {'$', ShiftHeld}, {'@', CtrlHeld | ShiftHeld},
};

// The numeric keypad in application mode: SS3 and a letter for each character.
struct KeypadKey {
    char Final;
    char Character;
};

const KeypadKey KeypadKeys[] = {
    {'M', '\r'}, {'j', '*'}, {'k', '+'}, {'l', ','}, {'m', '-'}, {'n', '.'}, {'o', '/'}, {'X', '='},
    {'I', '\t'}, {'p', '0'}, {'q', '1'}, {'r', '2'}, {'s', '3'}, {'t', '4'}, {'u', '5'}, {'v', '6'},
    {'w', '7'},  {'x', '8'}, {'y', '9'},
};

template <typename Table>
auto FindByFinal(const Table& table, char final) -> decltype(&table[0])
{
    for (const auto& entry : table)
        if (entry.Final == final)
            return &entry;
    return nullptr;
}

bool IsParameter(char c)
{
    return c >= 0x30 && c <= 0x3F;
}

bool IsIntermediate(char c)
{
    return c >= 0x20 && c <= 0x2F;
}

bool IsFinal(char c)
{
    return c >= 0x40 && c <= 0x7E;
}

// A sequence's parts after its introducer.
struct SequenceParts {
    std::string_view Parameters;
    std::string_view Intermediates;
    char Final = 0;
};

// The parameters as numbers (empty ones 0), or none when they hold anything but digits and semicolons.
std::optional<std::vector<int>> Numbers(std::string_view parameters)
{
    std::vector<int> numbers{0};
    for (char c : parameters) {
        if (c == ';')
            numbers.push_back(0);
        else if (c >= '0' && c <= '9' && numbers.back() < 1000)
            numbers.back() = numbers.back() * 10 + (c - '0');
        else
            return std::nullopt;
    }
    return numbers;
}

// xterm's modifier parameter m: the modifiers are m - 1; 0 and 1 mean none.
int ModifiersOf(int parameter)
{
    return parameter > 1 ? parameter - 1 : NoModifier;
}

KeyCodes NamedOrUnknown(const LetterKey* letter, int modifiers)
{
    return letter == nullptr ? UnknownKey : KeyCodesForNamedKey(letter->Key, modifiers);
}

KeyCodes NumberKeyCodes(int number, int modifiers)
{
    for (const NumberKey& key : NumberKeys)
        if (key.Number == number)
            return KeyCodesForNamedKey(key.Key, key.Modifiers | modifiers);
    return UnknownKey;
}

// CSI: number ~ (or rxvt's ^ $ @), or a letter with 1;m for the modifiers.
KeyCodes ControlSequenceKey(const SequenceParts& parts)
{
    const auto numbers = Numbers(parts.Parameters);
    if (!parts.Intermediates.empty() || !numbers || numbers->size() > 2)
        return UnknownKey;
    const int first = numbers->front();
    const int modifiers = ModifiersOf(numbers->size() > 1 ? numbers->back() : 1);
    if (const NumberFinal* final = FindByFinal(NumberFinals, parts.Final))
        return NumberKeyCodes(first, final->Modifiers | modifiers);
    if (first > 1)
        return UnknownKey;  // a letter key has no number but 1 (a cursor report is not a key)
    if (const LetterKey* rxvt = FindByFinal(RxvtCursorKeys, parts.Final); rxvt && parts.Parameters.empty())
        return KeyCodesForNamedKey(rxvt->Key, ShiftHeld);
    return NamedOrUnknown(FindByFinal(LetterKeys, parts.Final), modifiers);
}

// SS3: the keypad in application mode, the cursor keys, Home, End and F1 to F4;
// older terminals put the modifier parameter alone before the letter.
KeyCodes SingleShiftKey(const SequenceParts& parts)
{
    const auto numbers = Numbers(parts.Parameters);
    if (!parts.Intermediates.empty() || !numbers || numbers->size() > 2)
        return UnknownKey;
    if (parts.Parameters.empty()) {
        if (const KeypadKey* keypad = FindByFinal(KeypadKeys, parts.Final))
            return KeyCodesForCharacter(static_cast<unsigned char>(keypad->Character));
        if (const LetterKey* rxvt = FindByFinal(RxvtCursorKeys, parts.Final))
            return KeyCodesForNamedKey(rxvt->Key, CtrlHeld);
    }
    return NamedOrUnknown(FindByFinal(LetterKeys, parts.Final), ModifiersOf(numbers->back()));
}

// A refused form is typed all the same: one key nothing uses, as for a character
// code page 437 lacks. Dropped bytes give no key.
KeyCodes CharacterCodes(const Utf8Taken& taken)
{
    if (taken.Step == Utf8Step::Character)
        return KeyCodesForCharacter(taken.Character);
    return taken.Step == Utf8Step::Refused ? UnknownKey : NoKey;
}

// One UTF-8 character; bytes that start none, or a character cut short, give no key.
FrontKey CharacterKey(std::string_view bytes, bool stalled)
{
    Utf8Reader reader;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (i > 0 && (byte & 0xC0) != 0x80)
            return WholeKey(i, NoKey);  // cut short; this byte starts afresh
        const Utf8Taken taken = TakeUtf8Byte(reader, byte);
        if (taken.Step != Utf8Step::NeedMore)
            return WholeKey(i + 1, CharacterCodes(taken));
    }
    return stalled ? WholeKey(bytes.size(), NoKey) : PartOfAKey;
}

// What is left when no more comes: a key cut short is one unknown key.
FrontKey CutShort(std::string_view bytes, bool stalled)
{
    if (stalled || bytes.size() >= LongestSequence)
        return WholeKey(std::min(bytes.size(), LongestSequence), UnknownKey);
    return PartOfAKey;
}

// ESC, an introducer of introducerLength bytes, parameters, intermediates and a final byte.
template <typename Interpret>
FrontKey Sequence(std::string_view bytes, std::size_t introducerLength, bool stalled, Interpret interpret)
{
    std::size_t i = introducerLength;
    const std::size_t parametersStart = i;
    while (i < bytes.size() && i < LongestSequence && IsParameter(bytes[i]))
        ++i;
    const std::size_t intermediatesStart = i;
    while (i < bytes.size() && i < LongestSequence && IsIntermediate(bytes[i]))
        ++i;
    if (i >= bytes.size() || i >= LongestSequence)
        return CutShort(bytes, stalled);
    if (!IsFinal(bytes[i]))
        return WholeKey(i, UnknownKey);  // broken off: the byte that broke it starts afresh
    const SequenceParts parts{bytes.substr(parametersStart, intermediatesStart - parametersStart),
                              bytes.substr(intermediatesStart, i - intermediatesStart), bytes[i]};
    return WholeKey(i + 1, interpret(parts));
}

FrontKey LinuxConsoleKey(std::string_view bytes, bool stalled)
{
    if (bytes.size() < 4)
        return CutShort(bytes, stalled);
    return WholeKey(4, NamedOrUnknown(FindByFinal(LinuxConsoleKeys, bytes[3]), NoModifier));
}

// OSC and DCS strings end with BEL or ESC backslash; they are no keys. The end
// is looked for only so far, so that more bytes never change what is taken.
FrontKey TerminalString(std::string_view bytes, bool stalled)
{
    const std::string_view string = bytes.substr(0, LongestString);
    for (std::size_t i = 2; i < string.size(); ++i) {
        if (string[i] == Bell)
            return WholeKey(i + 1, NoKey);
        if (string[i] == Escape && i + 1 < string.size() && string[i + 1] == '\\')
            return WholeKey(i + 2, NoKey);
    }
    if (string.size() == LongestString)
        return WholeKey(LongestString, NoKey);
    return stalled ? WholeKey(string.size(), UnknownKey) : PartOfAKey;
}

// The forms that begin with ESC. ESC and a byte that introduces none, or an
// introducer that nothing has followed, is no sequence: Esc before a key.
FrontKey EscapeSequence(std::string_view bytes, bool stalled)
{
    if (bytes.size() == 1)
        return stalled ? WholeKey(1, EscKeyCodes) : PartOfAKey;
    if (bytes.size() == 2 && stalled)
        return NoKeyYet;
    switch (bytes[1]) {
    case '[':
        if (bytes.size() > 2 && bytes[2] == '[')
            return LinuxConsoleKey(bytes, stalled);
        return Sequence(bytes, 2, stalled, ControlSequenceKey);
    case 'O':
        return Sequence(bytes, 2, stalled, SingleShiftKey);
    case ']':
    case 'P':
        return TerminalString(bytes, stalled);
    default:
        return NoKeyYet;
    }
}

// The terminal description's own key strings: the longest that the bytes
// start with; part of a key while the bytes could still become a longer one.
FrontKey TerminalKey(std::string_view bytes, const std::vector<TerminalKeyString>& terminalKeys, bool stalled)
{
    const TerminalKeyString* found = nullptr;
    bool couldGrow = false;
    for (const TerminalKeyString& key : terminalKeys) {
        if (key.Bytes.size() < 2)
            continue;
        if (bytes.starts_with(key.Bytes) && (found == nullptr || key.Bytes.size() > found->Bytes.size()))
            found = &key;
        else if (std::string_view(key.Bytes).starts_with(bytes))
            couldGrow = true;
    }
    if (couldGrow && !stalled)
        return PartOfAKey;
    return found == nullptr ? NoKeyYet : WholeKey(found->Bytes.size(), found->Codes);
}

// A key in one of the forms a terminal sends, without an Esc before it.
FrontKey PlainKey(std::string_view bytes, const std::vector<TerminalKeyString>& terminalKeys, bool stalled)
{
    if (const FrontKey key = TerminalKey(bytes, terminalKeys, stalled); key.Progress != KeyProgress::NoKeyYet)
        return key;
    if (bytes.front() == Escape)
        return EscapeSequence(bytes, stalled);
    return CharacterKey(bytes, stalled);
}

// The Meta rule, as tmux reads keys: the bytes after an Esc that begins no
// sequence are read once more on their own, and a whole key there is that key
// with Alt. An Esc before bytes that give no key (a terminal's report) is Esc
// alone; one before another Esc that begins no sequence is Alt-Esc.
FrontKey KeyWithAlt(std::string_view bytes, const std::vector<TerminalKeyString>& terminalKeys, bool stalled)
{
    const FrontKey key = PlainKey(bytes.substr(1), terminalKeys, stalled);
    if (key.Progress == KeyProgress::PartOfAKey)
        return key;
    if (key.Progress == KeyProgress::NoKeyYet)
        return WholeKey(2, KeyCodesWithAlt(EscKeyCodes));  // ESC ESC x: Alt-Esc, then x
    if (key.Codes.Count == 0)
        return WholeKey(1, EscKeyCodes);
    return WholeKey(1 + key.Length, KeyCodesWithAlt(key.Codes));
}

}  // namespace

FrontKey DecodeKey(std::string_view bytes, const std::vector<TerminalKeyString>& terminalKeys, bool stalled)
{
    if (bytes.empty())
        return NoKeyYet;
    if (const FrontKey key = PlainKey(bytes, terminalKeys, stalled); key.Progress != KeyProgress::NoKeyYet)
        return key;
    return KeyWithAlt(bytes, terminalKeys, stalled);  // only ESC and a byte that begins no sequence come here
}

DecodedKeys DecodeKeys(std::string_view bytes, const std::vector<TerminalKeyString>& terminalKeys, bool stalled)
{
    DecodedKeys decoded;
    for (;;) {
        const FrontKey key = DecodeKey(bytes.substr(decoded.Used), terminalKeys, stalled);
        if (key.Progress != KeyProgress::WholeKey)
            return decoded;
        decoded.Codes.insert(decoded.Codes.end(), key.Codes.Codes, key.Codes.Codes + key.Codes.Count);
        decoded.Used += key.Length;
    }
}

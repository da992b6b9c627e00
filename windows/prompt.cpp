// An answer typed and edited on a window's prompt line.
#include "platform/console.h"
#include "platform/keys.h"
#include "platform/program.h"
#include "toolkit/startup.h"
#include "windows.h"

namespace {

constexpr std::size_t TextLimit = 79;
constexpr int FirstPrintable = 32;

// The line being edited: K characters on row R, the answer the last K - P of them.
struct PromptLine {
    int Row;
    int Width;  // interior width W
    int Used;   // K
    int PromptLength;
};

[[noreturn]] void PromptTooLong()
{
    WriteText("Program error: prompt too long");
    Beep();
    EndProgram(ProgramErrorExitCode);
}

void EraseLast(PromptLine& line, std::string& answer)
{
    if (line.Used <= line.PromptLength) {
        Beep();
        return;
    }
    MoveCursor(line.Used, line.Row);
    WriteChar(' ');
    MoveCursor(line.Used, line.Row);
    --line.Used;
    answer.pop_back();
}

// Column W stays empty, so at most W - 1 characters stand on the line.
void Append(PromptLine& line, std::string& answer, int code)
{
    if (line.Used >= line.Width - 1) {
        Beep();
        return;
    }
    MoveCursor(line.Used + 1, line.Row);
    WriteChar(static_cast<unsigned char>(code));
    ++line.Used;
    answer.push_back(static_cast<char>(code));
}

// Acts on one key; false once Enter ends the input.
bool TakeKey(PromptLine& line, std::string& answer)
{
    const int code = ReadKeyCode();
    if (code == EnterKey)
        return false;
    if (code == ExtendedKey) {
        Beep();
        ReadKeyCode();  // the scan code, refused with the key
    } else if (code == BackspaceKey) {
        EraseLast(line, answer);
    } else if (code < FirstPrintable) {
        Beep();  // Esc and the other control keys
    } else {
        Append(line, answer, code);
    }
    return true;
}

}  // namespace

void WindowPrompt(WindowTable& windows, int16_t n, std::string_view prompt, std::string& answer)
{
    prompt = prompt.substr(0, TextLimit);
    EnterWindow(windows, n);
    PromptLine line{0, InteriorWidth(windows[n - 1]), static_cast<int>(prompt.size()),
                    static_cast<int>(prompt.size())};
    int16_t row = 0;
    PlaceNewLine(windows, n, row);
    line.Row = row;
    if (line.PromptLength >= line.Width)
        PromptTooLong();
    WriteText(prompt);
    FlushKeyboard();
    answer.clear();
    while (TakeKey(line, answer)) {
    }
    CompleteLine(windows[n - 1]);
}

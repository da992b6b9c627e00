// SPDX-License-Identifier: MIT
// An answer typed and edited on a window's prompt line.
#include "platform/console.h"
#include "platform/keys.h"
#include "platform/program.h"
#include "platform/text.h"
#include "toolkit/startup.h"
#include "windows.h"

namespace {

constexpr int FirstPrintable = 32;

// The line being edited: the prompt, then the answer typed after it.
struct PromptLine {
    int Row;
    int Width;  // the window's interior width
    int PromptLength;
    std::string Answer;
};

// Characters on the line, prompt and answer: the column of the last one.
int Used(const PromptLine& line)
{
    return line.PromptLength + static_cast<int>(line.Answer.size());
}

[[noreturn]] void PromptTooLong()
{
    WriteText("Program error: prompt too long");
    Beep();
    EndProgram(ProgramErrorExitCode);
}

void EraseLast(PromptLine& line)
{
    if (line.Answer.empty()) {
        Beep();
        return;
    }
    MoveCursor(Used(line), line.Row);
    WriteChar(' ');
    MoveCursor(Used(line), line.Row);
    line.Answer.pop_back();
}

// The last column stays empty, so at most Width - 1 characters stand on the line.
void Append(PromptLine& line, int code)
{
    if (Used(line) >= line.Width - 1) {
        Beep();
        return;
    }
    MoveCursor(Used(line) + 1, line.Row);
    WriteChar(static_cast<unsigned char>(code));
    line.Answer.push_back(static_cast<char>(code));
}

// Acts on one key; false once Enter ends the input.
bool TakeKey(PromptLine& line)
{
    const int code = ReadKeyCode();
    if (code == EnterKey)
        return false;
    if (code == ExtendedKey) {
        Beep();
        ReadKeyCode();  // the scan code, refused with the key
    } else if (code == BackspaceKey) {
        EraseLast(line);
    } else if (code < FirstPrintable) {
        Beep();  // Esc and the other control keys
    } else {
        Append(line, code);
    }
    return true;
}

}  // namespace

std::string WindowPrompt(WindowTable& windows, int n, std::string_view prompt)
{
    prompt = FirstCharacters(prompt);
    EnterWindow(windows, n);
    PromptLine line{PlaceNewLine(windows, n), InteriorWidth(windows[n - 1]), static_cast<int>(prompt.size()), {}};
    if (line.PromptLength >= line.Width)
        PromptTooLong();
    WriteText(prompt);
    FlushKeyboard();
    while (TakeKey(line)) {
    }
    CompleteLine(windows[n - 1]);
    return line.Answer;
}

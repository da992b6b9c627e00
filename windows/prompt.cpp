// An answer typed and edited on a window's prompt line.
#include "platform/console.h"
#include "platform/keys.h"
#include "platform/program.h"
#include "toolkit/startup.h"
#include "windows.h"

namespace {

constexpr std::size_t TextLimit = 79;
constexpr int FirstPrintable = 32;

// The line being edited: the prompt, then the answer typed after it.
struct PromptLine {
    int Row;
    int Width;         // the window's interior width
    int Used;          // characters on the line, prompt and answer
    int PromptLength;  // the answer is the characters after these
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

// The last column stays empty, so at most Width - 1 characters stand on the line.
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

std::string WindowPrompt(WindowTable& windows, int n, std::string_view prompt)
{
    prompt = prompt.substr(0, TextLimit);
    EnterWindow(windows, n);
    const int promptLength = static_cast<int>(prompt.size());
    PromptLine line{PlaceNewLine(windows, n), InteriorWidth(windows[n - 1]), promptLength, promptLength};
    if (line.PromptLength >= line.Width)
        PromptTooLong();
    WriteText(prompt);
    FlushKeyboard();
    std::string answer;
    while (TakeKey(line, answer)) {
    }
    CompleteLine(windows[n - 1]);
    return answer;
}

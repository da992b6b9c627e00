// SPDX-License-Identifier: MIT
// A tiny program for basehunt's end-to-end tests: the play screen with one
// fault that only a wrong table or a wrong call can cause, named on the
// command line (frame, interior, prompt, note), through the real device layer.
#include <string>

#include "basehunt/layout.h"
#include "basehunt/notes.h"
#include "platform/console.h"
#include "platform/program.h"
#include "toolkit/startup.h"
#include "windows/windows.h"

int main(int argc, char** argv)
{
    const std::string fault = argc > 1 ? argv[1] : "";
    WindowTable windows = PlayScreenWindows();
    SetTextMode(40);
    NormalColors();
    for (int n = 1; n <= WindowCount; ++n)
        DrawFrame(windows, n);
    MoveCursor(1, 1);
    if (fault == "frame") {
        windows[2].Bottom = 26;
        DrawFrame(windows, 3);
    } else if (fault == "interior") {
        windows[1].Right = windows[1].Left + 1;
        EnterWindow(windows, 2);
    } else if (fault == "prompt") {
        WindowWrite(windows, 1, "CHOOSE BASE");
        WindowPrompt(windows, 1, std::string(24, '?'));
    } else if (fault == "note") {
        EnterWindow(windows, 1);
        MoveCursor(1, 2);
        PlayNote("h", 4, 4);
    }
    WriteText("NO FAULT");
    ReadKeyCode();
    EndProgram(1);
}

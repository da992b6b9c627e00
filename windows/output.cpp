// SPDX-License-Identifier: MIT
// Line-by-line text in a window: placing lines, wrapping, cutting and scrolling.
#include <algorithm>

#include "platform/console.h"
#include "platform/text.h"
#include "windows.h"

namespace {

constexpr std::string_view Ellipsis = "...";

// A text too long for the window keeps its start and ends in "...", exactly filling the capacity.
std::string CutToCapacity(std::string_view text, int capacity)
{
    if (static_cast<int>(text.size()) <= capacity)
        return std::string(text);
    const int kept = capacity - static_cast<int>(Ellipsis.size());
    if (kept < 1)
        return std::string(Ellipsis);
    return std::string(text.substr(0, kept)) + std::string(Ellipsis);
}

}  // namespace

void ScrollWindow(const WindowTable& windows, int n)
{
    MoveCursor(1, 1);
    DeleteLine();
    MoveCursor(1, InteriorHeight(windows[n - 1]));
}

int PlaceNewLine(const WindowTable& windows, int n)
{
    const WindowRecord& w = windows[n - 1];
    if (w.LinesUsed < InteriorHeight(w)) {
        MoveCursor(1, w.LinesUsed + 1);
        return w.LinesUsed + 1;
    }
    ScrollWindow(windows, n);
    return InteriorHeight(w);
}

void CompleteLine(WindowRecord& window)
{
    if (window.LinesUsed < InteriorHeight(window))
        ++window.LinesUsed;
}

void WindowWrite(WindowTable& windows, int n, std::string_view text)
{
    EnterWindow(windows, n);
    const WindowRecord& w = windows[n - 1];
    const int width = InteriorWidth(w);
    std::string line = CutToCapacity(FirstCharacters(text), width * InteriorHeight(w) - 1);
    if (line.empty())
        line = " ";
    // The last column stays empty, so the cursor never wraps or scrolls the window by itself.
    // A one-column window would have empty lines; it gets one character a line instead.
    const std::size_t lineWidth = std::max(width - 1, 1);
    for (std::size_t start = 0; start < line.size(); start += lineWidth) {
        PlaceNewLine(windows, n);
        WriteText(std::string_view(line).substr(start, lineWidth));
        CompleteLine(windows[n - 1]);
    }
}

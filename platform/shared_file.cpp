// SPDX-License-Identifier: MIT
#include "shared_file.h"

#include "clock.h"
#include "console.h"
#include "device.h"

namespace {

constexpr int HoldLookEveryMs = 50;
constexpr int NoticeAfterMs = 500;

// Written where the cursor stands, which stays there for the next message.
void WriteAtCursor(const std::string& text)
{
    const int column = CursorColumn();
    const int row = CursorRow();
    WriteText(text);
    MoveCursor(column, row);
}

}  // namespace

// Looks again and again rather than waiting in the device, so that Ctrl-C is acted on meanwhile.
HeldFile HoldSharedFile(const std::string& name, const std::string& notice)
{
    const bool noticeWanted = !notice.empty() && ConsoleIsScreen();
    bool noticeShown = false;
    std::optional<HeldFile> held;
    for (int waitedMs = 0; !(held = DeviceTryHoldFile(name)); waitedMs += HoldLookEveryMs) {
        if (noticeWanted && !noticeShown && waitedMs >= NoticeAfterMs) {
            WriteAtCursor(notice);
            noticeShown = true;
        }
        CheckBreak();
        WaitMilliseconds(HoldLookEveryMs);
    }
    if (noticeShown)
        WriteAtCursor(std::string(notice.size(), ' '));
    return *held;
}

void ReleaseSharedFile(const std::string& name, const FileRelease& release)
{
    DeviceReleaseFile(name, release);
}

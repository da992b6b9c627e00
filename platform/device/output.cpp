// SPDX-License-Identifier: MIT
#include "platform/device/output.h"

#include <cerrno>
#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/device/locale.h"
#include "platform/device/signals.h"
#include "platform/device/terminfo.h"
#include "platform/terminal/plain_text.h"
#include "platform/write_all.h"

bool WriteAllBytes(int descriptor, std::string_view bytes)
{
    // A terminal whose output is stopped would hold the write for ever: a hang-up or termination
    // ends it, and so does the end's time for writing running out.
    if (EndsTimeIsUp()) {
        errno = EINTR;
        return false;
    }
    const int endingSignals = EndingSignalsSoFar();
    return WriteAll(descriptor, bytes,
                    [endingSignals] { return EndingSignalsSoFar() != endingSignals || EndsTimeIsUp(); });
}

namespace {

// The width of the terminal on standard output; 0 when it is none or cannot tell.
int StandardOutputColumns()
{
    winsize size{};
    return ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
}

}  // namespace

int WritePlainText(std::string_view text)
{
    return WriteAllBytes(STDOUT_FILENO, PlainTerminalText(text, LocaleIsUtf8(), StandardOutputColumns())) ? 0 : errno;
}

bool StandardOutputCanShowScreen()
{
    return isatty(STDOUT_FILENO) == 1 && TerminalCanShowScreen(STDOUT_FILENO);
}

#include "platform/device/output.h"

#include <cerrno>
#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/device.h"
#include "platform/device/locale.h"
#include "platform/device/signals.h"
#include "platform/device/terminfo.h"
#include "platform/errors.h"
#include "platform/terminal/plain_text.h"
#include "platform/write_all.h"

bool WriteAllBytes(int descriptor, std::string_view bytes)
{
    // A terminal whose output is stopped would hold the write for ever: a hang-up or termination ends it.
    const int endingSignals = EndingSignalsSoFar();
    return WriteAll(descriptor, bytes, [endingSignals] { return EndingSignalsSoFar() != endingSignals; });
}

namespace {

// The width of the terminal on standard output; 0 when it is none or cannot tell.
int StandardOutputColumns()
{
    winsize size{};
    return ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
}

}  // namespace

int DeviceWriteStandardOutput(std::string_view bytes)
{
    WatchSignals();
    if (WriteAllBytes(STDOUT_FILENO, PlainTerminalText(bytes, LocaleIsUtf8(), StandardOutputColumns())))
        return 0;
    const int error = errno;
    ActOnSignals();  // ended by a signal, not by a fault
    return ErrorNumberFor(error, false);
}

bool DeviceStandardOutputIsTerminal()
{
    return isatty(STDOUT_FILENO) == 1 && TerminalCanShowScreen(STDOUT_FILENO);
}

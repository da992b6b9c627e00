#include "platform/device/output.h"

#include <cerrno>
#include <unistd.h>

#include "platform/device.h"
#include "platform/device/locale.h"
#include "platform/device/signals.h"
#include "platform/errors.h"
#include "platform/terminal/plain_text.h"
#include "platform/write_all.h"

bool WriteAllBytes(int descriptor, std::string_view bytes)
{
    // A terminal whose output is stopped would hold the write for ever: a hang-up or termination ends it.
    const int endingSignals = EndingSignalsSoFar();
    return WriteAll(descriptor, bytes, [endingSignals] { return EndingSignalsSoFar() != endingSignals; });
}

int DeviceWriteStandardOutput(std::string_view bytes)
{
    WatchSignals();
    if (WriteAllBytes(STDOUT_FILENO, PlainTerminalText(bytes, LocaleIsUtf8())))
        return 0;
    const int error = errno;
    ActOnSignals();  // ended by a signal, not by a fault
    return ErrorNumberFor(error, false);
}

bool DeviceStandardOutputIsTerminal()
{
    return isatty(STDOUT_FILENO) == 1;
}

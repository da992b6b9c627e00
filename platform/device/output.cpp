#include "platform/device/output.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

#include "platform/device.h"
#include "platform/device/locale.h"
#include "platform/device/signals.h"
#include "platform/errors.h"
#include "platform/terminal/plain_text.h"

namespace {

// A non-blocking descriptor that is full: wait until it takes more.
void WaitUntilWritable(int descriptor)
{
    pollfd output{descriptor, POLLOUT, 0};
    poll(&output, 1, -1);
}

}  // namespace

bool WriteAllBytes(int descriptor, std::string_view bytes)
{
    const int endingSignals = EndingSignalsSoFar();
    while (!bytes.empty()) {
        const ssize_t written = write(descriptor, bytes.data(), bytes.size());
        if (written >= 0)
            bytes.remove_prefix(static_cast<std::size_t>(written));
        else if (errno == EAGAIN || errno == EWOULDBLOCK)
            WaitUntilWritable(descriptor);
        else if (errno != EINTR)
            return false;
        // A terminal whose output is stopped would hold the write for ever: a hang-up or termination ends it.
        if (EndingSignalsSoFar() != endingSignals) {
            errno = EINTR;
            return false;
        }
    }
    return true;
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

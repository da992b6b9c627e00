#include "platform/device/monotonic.h"

#include <time.h>

namespace {

constexpr long long NanosecondsPerSecond = 1'000'000'000;

}  // namespace

long long MonotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * NanosecondsPerSecond + now.tv_nsec;
}

void SleepUntil(long long nanoseconds)
{
    const timespec until{static_cast<time_t>(nanoseconds / NanosecondsPerSecond),
                         static_cast<long>(nanoseconds % NanosecondsPerSecond)};
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr);
}

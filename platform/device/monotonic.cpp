// SPDX-License-Identifier: MIT
#include "platform/device/monotonic.h"

#include <time.h>

namespace {

constexpr long long NanosecondsPerSecond = 1'000'000'000;

}  // namespace

long long MonotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Seconds and nanoseconds joined into one count: 2 s and 5 ns give 2000000005.
    return now.tv_sec * NanosecondsPerSecond + now.tv_nsec;
}

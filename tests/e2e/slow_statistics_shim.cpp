// SPDX-License-Identifier: MIT
// Preloaded by the tests that need tablerun.sta on a slow medium (a network share, a failing
// disk): every read of it waits a quarter of a second and brings at most a few bytes. A signal
// cuts the wait short, as it would a read the kernel can interrupt.
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <string>

namespace {

bool IsStatisticsFile(int descriptor)
{
    char target[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
    const ssize_t length = readlink(link.c_str(), target, sizeof target);
    const std::string name = "/tablerun.sta";
    return length >= static_cast<ssize_t>(name.size()) &&
           std::string(target + length - name.size(), name.size()) == name;
}

}  // namespace

extern "C" ssize_t read(int descriptor, void* bytes, size_t count)
{
    using Read = ssize_t (*)(int, void*, size_t);
    static const auto realRead = reinterpret_cast<Read>(dlsym(RTLD_NEXT, "read"));
    if (IsStatisticsFile(descriptor)) {
        const timespec quarterSecond{0, 250'000'000};
        nanosleep(&quarterSecond, nullptr);
        count = std::min<size_t>(count, 8);
    }
    return realRead(descriptor, bytes, count);
}

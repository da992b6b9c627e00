// SPDX-License-Identifier: MIT
// Preloaded by the tests that need a machine without libasound: as far as
// dlopen can tell, libasound.so.2 is not there. Every other library loads as usual.
#include <dlfcn.h>

#include <cstring>

extern "C" void* dlopen(const char* file, int mode)
{
    using Dlopen = void* (*)(const char*, int);
    static const auto realDlopen = reinterpret_cast<Dlopen>(dlsym(RTLD_NEXT, "dlopen"));
    if (file != nullptr && std::strstr(file, "libasound") != nullptr)
        return nullptr;
    return realDlopen(file, mode);
}

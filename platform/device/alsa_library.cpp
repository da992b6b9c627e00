// SPDX-License-Identifier: MIT
#include "platform/device/alsa_library.h"

#include <dlfcn.h>

namespace {

// Load fills in these fields, but LoadAlsaLibrary hands them out only when every symbol was found.
AlsaLibrary Alsa;

struct Symbol {
    const char* Name;
    void** Slot;  // where the function's address goes
};

// The address of a function-pointer field is recast as void** so that dlsym's void* result can be
// stored into it directly; this relies on the platform's POSIX rule for converting between object
// and function pointers.
template <typename Function>
void** SlotOf(Function& function)
{
    return reinterpret_cast<void**>(&function);
}

// Each library name is paired with the field that receives its address.
const Symbol Symbols[] = {
    {"snd_lib_error_set_handler", SlotOf(Alsa.snd_lib_error_set_handler)},
    {"snd_pcm_open", SlotOf(Alsa.snd_pcm_open)},
    {"snd_pcm_set_params", SlotOf(Alsa.snd_pcm_set_params)},
    {"snd_pcm_get_params", SlotOf(Alsa.snd_pcm_get_params)},
    {"snd_pcm_sw_params_sizeof", SlotOf(Alsa.snd_pcm_sw_params_sizeof)},
    {"snd_pcm_sw_params_current", SlotOf(Alsa.snd_pcm_sw_params_current)},
    {"snd_pcm_sw_params_get_boundary", SlotOf(Alsa.snd_pcm_sw_params_get_boundary)},
    {"snd_pcm_sw_params_set_start_threshold", SlotOf(Alsa.snd_pcm_sw_params_set_start_threshold)},
    {"snd_pcm_sw_params_set_silence_threshold", SlotOf(Alsa.snd_pcm_sw_params_set_silence_threshold)},
    {"snd_pcm_sw_params_set_silence_size", SlotOf(Alsa.snd_pcm_sw_params_set_silence_size)},
    {"snd_pcm_sw_params", SlotOf(Alsa.snd_pcm_sw_params)},
    {"snd_pcm_avail_update", SlotOf(Alsa.snd_pcm_avail_update)},
    {"snd_pcm_writei", SlotOf(Alsa.snd_pcm_writei)},
    {"snd_pcm_resume", SlotOf(Alsa.snd_pcm_resume)},
    {"snd_pcm_prepare", SlotOf(Alsa.snd_pcm_prepare)},
    {"snd_pcm_drop", SlotOf(Alsa.snd_pcm_drop)},
    {"snd_pcm_close", SlotOf(Alsa.snd_pcm_close)},
};

bool Load()
{
    // RTLD_NOW resolves everything at load time, so a broken library fails here rather than at the
    // first tone; RTLD_LOCAL keeps its symbols out of the global namespace.
    void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return false;
    for (const Symbol& symbol : Symbols) {
        *symbol.Slot = dlsym(library, symbol.Name);
        // One missing symbol unloads the library and fails the whole load. Fields set before it
        // stay set, but they are never handed out.
        if (*symbol.Slot == nullptr) {
            dlclose(library);
            return false;
        }
    }
    return true;  // kept loaded for the rest of the run
}

}  // namespace

const AlsaLibrary* LoadAlsaLibrary()
{
    // As a function-local static, Load runs only on the first call. Later calls reuse its result,
    // so a failed load is not retried.
    static const bool loaded = Load();
    return loaded ? &Alsa : nullptr;
}

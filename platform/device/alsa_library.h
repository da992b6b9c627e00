// SPDX-License-Identifier: MIT
#pragma once
// The few ALSA functions the speaker uses, taken from libasound when the first
// tone plays rather than linked: a machine without it still plays, silently.
// The fields keep the library's own names.
#include <alsa/asoundlib.h>

struct AlsaLibrary {
    decltype(&::snd_lib_error_set_handler) snd_lib_error_set_handler = nullptr;
    decltype(&::snd_pcm_open) snd_pcm_open = nullptr;
    decltype(&::snd_pcm_set_params) snd_pcm_set_params = nullptr;
    decltype(&::snd_pcm_get_params) snd_pcm_get_params = nullptr;
    decltype(&::snd_pcm_sw_params_sizeof) snd_pcm_sw_params_sizeof = nullptr;
    decltype(&::snd_pcm_sw_params_current) snd_pcm_sw_params_current = nullptr;
    decltype(&::snd_pcm_sw_params_get_boundary) snd_pcm_sw_params_get_boundary = nullptr;
    decltype(&::snd_pcm_sw_params_set_start_threshold) snd_pcm_sw_params_set_start_threshold = nullptr;
    decltype(&::snd_pcm_sw_params_set_silence_threshold) snd_pcm_sw_params_set_silence_threshold = nullptr;
    decltype(&::snd_pcm_sw_params_set_silence_size) snd_pcm_sw_params_set_silence_size = nullptr;
    decltype(&::snd_pcm_sw_params) snd_pcm_sw_params = nullptr;
    decltype(&::snd_pcm_avail_update) snd_pcm_avail_update = nullptr;
    decltype(&::snd_pcm_writei) snd_pcm_writei = nullptr;
    decltype(&::snd_pcm_resume) snd_pcm_resume = nullptr;
    decltype(&::snd_pcm_prepare) snd_pcm_prepare = nullptr;
    decltype(&::snd_pcm_drop) snd_pcm_drop = nullptr;
    decltype(&::snd_pcm_close) snd_pcm_close = nullptr;
};

// The library's functions, loaded on the first call; none when libasound.so.2
// or one of them is missing.
const AlsaLibrary* LoadAlsaLibrary();

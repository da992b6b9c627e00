// SPDX-License-Identifier: MIT
#pragma once
// The user's character set, taken from the environment.

// Set the character set from the environment; later calls do nothing.
void SetLocaleFromEnvironment();
// Whether glyphs can be written as UTF-8 (otherwise ASCII stand-ins), once the locale is set.
bool LocaleIsUtf8();

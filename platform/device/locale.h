#pragma once
// The user's character set, taken from the environment on first use.

// Whether glyphs can be written as UTF-8 (otherwise ASCII stand-ins).
bool LocaleIsUtf8();

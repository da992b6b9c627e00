// SPDX-License-Identifier: MIT
#pragma once
// What a locale's name says about its character set, whether or not the system has that locale.
#include <string_view>

// Whether the name's character set is UTF-8: "en_US.UTF-8", "de_DE.utf8",
// "sr_RS.UTF-8@latin"; not "C", "POSIX" or "en_US.ISO-8859-1".
bool LocaleNamesUtf8(std::string_view name);

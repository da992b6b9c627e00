// SPDX-License-Identifier: MIT
#include "platform/device/locale.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>

#include "platform/terminal/locale_name.h"

namespace {

bool Chosen = false;
bool Utf8 = false;

// The locale the environment names for the character set, in the C library's order.
const char* NamedLocale()
{
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"})
        if (const char* value = std::getenv(variable); value != nullptr && *value != '\0')
            return value;
    return "";
}

}  // namespace

void SetLocaleFromEnvironment()
{
    if (Chosen)
        return;
    Chosen = true;
    // Only the character set: numbers and files keep the C locale's formats. A
    // UTF-8 locale named but not generated here (en_US.UTF-8 after ssh from
    // another machine) still says the terminal is UTF-8.
    if (std::setlocale(LC_CTYPE, "") == nullptr && LocaleNamesUtf8(NamedLocale()))
        std::setlocale(LC_CTYPE, "C.UTF-8");
    Utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

bool LocaleIsUtf8()
{
    return Utf8;
}

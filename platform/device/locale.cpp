#include "platform/device/locale.h"

#include <clocale>
#include <cstring>
#include <langinfo.h>

namespace {

bool Chosen = false;
bool Utf8 = false;

}  // namespace

bool LocaleIsUtf8()
{
    if (Chosen)
        return Utf8;
    Chosen = true;
    // Only the character set: numbers and files keep the C locale's formats.
    std::setlocale(LC_CTYPE, "");
    Utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    return Utf8;
}

// SPDX-License-Identifier: MIT
#pragma once
// The site's files, served from one folder and nothing outside it: no "..", no dot files, no
// symbolic links, no folders listed.
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The names on the way from the site folder to the file an address path asks for ("/" is the
// index); none for a path that may not be served, whatever the folder holds.
std::optional<std::vector<std::string>> SitePathNames(std::string_view path);
// The type a file is sent as, by its name's ending.
const char* ContentTypeFor(std::string_view name);

struct SiteFile {
    int Descriptor = -1;  // open for reading; the caller closes it
    long long Size = 0;
    std::time_t Modified = 0;
};

// The site folder, opened once: its files are looked up below it, wherever the server runs.
// -1 when it cannot be opened.
int OpenSiteFolder(const std::string& folder);
// The regular file at the names below the site folder, reached through folders and no link;
// none when there is none.
std::optional<SiteFile> OpenSiteFile(int siteFolder, const std::vector<std::string>& names);

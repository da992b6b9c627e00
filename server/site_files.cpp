// SPDX-License-Identifier: MIT
#include "server/site_files.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t LongestPath = 1024;
constexpr std::size_t DeepestPath = 8;
const char IndexName[] = "index.html";

struct ContentType {
    std::string_view Ending;
    const char* Type;
};

const ContentType ContentTypes[] = {
    {".html", "text/html; charset=utf-8"},
    {".js", "text/javascript; charset=utf-8"},
    {".webmanifest", "application/manifest+json"},
    {".json", "application/json"},
    {".svg", "image/svg+xml"},
    {".png", "image/png"},
    {".ico", "image/x-icon"},
    {".wasm", "application/wasm"},
    {".css", "text/css; charset=utf-8"},
    {".txt", "text/plain; charset=utf-8"},
};

// A name that may stand in a path: not empty, no dot file (".." among them), no control code,
// no backslash that another system would take for a separator.
bool IsServedName(std::string_view name)
{
    return !name.empty() && name[0] != '.' &&
           std::none_of(name.begin(), name.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 32 || c == 127 || c == '\\'; });
}

// Opens name in folder without following a link there; -1 when that is not to be had.
int OpenBelow(int folder, const std::string& name, int flags)
{
    return openat(folder, name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
}

}  // namespace

std::optional<std::vector<std::string>> SitePathNames(std::string_view path)
{
    if (path.empty() || path[0] != '/' || path.size() > LongestPath)
        return std::nullopt;
    if (path == "/")
        return std::vector<std::string>{IndexName};
    std::vector<std::string> names;
    for (std::size_t start = 1;;) {
        const std::size_t slash = path.find('/', start);
        const std::string_view name = path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
        if (!IsServedName(name) || names.size() == DeepestPath)
            return std::nullopt;  // a path that ends in "/" asks for a folder's listing too
        names.emplace_back(name);
        if (slash == std::string_view::npos)
            return names;
        start = slash + 1;
    }
}

const char* ContentTypeFor(std::string_view name)
{
    for (const ContentType& type : ContentTypes)
        if (name.ends_with(type.Ending))
            return type.Type;
    return "application/octet-stream";
}

int OpenSiteFolder(const std::string& folder)
{
    return open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

std::optional<SiteFile> OpenSiteFile(int siteFolder, const std::vector<std::string>& names)
{
    int folder = siteFolder;
    for (std::size_t i = 0; i + 1 < names.size() && folder >= 0; ++i) {
        const int next = OpenBelow(folder, names[i], O_RDONLY | O_DIRECTORY);
        if (folder != siteFolder)
            close(folder);
        folder = next;
    }
    if (folder < 0)
        return std::nullopt;
    // Non-blocking, so that a FIFO put in the site never holds the server up.
    const int descriptor = OpenBelow(folder, names.back(), O_RDONLY | O_NONBLOCK);
    if (folder != siteFolder)
        close(folder);
    struct stat status {};
    if (descriptor < 0 || fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        if (descriptor >= 0)
            close(descriptor);
        return std::nullopt;
    }
    return SiteFile{descriptor, static_cast<long long>(status.st_size), status.st_mtime};
}

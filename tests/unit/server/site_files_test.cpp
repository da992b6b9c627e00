// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "server/site_files.h"
#include "support/files.h"

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

TEST(SitePathNames, TheNamesBelowTheSiteOrNoneForAPathThatMayNotBeServed)
{
    // The root maps to index.html, and each slash-separated part becomes one name.
    EXPECT_EQ(SitePathNames("/"), Names{"index.html"});
    EXPECT_EQ(SitePathNames("/tablerun.html"), Names{"tablerun.html"});
    EXPECT_EQ(SitePathNames("/test/tablerun.html"), (Names{"test", "tablerun.html"}));
    // Refused cases are empty or relative paths, "." and ".." parts, names starting with a dot,
    // empty parts from a trailing or doubled slash, backslashes, control bytes 0x01 and 0x7f, and
    // nine levels of depth. A single 1024-byte name is refused after the list.
    const char* refused[] = {
        "",  "tablerun.html", "/..", "/../etc/passwd", "/test/../../x", "/./index.html", "/.git/config",
        "/test/.hidden", "/test/", "//etc/passwd", "/a//b", "/a\\..\\b", "/tab\x01run.html", "/x\x7f",
        "/1/2/3/4/5/6/7/8/9",
    };
    for (const char* path : refused)
        EXPECT_FALSE(SitePathNames(path)) << path;
    EXPECT_FALSE(SitePathNames("/" + std::string(1024, 'a')));
}

TEST(ContentTypeFor, TheTypeByTheNamesEnding)
{
    // The type is chosen by the ending; an ending not in the table, such as .sta, falls back to
    // application/octet-stream.
    EXPECT_STREQ(ContentTypeFor("index.html"), "text/html; charset=utf-8");
    EXPECT_STREQ(ContentTypeFor("service-worker.js"), "text/javascript; charset=utf-8");
    EXPECT_STREQ(ContentTypeFor("tablerun.webmanifest"), "application/manifest+json");
    EXPECT_STREQ(ContentTypeFor("tablerun-192.png"), "image/png");
    EXPECT_STREQ(ContentTypeFor("tablerun.svg"), "image/svg+xml");
    EXPECT_STREQ(ContentTypeFor("tablerun.sta"), "application/octet-stream");
}

// Site holds regular files and, beside them, symbolic links and a FIFO. Outside holds the file
// that the outward links point at.
class SiteFiles : public ::testing::Test {
protected:
    TemporaryDirectory Site;
    TemporaryDirectory Outside;
    // The descriptor from OpenSiteFolder, which every OpenSiteFile call starts from. It stays -1
    // until SetUp and is closed in TearDown.
    int Folder = -1;

    void SetUp() override
    {
        WriteBytes(Site.Path / "index.html", "<html>");
        fs::create_directory(Site.Path / "test");
        WriteBytes(Site.Path / "test" / "page.html", "<p>");
        WriteBytes(Outside.Path / "secret", "secret");
        fs::create_symlink(Outside.Path / "secret", Site.Path / "secret.html");
        // A relative link to a file inside the site, used to show that even such a link is not
        // followed.
        fs::create_symlink("index.html", Site.Path / "again.html");
        fs::create_directory_symlink(Outside.Path, Site.Path / "out");
        // A named pipe. A blocking open for reading would wait for a writer, so serving it at all
        // would hang the test.
        mkfifo((Site.Path / "pipe.html").c_str(), 0644);
        Folder = OpenSiteFolder(Site.Path);
        ASSERT_GE(Folder, 0);
    }
    void TearDown() override { close(Folder); }

    // The file's bytes, or "none".
    std::string Served(const Names& names)
    {
        const std::optional<SiteFile> file = OpenSiteFile(Folder, names);
        if (!file)
            return "none";
        // Reads Size bytes from offset 0 and closes the descriptor it was given. The result is
        // "short" when fewer bytes come back than Size promised.
        std::string bytes(static_cast<std::size_t>(file->Size), '\0');
        const ssize_t got = pread(file->Descriptor, bytes.data(), bytes.size(), 0);
        close(file->Descriptor);
        return got == file->Size ? bytes : "short";
    }
};

TEST_F(SiteFiles, RegularFilesBelowTheSiteAreServedAndNothingElse)
{
    EXPECT_EQ(Served({"index.html"}), "<html>");
    EXPECT_EQ(Served({"test", "page.html"}), "<p>");
    EXPECT_EQ(Served({"secret.html"}), "none") << "a link out of the site";
    EXPECT_EQ(Served({"out", "secret"}), "none") << "a folder that is a link out of the site";
    EXPECT_EQ(Served({"again.html"}), "none") << "no link is followed, not even one within the site";
    EXPECT_EQ(Served({"test"}), "none") << "no folder is listed";
    EXPECT_EQ(Served({"pipe.html"}), "none") << "a FIFO neither hangs nor is served";
    EXPECT_EQ(Served({"missing.html"}), "none");
    // A name below a regular file cannot be opened as a folder.
    EXPECT_EQ(Served({"index.html", "x"}), "none");
}

}  // namespace

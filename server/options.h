// SPDX-License-Identifier: MIT
#pragma once
// The server's command line: where the class's tablerun.sta is kept, which pages are served,
// and where the server listens.
#include <optional>
#include <string>
#include <vector>

struct ServerOptions {
    std::string Folder = ".";     // where tablerun.sta is kept
    std::string Site;             // the pages served
    int Port = 8000;              // 0: any free port
    std::string Address = "127.0.0.1";  // this computer alone
    bool ClassNetwork = false;    // every address of this computer, for pupils' devices
    std::string Certificate;      // with Key: HTTPS, both PEM files
    std::string Key;
    int IdleSeconds = 60;         // a connection that sends nothing for this long is closed
};

struct OptionsRead {
    std::optional<ServerOptions> Options;
    bool HelpWanted = false;
    bool VersionWanted = false;
    std::string Error;  // neither options nor help nor version: what is wrong, for the usage
};

// The arguments after the program's name; defaultSite is where the package puts the pages.
OptionsRead ReadOptions(const std::vector<std::string>& arguments, const std::string& defaultSite);
std::string HelpText(const std::string& defaultSite);
std::string UsageText();

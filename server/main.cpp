// SPDX-License-Identifier: MIT
// pcgames-server: serves the games' pages and keeps the class's tablerun.sta in its folder.
#include <csignal>
#include <iostream>
#include <unistd.h>

#include "server/addresses.h"
#include "server/class_folder.h"
#include "server/file_keeper.h"
#include "server/http_server.h"
#include "server/options.h"
#include "server/site_files.h"

namespace {

// Ctrl-C, a termination, or the terminal closed: the server stops once the saves under way are done.
sigset_t StopSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    for (const int number : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&signals, number);
    return signals;
}

int Fail(const std::string& why, int exitCode = 1)
{
    std::cerr << "pcgames-server: " << why << '\n';
    return exitCode;
}

void SayWhereToOpen(const ServerOptions& options, int port)
{
    // getcwd with no buffer allocates one, freed below; where it fails, the folder as given is
    // shown.
    char* folder = getcwd(nullptr, 0);
    std::cout << "Keeping tablerun.sta in " << (folder != nullptr ? folder : options.Folder.c_str()) << '\n';
    free(folder);
    const bool thisComputer = !options.ClassNetwork && (options.Address == "127.0.0.1" || options.Address == "::1");
    std::cout << (thisComputer ? "Open on this computer (pupils' devices need --class-network):" : "Pupils open:");
    for (const std::string& address : AddressesToOpen(options, port))
        std::cout << ' ' << address;
    std::cout << "\nCtrl-C stops the server." << std::endl;
}

}  // namespace

int main(int argc, char** argv)
{
    const OptionsRead read = ReadOptions({argv + 1, argv + argc}, SITE_FOLDER);
    if (read.HelpWanted || read.VersionWanted) {
        std::cout << (read.HelpWanted ? HelpText(SITE_FOLDER) : "pcgames-server " VERSION "\n");
        return 0;
    }
    if (!read.Options) {
        std::cerr << "pcgames-server: " << read.Error << '\n' << UsageText();
        return 2;
    }
    const ServerOptions& options = *read.Options;
    // Every thread started from here on leaves the stop signals to the main one.
    const sigset_t stops = StopSignals();
    // Blocked before any thread starts, so the keeper and the library's threads inherit the mask
    // and the signals reach only sigwait below, not another thread's default action.
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);
    // A write to a connection the browser closed then fails instead of ending the process.
    std::signal(SIGPIPE, SIG_IGN);

    HttpServer server;
    // Opened before the chdir below, so a relative --site names a folder from where the server was
    // started.
    server.SiteFolder = OpenSiteFolder(options.Site);
    if (server.SiteFolder < 0)
        return Fail("no pages to serve in " + options.Site + " (name their folder with --site)");
    if (chdir(options.Folder.c_str()) != 0)
        return Fail("cannot keep tablerun.sta in " + options.Folder + ": no such folder to work in");
    // After the chdir, so the lock is on the class folder.
    if (!HoldFolderAlone())
        return Fail("another pcgames-server keeps the tablerun.sta of " + options.Folder);
    ClassFolderOpened opened = OpenClassFolder();
    if (opened.Fault.ErrorNumber != 0)
        return Fail(RunTimeErrorReport(opened.Fault.ErrorNumber, opened.Fault.WhatFailed), opened.Fault.ErrorNumber);
    FileKeeper keeper;
    // Started before the daemon, so the first request handed to it has a thread to do it.
    StartFileKeeper(keeper);
    server.Folder = &opened.Folder;
    server.Keeper = &keeper;
    const std::optional<int> port = StartHttpServer(server, options);
    if (!port) {
        // Stopped before returning, as a std::thread still joinable at destruction ends the
        // program.
        StopFileKeeper(keeper);
        return Fail("cannot listen on " + options.Address + " port " + std::to_string(options.Port));
    }
    SayWhereToOpen(options, *port);

    int signal = 0;
    // Sleeps until one of the stop signals comes.
    sigwait(&stops, &signal);
    // Keeper first, so saves handed before the stop are finished and their connections resumed
    // before the daemon goes.
    StopFileKeeper(keeper);
    StopHttpServer(server);
    return 0;
}

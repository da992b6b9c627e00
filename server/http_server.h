// SPDX-License-Identifier: MIT
#pragma once
// The server's HTTP side, on GNU libmicrohttpd: one thread waits on every connection with epoll,
// so that idle ones cost nothing but their socket; the class file's work goes to the file
// keeper while its connection waits aside. Addresses served: the site's files, and
// /class/tablerun.sta (GET the file, POST a run's results).
#include <string>

#include "server/class_folder.h"
#include "server/file_keeper.h"
#include "server/options.h"

struct MHD_Daemon;

struct HttpServer {
    MHD_Daemon* Daemon = nullptr;
    int SiteFolder = -1;
    bool Https = false;
    ClassFolder* Folder = nullptr;
    FileKeeper* Keeper = nullptr;
    std::string Certificate;  // the PEM texts, kept while the server runs
    std::string Key;
};

// The most connections at once, idle ones among them.
constexpr int MostConnections = 1000;

// Listens as the options say; the port it listens on (the one asked for, or the one the system
// gave for 0), or none, with why on standard error.
std::optional<int> StartHttpServer(HttpServer& server, const ServerOptions& options);
// Answers no more, once the file keeper has done its work (StopFileKeeper first).
void StopHttpServer(HttpServer& server);

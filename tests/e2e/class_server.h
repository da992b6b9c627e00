// SPDX-License-Identifier: MIT
#pragma once
// The class server as a teacher runs it, in a scratch folder on 127.0.0.1, and HTTP to it as
// clients send it: curl for what a browser or a script sends, a bare socket for what no client
// would (a request cut short, a connection that says nothing).
#include <arpa/inet.h>
#include <fcntl.h>
#include <csignal>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "child_process.h"
#include "support/files.h"

extern char** environ;

struct ClassServer {
    pid_t Process = -1;
    int Port = 0;
    std::string Address;  // "http://127.0.0.1:PORT/"
    std::string Said;     // what it printed as it started
};

// A site of a few pages, as the web build lays one out, in its own folder.
inline void MakeSite(const std::filesystem::path& site)
{
    std::filesystem::create_directories(site / "test");
    WriteBytes(site / "index.html", "<!doctype html><title>pcgames</title>");
    WriteBytes(site / "tablerun.html", "<!doctype html><title>tablerun</title>");
    WriteBytes(site / "tablerun.js", std::string(200000, '/'));
    WriteBytes(site / "test" / "tablerun.html", "<!doctype html><title>test</title>");
    WriteBytes(site / ".hidden", "hidden");
}

// Started in folder (its standard error going to errors) with the arguments after --site and
// --port 0; Process -1 when it ended or said no address within the deadline.
inline ClassServer StartClassServer(const std::filesystem::path& folder, const std::filesystem::path& site,
                                    const std::filesystem::path& errors, std::vector<std::string> arguments = {})
{
    ClassServer server;
    std::vector<std::string> command = {PCGAMES_SERVER_PATH, "--site", site, "--port", "0"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return server;
    server.Process = StartChild(command, environ, out[1], errors, folder);
    close(out[1]);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (server.Said.find('\n', server.Said.find("://")) == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
        pollfd ready{out[0], POLLIN, 0};
        char buffer[512];
        ssize_t got = 0;
        if (poll(&ready, 1, 200) > 0 && (got = read(out[0], buffer, sizeof buffer)) <= 0)
            break;
        server.Said.append(buffer, static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    }
    close(out[0]);
    const std::size_t scheme = server.Said.find("://");
    if (scheme == std::string::npos) {
        if (server.Process > 0) {
            kill(server.Process, SIGKILL);
            waitpid(server.Process, nullptr, 0);
        }
        server.Process = -1;
        return server;
    }
    const std::size_t start = server.Said.rfind(' ', scheme) + 1;
    server.Address = server.Said.substr(start, server.Said.find_first_of(" \n", scheme) - start);
    server.Port = std::atoi(server.Address.substr(server.Address.rfind(':') + 1).c_str());
    return server;
}

// Stops the server with the signal and waits for it: its exit code, 128 + the signal that ended it.
inline int StopClassServer(ClassServer& server, int signal = SIGTERM)
{
    if (server.Process <= 0)
        return -1;
    kill(server.Process, signal);
    int status = 0;
    waitpid(server.Process, &status, 0);
    server.Process = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

struct HttpReply {
    int Status = 0;  // 0: no answer
    std::string Headers;
    std::string Body;
};

// curl's answer to the request its arguments make (-s -i and the address are added).
inline HttpReply Curl(const std::string& address, std::vector<std::string> arguments = {})
{
    std::vector<std::string> command = {"curl", "-s", "-i", "--max-time", "20"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    command.push_back(address);
    std::string text = OutputOf(command, environ);
    HttpReply reply;
    // Past any interim answer (100 Continue) to the final one.
    for (std::size_t end; text.starts_with("HTTP/") && (end = text.find("\r\n\r\n")) != std::string::npos;) {
        reply.Status = std::atoi(text.substr(text.find(' ') + 1, 3).c_str());
        reply.Headers = text.substr(0, end + 2);
        text.erase(0, end + 4);
        if (reply.Status >= 200)
            break;
    }
    reply.Body = text;
    return reply;
}

// A save as a page sends it: POST of the pending save's text, text/plain, with more of curl's
// arguments (another header, say).
inline HttpReply PostSave(const ClassServer& server, const std::string& run, int save, const std::string& body,
                          std::vector<std::string> more = {})
{
    // The body through a file: curl's command line takes no NUL.
    char name[] = "/tmp/pcgames-save-XXXXXX";
    const int descriptor = mkstemp(name);
    const bool written = descriptor >= 0 && write(descriptor, body.data(), body.size()) == static_cast<ssize_t>(body.size());
    if (descriptor >= 0)
        close(descriptor);
    std::vector<std::string> arguments = {"-X", "POST", "-H", "Content-Type: text/plain", "--data-binary",
                                          std::string("@") + name};
    arguments.insert(arguments.end(), more.begin(), more.end());
    const HttpReply reply = written ? Curl(server.Address + "class/tablerun.sta?run=" + run + "&save=" + std::to_string(save),
                                           arguments)
                                    : HttpReply{};
    unlink(name);
    return reply;
}

// A bare connection to the server's port; -1 when none.
inline int Connect(int port)
{
    const int descriptor = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (descriptor >= 0 && connect(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
        return descriptor;
    if (descriptor >= 0)
        close(descriptor);
    return -1;
}

// Everything the server sends back on the connection until it closes it or timeoutMs passes
// without a byte.
inline std::string ReadUntilClosed(int descriptor, int timeoutMs = 10000)
{
    std::string reply;
    for (;;) {
        pollfd ready{descriptor, POLLIN, 0};
        char buffer[4096];
        if (poll(&ready, 1, timeoutMs) <= 0)
            return reply;
        const ssize_t got = read(descriptor, buffer, sizeof buffer);
        if (got <= 0)
            return reply;
        reply.append(buffer, static_cast<std::size_t>(got));
    }
}

// Whether the server has closed the connection (a read finds its end), looking for up to timeoutMs.
inline bool ClosedByServer(int descriptor, int timeoutMs)
{
    pollfd ready{descriptor, POLLIN, 0};
    char byte = 0;
    return poll(&ready, 1, timeoutMs) > 0 && recv(descriptor, &byte, 1, MSG_DONTWAIT) <= 0;
}

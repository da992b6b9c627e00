// SPDX-License-Identifier: MIT
#include "server/http_server.h"

#include <arpa/inet.h>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <iterator>
#include <microhttpd.h>
#include <netinet/in.h>
#include <optional>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "server/run_results.h"
#include "server/site_files.h"

namespace {

const char ClassFilePath[] = "/class/tablerun.sta";
// Any other path under this prefix is answered 404 rather than looked for among the site's files.
const char ClassPaths[] = "/class/";
constexpr int MostListenBacklog = 1024;
// A body sent on past the bound is taken in (and thrown away) up to this, for the refusal to be
// heard; beyond it the connection is closed.
constexpr std::size_t MostBodyBytesHeard = 4 * MostBodyBytes;
constexpr std::size_t MostPemBytes = 1024 * 1024;
constexpr int ExtraDescriptors = 64;  // beyond the connections: files, the listening socket, epoll

// One request's state between the calls the library makes for it.
struct Request {
    std::string Body;  // up to one byte over the bound, to tell that it was over
    // Counts every byte sent, kept or not, against MostBodyBytesHeard.
    std::size_t BodyBytes = 0;
    std::optional<Answer> Answered;  // by the file keeper, before the connection is resumed
};

bool Is(const char* method, const char* name)
{
    return std::strcmp(method, name) == 0;
}

const char* HeaderValue(MHD_Connection* connection, const char* name)
{
    return MHD_lookup_connection_value(connection, MHD_HEADER_KIND, name);
}

MHD_Result Send(MHD_Connection* connection, const Answer& answer, const char* cacheControl = "no-store")
{
    // The body is copied into the response, so the Answer may go once this returns.
    MHD_Response* response =
        MHD_create_response_from_buffer(answer.Body.size(), const_cast<char*>(answer.Body.data()), MHD_RESPMEM_MUST_COPY);
    if (response == nullptr)
        return MHD_NO;
    if (!answer.Body.empty())
        MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, answer.ContentType);
    MHD_add_response_header(response, MHD_HTTP_HEADER_CACHE_CONTROL, cacheControl);
    MHD_add_response_header(response, "X-Content-Type-Options", "nosniff");
    if (answer.RetryAfterSeconds > 0)
        MHD_add_response_header(response, MHD_HTTP_HEADER_RETRY_AFTER, std::to_string(answer.RetryAfterSeconds).c_str());
    if (answer.Status == MHD_HTTP_METHOD_NOT_ALLOWED)
        MHD_add_response_header(response, MHD_HTTP_HEADER_ALLOW, "GET, HEAD, POST");
    const MHD_Result queued = MHD_queue_response(connection, static_cast<unsigned>(answer.Status), response);
    // Queueing takes its own hold on the response; this drops the one made here.
    MHD_destroy_response(response);
    return queued;
}

Answer Said(int status, const std::string& line)
{
    return Answer{status, line + "\n"};
}

// "Tue, 15 Nov 1994 08:12:31 GMT"; the server never sets a locale, so the names are English.
std::string HttpDate(std::time_t time)
{
    std::tm utc{};
    gmtime_r(&time, &utc);
    char text[64];
    return std::string(text, std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &utc));
}

MHD_Result SendSiteFile(const HttpServer& server, MHD_Connection* connection, const char* path, const char* method)
{
    if (!Is(method, MHD_HTTP_METHOD_GET) && !Is(method, MHD_HTTP_METHOD_HEAD))
        return Send(connection, Said(MHD_HTTP_METHOD_NOT_ALLOWED, "the pages are only read"));
    const std::optional<std::vector<std::string>> names = SitePathNames(path);
    // A path SitePathNames refuses is never opened and is answered 404 like a missing file.
    const std::optional<SiteFile> file = names ? OpenSiteFile(server.SiteFolder, *names) : std::nullopt;
    if (!file)
        return Send(connection, Said(MHD_HTTP_NOT_FOUND, "no such page"));
    // Pages are looked at again on every visit, so a new version is seen at once; unchanged ones
    // cost a short answer.
    const std::string modified = HttpDate(file->Modified);
    const char* since = HeaderValue(connection, MHD_HTTP_HEADER_IF_MODIFIED_SINCE);
    // The browser sends back the Last-Modified text it was given, so plain string equality finds
    // an unchanged file; a date in any other form gets the whole file again.
    if (since != nullptr && modified == since) {
        // No response takes the descriptor here, so it is closed by hand.
        close(file->Descriptor);
        return Send(connection, Answer{MHD_HTTP_NOT_MODIFIED, {}}, "no-cache");
    }
    // On success the response owns the descriptor and the library closes it; on failure it stays
    // ours.
    MHD_Response* response = MHD_create_response_from_fd64(static_cast<uint64_t>(file->Size), file->Descriptor);
    if (response == nullptr) {
        close(file->Descriptor);
        return MHD_NO;
    }
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, ContentTypeFor(names->back()));
    MHD_add_response_header(response, MHD_HTTP_HEADER_CACHE_CONTROL, "no-cache");
    MHD_add_response_header(response, MHD_HTTP_HEADER_LAST_MODIFIED, modified.c_str());
    MHD_add_response_header(response, "X-Content-Type-Options", "nosniff");
    const MHD_Result queued = MHD_queue_response(connection, MHD_HTTP_OK, response);
    MHD_destroy_response(response);
    return queued;
}

// A save from a page of another site, which a pupil's browser would send for it unasked: refused.
bool FromAnotherSite(const HttpServer& server, MHD_Connection* connection)
{
    const char* origin = HeaderValue(connection, "Origin");
    const char* host = HeaderValue(connection, MHD_HTTP_HEADER_HOST);
    if (origin == nullptr)
        return false;  // not sent by a page: a program of the class's own
    return host == nullptr || std::string(origin) != (server.Https ? "https://" : "http://") + std::string(host);
}

MHD_Result AddArgument(void* query, MHD_ValueKind, const char* key, size_t keySize, const char* value, size_t valueSize)
{
    // A key with no value comes with a null pointer, kept as an empty string; MHD_YES goes on to
    // the next argument.
    static_cast<SaveRequest*>(query)->Query.emplace_back(std::string(key, keySize),
                                                         value == nullptr ? std::string() : std::string(value, valueSize));
    return MHD_YES;
}

SaveRequest SaveRequestOf(MHD_Connection* connection, Request& request)
{
    SaveRequest save;
    MHD_get_connection_values_n(connection, MHD_GET_ARGUMENT_KIND, AddArgument, &save);
    const char* type = HeaderValue(connection, MHD_HTTP_HEADER_CONTENT_TYPE);
    save.ContentType = type == nullptr ? "" : type;
    // The body is moved out, so the Request holds none after this.
    save.Body = std::move(request.Body);
    return save;
}

// The connection waits aside while the file keeper works out the answer, then takes it up again.
MHD_Result HandToKeeper(HttpServer& server, MHD_Connection* connection, Request& request, std::function<Answer()> work)
{
    // Suspended before it is handed, so the keeper cannot resume the connection before it is
    // suspended.
    MHD_suspend_connection(connection);
    // The Request is captured by reference; it stays in the connection's state until ForgetRequest
    // deletes it when the request ends.
    const bool handed = HandToFileKeeper(*server.Keeper, [connection, &request, work = std::move(work)] {
        // The answer is in place before the resume, so the next call of HandleRequest finds it.
        request.Answered = work();
        MHD_resume_connection(connection);
    });
    // Once the keeper is stopping the work is never run, so the connection is answered 503 here
    // and resumed.
    if (!handed) {
        request.Answered = Said(MHD_HTTP_SERVICE_UNAVAILABLE, "the server is stopping");
        MHD_resume_connection(connection);
    }
    // No response is queued: the library calls HandleRequest again after the resume, and that call
    // sends Answered.
    return MHD_YES;
}

MHD_Result ClassFileRequest(HttpServer& server, MHD_Connection* connection, const char* method, Request& request)
{
    if (Is(method, MHD_HTTP_METHOD_GET) || Is(method, MHD_HTTP_METHOD_HEAD))
        return HandToKeeper(server, connection, request, [] { return ClassFileAnswer(); });
    if (!Is(method, MHD_HTTP_METHOD_POST))
        return Send(connection, Said(MHD_HTTP_METHOD_NOT_ALLOWED, "the hall of fame is read with GET and saved with POST"));
    // The results are read here, on the library's thread; a refusal is answered at once, and only
    // the file work goes to the keeper.
    RunResultsRead read = ReadRunResults(SaveRequestOf(connection, request));
    if (!read.Results)
        return Send(connection, Said(read.Refused.Status, read.Refused.Reason));
    // Captured by reference: the folder is main's and outlives the daemon.
    ClassFolder& folder = *server.Folder;
    // The results move into the work, so it no longer depends on the Request's body.
    return HandToKeeper(server, connection, request,
                        [&folder, results = std::move(*read.Results)] { return SaveAnswer(folder, results); });
}

// At the first call, with the headers alone: what can be refused before any body.
MHD_Result FirstLook(const HttpServer& server, MHD_Connection* connection, const char* path, const char* method)
{
    // Only a POST to the class file is looked at; every other request goes on to the later calls.
    if (std::strcmp(path, ClassFilePath) != 0 || !Is(method, MHD_HTTP_METHOD_POST))
        return MHD_YES;
    if (FromAnotherSite(server, connection))
        return Send(connection, Said(MHD_HTTP_FORBIDDEN, "a page of another site may not save here"));
    const char* length = HeaderValue(connection, MHD_HTTP_HEADER_CONTENT_LENGTH);
    // Only a first check: a Content-Length that is missing or not a number passes here, and the
    // body is still cut at the bound as it comes.
    if (length != nullptr && std::strtoull(length, nullptr, 10) > MostBodyBytes)
        return Send(connection, Said(MHD_HTTP_CONTENT_TOO_LARGE, "a save holds at most " + std::to_string(MostBodyBytes) + " bytes"));
    return MHD_YES;
}

MHD_Result HandleRequest(void* cls, MHD_Connection* connection, const char* path, const char* method, const char*,
                         const char* upload, size_t* uploadSize, void** state)
{
    HttpServer& server = *static_cast<HttpServer*>(cls);
    if (*state == nullptr) {
        *state = new Request;
        // The first call of a request brings only its headers, and its state is made here for the
        // calls that follow.
        return FirstLook(server, connection, path, method);
    }
    Request& request = *static_cast<Request*>(*state);
    if (*uploadSize > 0) {
        request.BodyBytes += *uploadSize;
        // Room left to keep, up to one byte over the bound: with a bound of 100 and 60 kept, a
        // chunk of 50 adds 41, and 101 bytes tell the reader the body was over.
        const std::size_t room = MostBodyBytes + 1 - std::min(request.Body.size(), MostBodyBytes + 1);
        request.Body.append(upload, std::min(*uploadSize, room));
        *uploadSize = 0;
        return request.BodyBytes > MostBodyBytesHeard ? MHD_NO : MHD_YES;
    }
    // Set by the keeper before the resume: this call sends the answer the connection waited for.
    if (request.Answered)
        return Send(connection, *request.Answered);
    if (std::strcmp(path, ClassFilePath) == 0)
        return ClassFileRequest(server, connection, method, request);
    if (std::strncmp(path, ClassPaths, sizeof ClassPaths - 1) == 0)
        return Send(connection, Said(MHD_HTTP_NOT_FOUND, "the class keeps tablerun.sta alone"));
    return SendSiteFile(server, connection, path, method);
}

void ForgetRequest(void*, MHD_Connection*, void** state, MHD_RequestTerminationCode)
{
    // Called by the library as each request ends, however it ends, so the Request made at the
    // first call is freed once.
    delete static_cast<Request*>(*state);
    *state = nullptr;
}

// The library's own reports (a port taken, a request past its bounds), told as the server's.
void TellLibraryReport(void*, const char* format, va_list arguments)
{
    char text[1024];
    // Longer reports are cut to 1023 characters; the library's trailing newlines are dropped, as
    // the line adds its own.
    std::vsnprintf(text, sizeof text, format, arguments);
    std::string line = text;
    while (!line.empty() && line.back() == '\n')
        line.pop_back();
    std::cerr << "pcgames-server: " << line << '\n';
}

// The address to listen on, with the port; none for one that is no IP address.
std::optional<sockaddr_storage> ListenAddress(const ServerOptions& options)
{
    sockaddr_storage address{};
    // With --class-network the server listens on every IPv4 address, and the address in the
    // options plays no part.
    const std::string text = options.ClassNetwork ? "0.0.0.0" : options.Address;
    auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
    // The text is tried as IPv4 first, then IPv6; the port goes in network byte order.
    if (inet_pton(AF_INET, text.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(static_cast<uint16_t>(options.Port));
    } else if (inet_pton(AF_INET6, text.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(static_cast<uint16_t>(options.Port));
    } else {
        return std::nullopt;
    }
    return address;
}

std::optional<std::string> PemFile(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(in), {});
    if (!in.good() && !in.eof())
        return std::nullopt;
    // A file that cannot be opened or read, is empty, or is over MostPemBytes gives none.
    if (!in || text.empty() || text.size() > MostPemBytes)
        return std::nullopt;
    return text;
}

// Room for every connection, where the system lets a process have it.
void AllowDescriptors(int connections)
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return;
    // 1000 connections ask for 1064 descriptors: a soft limit of 1024 under a hard one of 4096 is
    // raised to 1064, under a hard one of 1050 only to 1050; a refused raise is ignored.
    const rlim_t wanted = static_cast<rlim_t>(connections + ExtraDescriptors);
    if (limit.rlim_cur < wanted) {
        limit.rlim_cur = std::min(wanted, limit.rlim_max);
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

}  // namespace

std::optional<int> StartHttpServer(HttpServer& server, const ServerOptions& options)
{
    std::optional<sockaddr_storage> address = ListenAddress(options);
    if (!address) {
        std::cerr << "pcgames-server: " << options.Address << " is no IP address to listen on\n";
        return std::nullopt;
    }
    // Suspend and resume must be allowed for HandToKeeper; the error log sends the library's
    // reports to TellLibraryReport.
    unsigned flags = MHD_USE_EPOLL_INTERNAL_THREAD | MHD_ALLOW_SUSPEND_RESUME | MHD_USE_ERROR_LOG;
    if (address->ss_family == AF_INET6)
        flags |= MHD_USE_IPv6;
    std::vector<MHD_OptionItem> items = {
        {MHD_OPTION_EXTERNAL_LOGGER, reinterpret_cast<intptr_t>(TellLibraryReport), nullptr},
        {MHD_OPTION_SOCK_ADDR, 0, &*address},
        {MHD_OPTION_CONNECTION_LIMIT, MostConnections, nullptr},
        {MHD_OPTION_CONNECTION_TIMEOUT, options.IdleSeconds, nullptr},
        {MHD_OPTION_LISTEN_BACKLOG_SIZE, MostListenBacklog, nullptr},
        {MHD_OPTION_NOTIFY_COMPLETED, reinterpret_cast<intptr_t>(ForgetRequest), nullptr},
    };
    if (!options.Certificate.empty()) {
        const std::optional<std::string> certificate = PemFile(options.Certificate);
        const std::optional<std::string> key = PemFile(options.Key);
        if (!certificate || !key || MHD_is_feature_supported(MHD_FEATURE_TLS) != MHD_YES) {
            // Names the certificate where it could not be read, else the key.
            std::cerr << "pcgames-server: cannot read " << (certificate ? options.Key : options.Certificate)
                      << " for HTTPS\n";
            return std::nullopt;
        }
        // The options point at these strings' data, held in the server rather than this block for
        // as long as the daemon runs; their terminating nulls end the texts.
        server.Certificate = *certificate;
        server.Key = *key;
        server.Https = true;
        flags |= MHD_USE_TLS;
        items.push_back({MHD_OPTION_HTTPS_MEM_CERT, 0, server.Certificate.data()});
        items.push_back({MHD_OPTION_HTTPS_MEM_KEY, 0, server.Key.data()});
    }
    items.push_back({MHD_OPTION_END, 0, nullptr});
    AllowDescriptors(MostConnections);
    server.Daemon = MHD_start_daemon(flags, static_cast<uint16_t>(options.Port), nullptr, nullptr, HandleRequest, &server,
                                     MHD_OPTION_ARRAY, items.data(), MHD_OPTION_END);
    if (server.Daemon == nullptr)
        return std::nullopt;  // the library has said why
    const MHD_DaemonInfo* info = MHD_get_daemon_info(server.Daemon, MHD_DAEMON_INFO_BIND_PORT);
    // For port 0 the system picks one, read back here; where the library cannot say, the port
    // asked for is returned.
    return info != nullptr ? info->port : options.Port;
}

void StopHttpServer(HttpServer& server)
{
    if (server.Daemon != nullptr)
        MHD_stop_daemon(server.Daemon);
    // Reset so a second stop does nothing.
    server.Daemon = nullptr;
}

// SPDX-License-Identifier: MIT
#include "server/addresses.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace {

// This computer's IPv4 addresses on its networks, the loopback left out.
std::vector<std::string> NetworkAddresses()
{
    std::vector<std::string> found;
    ifaddrs* interfaces = nullptr;
    // Where the list of interfaces cannot be had, none are found, and AddressesToOpen falls back
    // to the loopback.
    if (getifaddrs(&interfaces) != 0)
        return found;
    for (const ifaddrs* i = interfaces; i != nullptr; i = i->ifa_next) {
        // Skips entries with no address, those not IPv4, interfaces that are down, and the
        // loopback.
        if (i->ifa_addr == nullptr || i->ifa_addr->sa_family != AF_INET || (i->ifa_flags & IFF_UP) == 0 ||
            (i->ifa_flags & IFF_LOOPBACK) != 0)
            continue;
        char text[INET_ADDRSTRLEN];
        if (inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr, text, sizeof text))
            found.emplace_back(text);
    }
    freeifaddrs(interfaces);
    return found;
}

}  // namespace

std::vector<std::string> AddressesToOpen(const ServerOptions& options, int port)
{
    std::vector<std::string> hosts;
    if (options.ClassNetwork)
        hosts = NetworkAddresses();
    if (hosts.empty())
        hosts.push_back(options.ClassNetwork ? "127.0.0.1" : options.Address);
    const std::string scheme = options.Certificate.empty() ? "http://" : "https://";
    std::vector<std::string> addresses;
    for (const std::string& host : hosts) {
        const bool v6 = host.find(':') != std::string::npos;
        addresses.push_back(scheme + (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port) + "/");
    }
    return addresses;
}

// SPDX-License-Identifier: MIT
#pragma once
// The addresses pupils open, for the server to print.
#include <string>
#include <vector>

#include "server/options.h"

// "http://192.168.1.20:8000/": one for each address of this computer on its networks where the
// server listens on them all, else the one it listens on.
std::vector<std::string> AddressesToOpen(const ServerOptions& options, int port);

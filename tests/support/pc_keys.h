// SPDX-License-Identifier: MIT
#pragma once
// The PC's key codes as tests type them: the program's own names, and the scan codes of
// keys that only tests press.
#include "platform/keys.h"

constexpr int F1ScanCode = 59;
constexpr int UpScanCode = 72;
constexpr int LeftScanCode = 75;
constexpr int DeleteScanCode = 83;

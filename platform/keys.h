// SPDX-License-Identifier: MIT
#pragma once
// The PC's key codes, the one place they are named: a key gives a character
// code, or ExtendedKey followed by a scan code.

constexpr int ExtendedKey = 0;
constexpr int CtrlAKey = 1;
constexpr int BackspaceKey = 8;
constexpr int EnterKey = 13;
constexpr int CtrlSKey = 19;
constexpr int EscKey = 27;

constexpr int F3ScanCode = 61;
// A key the PC has no code for: a scan code that no wait reacts to (not F3,
// nor the codes of g, G, e and E that the drill's ready prompt tests).
constexpr int UnknownScanCode = 255;

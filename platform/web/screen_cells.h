// SPDX-License-Identifier: MIT
#pragma once
// The screen model as the page draws it: four bytes a cell, row by row over 25 x 80 cells.
#include <array>
#include <cstdint>

#include "platform/screen.h"

constexpr int BytesPerCell = 4;  // code, foreground + 1, background + 1 (0: start-up colour), blink

using ScreenCells = std::array<std::uint8_t, ScreenRows * ScreenMaxColumns * BytesPerCell>;

ScreenCells CellsOf(const ScreenModel& screen);

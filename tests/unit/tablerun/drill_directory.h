// SPDX-License-Identifier: MIT
#pragma once
// Tests of the drill's file steps, each in a fresh current directory of its own (the drill looks
// for its file there), on the drill's screen.
#include <gtest/gtest.h>

#include <filesystem>

#include "drill_screen.h"
#include "support/files.h"

class DrillDirectory : public testing::Test {
protected:
    void SetUp() override
    {
        Previous = std::filesystem::current_path();
        std::filesystem::current_path(Directory.Path);
        StartDrillScreen();
    }
    void TearDown() override { std::filesystem::current_path(Previous); }

    TemporaryDirectory Directory;
    std::filesystem::path Previous;
};

// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cerrno>
#include <new>

#include "double/fake_device.h"
#include "platform/errors.h"
#include "platform/program.h"

namespace {

// The exact report both tests expect for error 203, so running out of memory at start-up and the
// ENOMEM mapping must give the same words.
constexpr const char* OutOfMemoryReport = "run-time error 203: out of memory";

TEST(StartProgram, RunningOutOfMemoryEndsTheRunWithError203)
{
    FakeReset();
    char name[] = "probe";
    char argument[] = "?";
    char* argv[] = {name, argument, nullptr};
    StartProgram(2, argv);
    EXPECT_STREQ(CommandTail(), " ?");
    // StartProgram should have installed a new-handler. Running it through EndOfRun stands for an
    // allocation failing, and the run must then end with exit code 203 and the report above.
    const std::new_handler outOfMemory = std::get_new_handler();
    ASSERT_NE(outOfMemory, nullptr) << "memory running out would throw";
    const std::optional<ProgramEnded> end = EndOfRun(outOfMemory);
    ASSERT_TRUE(end);
    EXPECT_EQ(end->ExitCode, 203);
    EXPECT_EQ(end->Report, OutOfMemoryReport);
}

TEST(ErrorNumberFor, MemoryRunningOutIsError203ReadingOrWriting)
{
    for (bool reading : {false, true}) {
        // ENOMEM gives 203 whether the failure came while reading or writing, and with no extra
        // detail the report is the plain out-of-memory text.
        const int number = ErrorNumberFor(ENOMEM, reading);
        EXPECT_EQ(number, 203) << (reading ? "reading" : "writing");
        EXPECT_EQ(RunTimeErrorReport(number, {}), OutOfMemoryReport);
    }
}

}  // namespace

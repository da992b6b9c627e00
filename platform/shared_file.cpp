// SPDX-License-Identifier: MIT
#include "shared_file.h"

#include "device.h"

HeldFile HoldSharedFile(const std::string& name, const LockWait& wait)
{
    std::optional<HeldFile> held;
    // Each try's result is kept in held, and the test is whether that try got the file.
    WaitUntil([&held, &name] { return (held = DeviceTryHoldFile(name)).has_value(); }, wait);
    return *held;
}

void ReleaseSharedFile(const std::string& name, const FileRelease& release)
{
    DeviceReleaseFile(name, release);
}

// SPDX-License-Identifier: MIT
#pragma once
// One thread does every piece of work on the class folder's files, one after another, while the
// connections wait without holding the server up. One thread, because the locks runs share
// belong to a process: two threads of one would not keep each other out of tablerun.sta, and
// closing a file in one would give up the other's lock.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

struct FileKeeper {
    std::mutex Guard;
    std::condition_variable WorkCame;
    std::deque<std::function<void()>> Work;
    bool Stopping = false;
    std::thread Thread;
};

void StartFileKeeper(FileKeeper& keeper);
// Hands a piece of work to the keeper; false, and the work not done, once it is stopping.
bool HandToFileKeeper(FileKeeper& keeper, std::function<void()> work);
// Takes no more work, does what it was handed, and ends.
void StopFileKeeper(FileKeeper& keeper);

// SPDX-License-Identifier: MIT
#include "server/file_keeper.h"

namespace {

void KeepFiles(FileKeeper& keeper)
{
    for (;;) {
        std::function<void()> work;
        {
            std::unique_lock lock(keeper.Guard);
            // The predicate covers spurious wakeups and a notify that came before this wait.
            keeper.WorkCame.wait(lock, [&keeper] { return keeper.Stopping || !keeper.Work.empty(); });
            // Ends only with the queue empty, so work handed before StopFileKeeper is still done
            // before the thread ends.
            if (keeper.Work.empty())
                return;
            work = std::move(keeper.Work.front());
            keeper.Work.pop_front();
        }
        // Runs outside the lock, so connections can hand more work while a save is written.
        work();
    }
}

}  // namespace

void StartFileKeeper(FileKeeper& keeper)
{
    keeper.Thread = std::thread(KeepFiles, std::ref(keeper));
}

bool HandToFileKeeper(FileKeeper& keeper, std::function<void()> work)
{
    {
        std::lock_guard lock(keeper.Guard);
        if (keeper.Stopping)
            return false;
        keeper.Work.push_back(std::move(work));
    }
    keeper.WorkCame.notify_one();
    return true;
}

void StopFileKeeper(FileKeeper& keeper)
{
    {
        std::lock_guard lock(keeper.Guard);
        keeper.Stopping = true;
    }
    // Only one thread waits, so one notify suffices.
    keeper.WorkCame.notify_one();
    if (keeper.Thread.joinable())
        keeper.Thread.join();
}

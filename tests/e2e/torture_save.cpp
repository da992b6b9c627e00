// Kills tablerun with SIGKILL at random moments of its save, again and again, and counts what
// each kill left: the file as it was or as saved, or lost, mixed or unloadable, and the new
// files of killed saves that remain once the next run has saved. Half the runs save through a
// hard link, so the file is rewritten in place; half start from a file longer than the saved
// one, so an in-place rewrite must also cut it. Prints the figures; asserts nothing.
//
// Usage: torture_save RUNS
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "drill_session.h"
#include "support/files.h"
#include "tablerun/statistics.h"
#include "terminal_session.h"

namespace {

namespace fs = std::filesystem;

// Times of twelve and more digits: the save keeps eleven, so the file as saved loads other values.
std::string OldFile()
{
    std::string text = "<tablerun.sta>\r\n";
    for (int place = 1; place <= HallSize; ++place)
        text += "P" + std::to_string(place) + "\r\n" + std::to_string(place) + ".123456789012345\r\n";
    return text + "41\r\n";
}

const std::string LongTail(600, '#');  // after the count line: never read, but a rewrite must cut it

struct Figures {
    int Runs = 0;
    int Killed = 0;  // the others had ended by themselves before the kill
    int KeptOld = 0;
    int Saved = 0;
    int Lost = 0;        // no file, or none the drill knows: the hall of fame is gone
    int Mixed = 0;       // loads, but as neither the old table nor the saved one
    int Unloadable = 0;  // the next start would end with a run-time error
    int StraysAfterKill = 0;
    int StraysAfterNextRun = 0;
};

std::optional<Statistics> LoadsAs(const std::string& bytes, bool& unloadable)
{
    TextFile file = TextInMemory(bytes);
    const StatisticsRead read = ReadStatistics(file);
    unloadable = read.Fault.ErrorNumber != 0;
    return read.Read;
}

int Strays(const fs::path& directory)
{
    int strays = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory))
        strays += entry.path().filename().string().find(".saving-") != std::string::npos;
    return strays;
}

// Starts the drill in the directory and leaves it with E; the kill comes killAfter later, if given.
// The exit code, or -1 when the run stalled.
int RunAndLeave(const fs::path& directory, std::optional<std::chrono::microseconds> killAfter,
                std::chrono::microseconds* took = nullptr)
{
    SessionOptions options;
    options.WorkingDirectory = directory;
    SessionScope run(StartSession(ProgramPath("tablerun"), options));
    if (!WaitForScreenText(run.Session, ReadyPrompt))
        return -1;
    const auto start = std::chrono::steady_clock::now();
    SendKeys(run.Session, "e");
    if (killAfter) {
        std::this_thread::sleep_for(*killAfter);
        SendSignal(run.Session, SIGKILL);
    }
    int code = -1;
    if (!WaitForExit(run.Session, code))
        return -1;
    if (took != nullptr)
        *took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    return code;
}

void Classify(const std::string& bytes, bool present, const Statistics& old, const Statistics& saved, Figures& f)
{
    bool unloadable = false;
    const std::optional<Statistics> now = LoadsAs(bytes, unloadable);
    if (unloadable)
        ++f.Unloadable;
    else if (!present || !now)
        ++f.Lost;
    else if (*now == old)
        ++f.KeptOld;
    else if (*now == saved)
        ++f.Saved;
    else
        ++f.Mixed;
}

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 100;
    TemporaryDirectory directory;
    const fs::path file = directory.Path / "tablerun.sta";
    bool ignored = false;
    const Statistics old = *LoadsAs(OldFile(), ignored);

    // One whole save first: what it writes, and about how long a run takes from E to its end.
    WriteBytes(file, OldFile());
    std::chrono::microseconds took{};
    if (RunAndLeave(directory.Path, std::nullopt, &took) != 0) {
        std::fprintf(stderr, "torture_save: the drill did not start\n");
        return 1;
    }
    const Statistics saved = *LoadsAs(ReadBytes(file), ignored);
    std::mt19937 random(std::random_device{}());
    // The save comes early in that span: the end of the run is the summary line and the exit.
    std::uniform_int_distribution<long> moment(0, took.count() / 2);

    Figures f;
    for (int run = 0; run < runs; ++run) {
        fs::remove_all(directory.Path);
        fs::create_directory(directory.Path);
        WriteBytes(file, run % 4 < 2 ? OldFile() : OldFile() + LongTail);
        if (run % 2 == 1)
            fs::create_hard_link(file, directory.Path / "second name.sta");
        const int code = RunAndLeave(directory.Path, std::chrono::microseconds(moment(random)));
        if (code < 0) {
            std::fprintf(stderr, "torture_save: run %d stalled\n", run);
            continue;
        }
        ++f.Runs;
        f.Killed += code == 128 + SIGKILL;
        Classify(ReadBytes(file), fs::exists(file), old, saved, f);
        f.StraysAfterKill += Strays(directory.Path);
        if (fs::exists(file) && RunAndLeave(directory.Path, std::nullopt) == 0)
            f.StraysAfterNextRun += Strays(directory.Path);
    }
    std::printf("runs: %d, each killed at a random moment up to %ld us after E (half the time a run left alone takes)\n",
                f.Runs, static_cast<long>(took.count() / 2));
    std::printf("killed before their end: %d\n", f.Killed);
    std::printf("file as it was: %d\nfile as saved: %d\nlost: %d\nmixed: %d\nunloadable: %d\n", f.KeptOld, f.Saved,
                f.Lost, f.Mixed, f.Unloadable);
    std::printf("stray new files right after the kill: %d\nstray new files after the next run: %d\n",
                f.StraysAfterKill, f.StraysAfterNextRun);
    return f.Lost + f.Mixed + f.Unloadable + f.StraysAfterNextRun == 0 ? 0 : 1;
}

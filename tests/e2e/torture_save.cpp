// SPDX-License-Identifier: MIT
// Kills tablerun with SIGKILL during its save, again and again, and counts what each kill left:
// the file as it was or as saved, or lost, mixed, padded, unloadable or empty, and the new files
// of killed saves that remain once the next run has saved. The runs take turns: a save that
// replaces the file, one through a hard link (so the file is rewritten in place) killed at a
// random moment, the same killed at the entry of one step of the rewrite after another (through
// strace, so that every gap between two steps is hit), and the first save of all, with no file
// yet, killed at a random moment or at its steps in turn. The old files are a full one, one
// longer than the saved one (so a rewrite must also cut it), and a short one of three entries and
// no count line (so a rewrite must grow it). Prints the figures; asserts nothing.
//
// Usage: torture_save RUNS
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "drill_session.h"
#include "save_steps.h"
#include "support/files.h"
#include "tablerun/statistics.h"
#include "terminal_session.h"

namespace {

namespace fs = std::filesystem;

// Times of twelve and more digits: the save keeps eleven, so the file as saved loads other values.
std::string FullFile()
{
    std::string text = "<tablerun.sta>\r\n";
    for (int place = 1; place <= HallSize; ++place)
        text += "P" + std::to_string(place) + "\r\n" + std::to_string(place) + ".123456789012345\r\n";
    return text + "41\r\n";
}

const std::string LongTail(600, '#');  // after the count line: never read, but a rewrite must cut it

std::string ShortFile()
{
    return "<tablerun.sta>\r\nAB\r\n 1.5\r\nCD\r\n 2.5\r\nEF\r\n 3.5\r\n";
}

struct Figures {
    int Runs = 0;
    int Killed = 0;  // the others had ended by themselves before the kill
    int KeptOld = 0;
    int Saved = 0;
    int Lost = 0;        // no file, or none the drill knows: the hall of fame is gone
    int Mixed = 0;       // loads, but as neither the old table nor the saved one
    int Padded = 0;      // holds zero bytes no save wrote
    int Unloadable = 0;  // the next start would end with a run-time error
    int Empty = 0;       // a file of no bytes at all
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

// How a run is ended: left alone, killed a moment after E, or killed as it enters a step.
struct Kill {
    std::optional<std::chrono::microseconds> After;
    const SaveStep* AtStep = nullptr;
    bool FirstSave = false;  // the step's calls are counted on the name and folder too
};

// strace kills the drill as it enters the step's call.
SessionOptions UnderStrace(const fs::path& directory, const Kill& kill)
{
    SessionOptions options;
    options.Arguments = KillAtStep(directory, *kill.AtStep, kill.FirstSave);
    options.Arguments.push_back(ProgramPath("tablerun"));
    options.WorkingDirectory = directory;
    options.Environment = {UntracedLeaks};
    return options;
}

// Starts the drill in the directory and leaves it with E, to be killed as kill says.
// The exit code, or -1 when the run stalled.
int RunAndLeave(const fs::path& directory, const Kill& kill, std::chrono::microseconds* took = nullptr)
{
    SessionOptions options;
    options.WorkingDirectory = directory;
    if (kill.AtStep != nullptr)
        options = UnderStrace(directory, kill);
    SessionScope run(StartSession(kill.AtStep != nullptr ? "/usr/bin/strace" : ProgramPath("tablerun"), options));
    if (!WaitForScreenText(run.Session, ReadyPrompt))
        return -1;
    const auto start = std::chrono::steady_clock::now();
    SendKeys(run.Session, "e");
    if (kill.After) {
        std::this_thread::sleep_for(*kill.After);
        SendSignal(run.Session, SIGKILL);
    }
    int code = -1;
    if (!WaitForExit(run.Session, code))
        return -1;
    if (took != nullptr)
        *took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    return code;
}

// An old file (none for a first save), what it loads as, and what a whole save makes of it.
struct Shape {
    std::optional<std::string> Bytes;
    std::optional<Statistics> Old;
    Statistics Saved;
};

void Classify(const std::string& bytes, bool present, const Shape& shape, Figures& f)
{
    bool unloadable = false;
    const std::optional<Statistics> now = LoadsAs(bytes, unloadable);
    f.Padded += bytes.find('\0') != std::string::npos;
    if (present && bytes.empty())
        ++f.Empty;
    else if (unloadable)
        ++f.Unloadable;
    else if (!present && !shape.Old)
        ++f.KeptOld;  // no file before, and none yet
    else if (!present || !now)
        ++f.Lost;
    else if (now == shape.Old)
        ++f.KeptOld;
    else if (*now == shape.Saved)
        ++f.Saved;
    else
        ++f.Mixed;
}

// Puts the shape's old file in the directory, or none.
void PutOldFile(const fs::path& directory, const Shape& shape)
{
    if (shape.Bytes)
        WriteBytes(directory / "tablerun.sta", *shape.Bytes);
}

std::optional<Shape> ShapeOf(const fs::path& directory, const std::optional<std::string>& bytes,
                             std::chrono::microseconds& took)
{
    bool ignored = false;
    fs::remove(directory / "tablerun.sta");
    Shape shape{bytes, bytes ? LoadsAs(*bytes, ignored) : std::nullopt, {}};
    PutOldFile(directory, shape);
    if (RunAndLeave(directory, Kill{}, &took) != 0)
        return std::nullopt;
    shape.Saved = *LoadsAs(ReadBytes(directory / "tablerun.sta"), ignored);
    return shape;
}

// The runs take turns among these.
enum class RunKind { Replaced, InPlaceAtRandom, InPlaceAtAStep, FirstAtRandom, FirstAtAStep };
constexpr int RunKinds = 5;

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 100;
    TemporaryDirectory directory;
    const fs::path file = directory.Path / "tablerun.sta";

    // One whole save of each shape first: what it writes, and about how long a run takes from E to its end.
    std::chrono::microseconds took{};
    std::vector<Shape> shapes;
    for (const std::string& bytes : {FullFile(), FullFile() + LongTail, ShortFile()}) {
        const std::optional<Shape> shape = ShapeOf(directory.Path, bytes, took);
        if (!shape) {
            std::fprintf(stderr, "torture_save: the drill did not start\n");
            return 1;
        }
        shapes.push_back(*shape);
    }
    const std::optional<Shape> first = ShapeOf(directory.Path, std::nullopt, took);
    if (!first) {
        std::fprintf(stderr, "torture_save: the drill did not start without a file\n");
        return 1;
    }
    std::mt19937 random(std::random_device{}());
    // The save comes early in that span: the end of the run is the summary line and the exit.
    std::uniform_int_distribution<long> moment(0, took.count() / 2);

    Figures f;
    int steppedKills = 0;
    int firstSaves = 0;
    int steppedFirstKills = 0;
    for (int run = 0; run < runs; ++run) {
        const auto kind = static_cast<RunKind>(run % RunKinds);
        const bool firstSave = kind == RunKind::FirstAtRandom || kind == RunKind::FirstAtAStep;
        const Shape& shape = firstSave ? *first : shapes[static_cast<std::size_t>(run / RunKinds) % shapes.size()];
        fs::remove_all(directory.Path);
        fs::create_directory(directory.Path);
        PutOldFile(directory.Path, shape);
        if (kind == RunKind::InPlaceAtRandom || kind == RunKind::InPlaceAtAStep)
            fs::create_hard_link(file, directory.Path / "second name.sta");
        Kill kill{std::chrono::microseconds(moment(random))};
        if (kind == RunKind::InPlaceAtAStep)
            kill = Kill{std::nullopt, &InPlaceSteps[static_cast<std::size_t>(steppedKills++) % std::size(InPlaceSteps)]};
        if (kind == RunKind::FirstAtAStep)
            kill = Kill{std::nullopt,
                        &FirstSaveSteps[static_cast<std::size_t>(steppedFirstKills++) % std::size(FirstSaveSteps)], true};
        const int code = RunAndLeave(directory.Path, kill);
        if (code < 0) {
            std::fprintf(stderr, "torture_save: run %d stalled\n", run);
            continue;
        }
        ++f.Runs;
        firstSaves += firstSave;
        f.Killed += code == 128 + SIGKILL;
        Classify(ReadBytes(file), fs::exists(file), shape, f);
        f.StraysAfterKill += Strays(directory.Path);
        if (RunAndLeave(directory.Path, Kill{}) == 0)
            f.StraysAfterNextRun += Strays(directory.Path);
    }
    std::printf("runs: %d, of them %d first saves with no file yet; random kills up to %ld us after E (half the "
                "time a run left alone takes); %d kills at the entry of a step of the in-place rewrite, each of its "
                "%zu gaps in turn; %d kills at a step of the first save, each of its %zu in turn\n",
                f.Runs, firstSaves, static_cast<long>(took.count() / 2), steppedKills, std::size(InPlaceSteps),
                steppedFirstKills, std::size(FirstSaveSteps));
    std::printf("killed before their end: %d\n", f.Killed);
    std::printf("file as it was (or still none): %d\nfile as saved: %d\nlost: %d\nmixed: %d\npadded: %d\n"
                "unloadable: %d\nempty: %d\n",
                f.KeptOld, f.Saved, f.Lost, f.Mixed, f.Padded, f.Unloadable, f.Empty);
    std::printf("stray new files right after the kill: %d\nstray new files after the next run: %d\n",
                f.StraysAfterKill, f.StraysAfterNextRun);
    return f.Lost + f.Mixed + f.Padded + f.Unloadable + f.Empty + f.StraysAfterNextRun == 0 ? 0 : 1;
}

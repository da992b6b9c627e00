// SPDX-License-Identifier: MIT
// The class server as a teacher runs it, in a scratch folder on 127.0.0.1: its pages, the class's
// tablerun.sta read and saved over HTTP by curl, a terminal run of the drill in the same folder,
// the server killed while it saves, and requests that must change nothing.
#include <gtest/gtest.h>

#include <sys/mount.h>

#include <fstream>
#include <mutex>
#include <thread>

#include "class_server.h"
#include "drill_session.h"
#include "tablerun/records/pending_save.h"

namespace {

namespace fs = std::filesystem;

// The run ids pages draw: 32 lowercase hexadecimal digits.
std::string RunId(int number)
{
    // Thirty-two digits and the terminating NUL; "%032x" pads with zeros, so RunId(7) is
    // thirty-one zeros followed by "7", and the same number always gives the same run, which lets
    // a test send a save again as the same run.
    char id[33];
    std::snprintf(id, sizeof id, "%032x", number);
    return id;
}

// A run's pending save as its page keeps it: every game and entry since the run started, on the
// table it loaded.
std::string PendingSave(int games, std::vector<HallEntry> entries, const Statistics& loaded = {})
{
    RunStatistics run;
    run.Kept = loaded;
    run.NewGames = games;
    run.NewEntries = std::move(entries);
    // Shown is filled from Merged of the loaded table and this run before PendingSaveText reads
    // the run, so the text holds the table the page would show along with the new games and
    // entries.
    run.Shown = Merged(run.Kept, run);
    return PendingSaveText(run);
}

// What a run would load from the file; none for one it would not load.
std::optional<Statistics> Loaded(const std::string& bytes)
{
    TextFile file = TextInMemory(bytes);
    // Read is empty for bytes a run would refuse, so a test can tell a file that loads, old or
    // new, from a damaged one.
    return ReadStatistics(file).Read;
}

// Counts hall entries whose name matches exactly; the tests expect 1 to show that a save sent
// again, or sent from two places, neither lost its entry nor added it twice.
int TimesNamed(const Statistics& statistics, const std::string& name)
{
    return static_cast<int>(std::count_if(statistics.Hall.begin(), statistics.Hall.end(),
                                          [&name](const HallEntry& entry) { return entry.Name == name; }));
}

// Each test gets a fresh scratch folder holding the class folder, which is the server's working
// directory where tablerun.sta is kept, a site made by MakeSite, and the file that collects the
// server's standard error.
class ClassServerTest : public ::testing::Test {
protected:
    TemporaryDirectory Scratch;
    fs::path Folder = Scratch.Path / "class";
    fs::path Site = Scratch.Path / "site";
    fs::path Errors = Scratch.Path / "errors";
    ClassServer Server;
    // Set only by the full-disk test, so that TearDown unmounts only what was mounted.
    bool Mounted = false;  // a small file system on the folder

    void SetUp() override
    {
        fs::create_directory(Folder);
        MakeSite(Site);
    }
    void TearDown() override
    {
        // Stops the server before unmounting, since a process whose working directory is on a
        // mount keeps that mount busy; StopClassServer gives -1 and does nothing when the test
        // already stopped the server or never started one.
        StopClassServer(Server);
        if (Mounted)
            umount(Folder.c_str());
    }

    void Start(std::vector<std::string> arguments = {})
    {
        Server = StartClassServer(Folder, Site, Errors, std::move(arguments));
        // The server's standard error is printed with the failure, so a start that gave no address
        // shows why.
        ASSERT_GT(Server.Process, 0) << ReadBytes(Errors);
    }
    std::string File() const { return ReadBytes(Folder / "tablerun.sta"); }
    // The record kept beside tablerun.sta; the bad-request test compares it before and after, so a
    // refused save must change neither file.
    std::string Record() const { return ReadBytes(Folder / "tablerun.sta.runs"); }
    // The path has no leading slash because Address already ends in "/".
    HttpReply Get(const std::string& path, std::vector<std::string> arguments = {}) const
    {
        return Curl(Server.Address + path, std::move(arguments));
    }
};

TEST_F(ClassServerTest, ItSaysTheAddressToOpenAndServesTheSiteAndNothingOutsideIt)
{
    // A link inside the site to a file outside it; "errors.html" is in the refused list below, so
    // the server must not follow a link out of the site.
    fs::create_symlink(Errors, Site / "errors.html");
    Start();
    EXPECT_NE(Server.Said.find("Keeping tablerun.sta in " + Folder.string()), std::string::npos) << Server.Said;
    EXPECT_TRUE(Server.Address.starts_with("http://127.0.0.1:")) << Server.Said;

    const HttpReply index = Get("");
    EXPECT_EQ(index.Status, 200);
    EXPECT_EQ(index.Body, ReadBytes(Site / "index.html"));
    EXPECT_NE(index.Headers.find("Content-Type: text/html"), std::string::npos) << index.Headers;
    // MakeSite wrote 200000 slashes, so this checks that a large file arrives whole.
    EXPECT_EQ(Get("tablerun.js").Body.size(), 200000u);
    EXPECT_EQ(Get("test/tablerun.html").Status, 200);

    // Each path is sent with --path-as-is so that curl does not resolve ".." itself; folders, dot
    // files, missing files and the class's record all get the same 404, so the answer tells
    // nothing about what exists.
    const struct {
        const char* Path;
        int Status;
    } refused[] = {
        {"../errors", 404},       {"%2e%2e/errors", 404}, {"test/../../errors", 404}, {".hidden", 404},
        {"errors.html", 404},     {"test/", 404},         {"test", 404},              {"missing.html", 404},
        {"class/", 404},          {"class/other", 404},   {"class/tablerun.sta.runs", 404},
    };
    for (const auto& r : refused)
        EXPECT_EQ(Get(r.Path, {"--path-as-is"}).Status, r.Status) << r.Path;
    // A page accepts only reads; POST and DELETE on it get 405.
    EXPECT_EQ(Get("index.html", {"-X", "POST", "-d", "x"}).Status, 405);
    EXPECT_EQ(Get("index.html", {"-X", "DELETE"}).Status, 405);

    // -I makes curl send HEAD, which still has to carry Last-Modified.
    const HttpReply head = Get("", {"-I"});
    EXPECT_EQ(head.Status, 200);
    const std::size_t modified = head.Headers.find("Last-Modified: ");
    ASSERT_NE(modified, std::string::npos) << head.Headers;
    // 15 is the length of "Last-Modified: "; the date runs from there up to the header's carriage
    // return.
    const std::string date = head.Headers.substr(modified + 15, head.Headers.find('\r', modified) - modified - 15);
    EXPECT_EQ(Get("", {"-H", "If-Modified-Since: " + date}).Status, 304) << "a page seen before costs a short answer";
}

TEST_F(ClassServerTest, TheHallOfFameIsReadAndSavedAsTheDrillSavesIt)
{
    Start();
    const HttpReply none = Get("class/tablerun.sta");
    // 204 while the folder has no tablerun.sta yet.
    EXPECT_EQ(none.Status, 204) << "no file yet";
    // Run 1's first save: two games and ANN at 20.5.
    const HttpReply saved = PostSave(Server, RunId(1), 1, PendingSave(2, {{"ANN", 20.5}}));
    EXPECT_EQ(saved.Status, 200) << saved.Body;
    // The reply carries the file as saved, so a page takes the merged table without reading it
    // again.
    EXPECT_EQ(saved.Body, File());
    EXPECT_NE(saved.Headers.find("Cache-Control: no-store"), std::string::npos);
    const std::optional<Statistics> file = Loaded(File());
    ASSERT_TRUE(file);
    EXPECT_EQ(file->GamesPlayed, 2);
    EXPECT_EQ(file->Hall[0], (HallEntry{"ANN", 20.5}));
    const HttpReply read = Get("class/tablerun.sta");
    EXPECT_EQ(read.Status, 200);
    EXPECT_EQ(read.Body, File());
    // The file is served as bytes, not as text.
    EXPECT_NE(read.Headers.find("Content-Type: application/octet-stream"), std::string::npos) << read.Headers;
}

TEST_F(ClassServerTest, EveryBadRequestIsRefusedAndLeavesTheFileAsItWas)
{
    Start();
    const std::string run = RunId(7);
    // A first save of run 7 makes the file and record that every refused request below must leave
    // as they are.
    ASSERT_EQ(PostSave(Server, run, 1, PendingSave(1, {{"ANN", 20}})).Status, 200);
    const std::string file = File();
    const std::string record = Record();
    // A second save of the same run with two games and both entries; the cases below spoil one
    // part of it at a time, and the good body is finally accepted as save 2.
    const std::string good = PendingSave(2, {{"ANN", 20}, {"BO", 19}});
    const std::string save = "class/tablerun.sta?run=" + run + "&save=2";
    // In "a run in capitals", RunId(0xabc) ends in "abc" at positions 29 to 31, which are replaced
    // by "ABC", so only the case of the run's digits is wrong.
    const struct {
        const char* What;
        std::string Path;
        std::string Body;
        std::vector<std::string> Arguments;
        int Status;
    } cases[] = {
        {"no run", "class/tablerun.sta?save=2", good, {}, 400},
        {"no save", "class/tablerun.sta?run=" + run, good, {}, 400},
        {"save 0", "class/tablerun.sta?run=" + run + "&save=0", good, {}, 400},
        {"a run in capitals", "class/tablerun.sta?run=" + RunId(0xabc).replace(29, 3, "ABC") + "&save=2", good, {}, 400},
        {"another argument", save + "&x=1", good, {}, 400},
        {"run twice", save + "&run=" + run, good, {}, 400},
        {"a body that is no pending save", save, "ANN 20\r\n", {}, 400},
        {"the statistics file for a body", save, file, {}, 400},
        {"a name with a control code", save, PendingSave(2, {{"AN\x1bN", 20}}), {}, 400},
        {"a name of 21 characters", save, PendingSave(2, {{std::string(21, 'N'), 20}}), {}, 400},
        {"a time in thousandths", save, PendingSave(2, {{"BO", 19.001}}), {}, 400},
        {"a time of a day", save, PendingSave(2, {{"BO", 86400}}), {}, 400},
        {"more entries than games", save, PendingSave(1, {{"BO", 19}, {"CY", 18}}), {}, 400},
        {"more games than a run plays", save, PendingSave(100000, {}), {}, 400},
        {"a body over the bound", save, good + std::string(64 * 1024, ' '), {}, 413},
        {"JSON", save, good, {"-H", "Content-Type: application/json"}, 415},
        {"a page of another site", save, good, {"-H", "Origin: http://example.org"}, 403},
        {"a page opened as a file", save, good, {"-H", "Origin: null"}, 403},
        {"PUT", save, good, {"-X", "PUT"}, 405},
        {"DELETE", save, "", {"-X", "DELETE"}, 405},
        {"another file of the class", "class/other.sta?run=" + run + "&save=2", good, {}, 404},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = c.Arguments;
        // The body goes through a file, as in PostSave; text/plain is added only when the case
        // sets no Content-Type of its own, so the JSON case sends its header alone. Cases with an
        // empty body send no body at all.
        if (!c.Body.empty()) {
            const fs::path body = Scratch.Path / "body";
            WriteBytes(body, c.Body);
            arguments.insert(arguments.begin(), {"--data-binary", "@" + body.string()});
            if (std::none_of(arguments.begin(), arguments.end(),
                             [](const std::string& a) { return a.starts_with("Content-Type:"); }))
                arguments.insert(arguments.begin(), {"-H", "Content-Type: text/plain"});
        }
        const HttpReply reply = Get(c.Path, arguments);
        EXPECT_EQ(reply.Status, c.Status) << c.What << ": " << reply.Body;
        // A refusal always carries a body saying why.
        EXPECT_FALSE(reply.Body.empty()) << c.What << ": the reason is said";
        EXPECT_EQ(File(), file) << c.What;
        EXPECT_EQ(Record(), record) << c.What;
    }

    // What no client sends: a request that is no HTTP, a header past any bound, a body sent on
    // and on without a length.
    const std::string raw[] = {
        "HELLO\r\n\r\n",
        "GET / HTTP/1.1\r\nHost: x\r\nX: " + std::string(100000, 'x') + "\r\n\r\n",
        "POST /" + save + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/plain\r\nTransfer-Encoding: chunked\r\n\r\n",
    };
    for (const std::string& request : raw) {
        const int connection = Connect(Server.Port);
        ASSERT_GE(connection, 0);
        std::string sent = request;
        // 80 chunks of 0x1000 bytes make 327680 bytes with no length given up front, five times
        // the 64 KiB bound the body case above exceeds.
        if (request.find("chunked") != std::string::npos)
            for (int chunk = 0; chunk < 80; ++chunk)
                sent += "1000\r\n" + std::string(0x1000, ' ') + "\r\n";
        // MSG_NOSIGNAL keeps a server that closes early from ending the test with SIGPIPE; the
        // send then just fails.
        send(connection, sent.data(), sent.size(), MSG_NOSIGNAL);
        const std::string reply = ReadUntilClosed(connection, 5000);
        close(connection);
        // The server may close without a word or answer with a 4xx, but it must never answer as if
        // the request were good.
        EXPECT_TRUE(reply.empty() || reply.starts_with("HTTP/1.1 4")) << reply.substr(0, 80);
        EXPECT_EQ(File(), file);
    }
    // After all the refusals and raw connections, the good save is still taken.
    EXPECT_EQ(PostSave(Server, run, 2, good).Status, 200) << "the server answers on";
}

TEST_F(ClassServerTest, SavesFromSeveralPagesAtOnceAreEachCountedOnce)
{
    Start();
    constexpr int Runs = 8;
    constexpr int SavesARun = 3;
    // Each run's entry comes in its first save; its later saves add a game each. Every save is
    // sent twice, all of them at once, as pages that got no answer send them again.
    std::vector<std::thread> pages;
    std::mutex guard;
    std::vector<int> statuses;
    // 8 runs, 3 saves each and 2 copies of every save start 48 threads at once.
    for (int run = 0; run < Runs; ++run)
        for (int save = 1; save <= SavesARun; ++save)
            for (int copy = 0; copy < 2; ++copy)
                pages.emplace_back([&, run, save] {
                    // Save k says k games since the run started, so a run's saves overlap rather
                    // than add up, and the file must end with 3 games per run, 24 in all, however
                    // the copies interleave.
                    const std::string body = PendingSave(save, {{"PUPIL " + std::to_string(run), 40.0 + run}});
                    const int status = PostSave(Server, RunId(run + 1), save, body).Status;
                    std::lock_guard lock(guard);
                    statuses.push_back(status);
                });
    for (std::thread& page : pages)
        page.join();
    // Copies are answered 200 as well, as a page that got no answer needs to hear that its save
    // was taken.
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 200), Runs * SavesARun * 2);
    const std::optional<Statistics> file = Loaded(File());
    ASSERT_TRUE(file);
    EXPECT_EQ(file->GamesPlayed, Runs * SavesARun);
    for (int run = 0; run < Runs; ++run)
        EXPECT_EQ(TimesNamed(*file, "PUPIL " + std::to_string(run)), 1) << run;
}

// The drill played in a terminal uses the same folder and file as the server, so the two must
// merge rather than overwrite each other.
TEST_F(ClassServerTest, ATerminalRunInTheSameFolderMergesWithThePages)
{
    Start();
    // Before the terminal run starts, the file holds one game and PUPIL A.
    ASSERT_EQ(PostSave(Server, RunId(1), 1, PendingSave(1, {{"PUPIL A", 90}})).Status, 200);
    SessionScope drill(StartDrillIn(Folder));
    ASSERT_TRUE(WaitForText(drill.Session, 3, "OBTAINED PREVIOUS STATISTICS FROM tablerun.sta"));
    ASSERT_TRUE(WaitForScreenText(drill.Session, ReadyPrompt));
    // A pupil's save while the terminal run plays: the hall of fame the run shows holds it.
    ASSERT_EQ(PostSave(Server, RunId(2), 1, PendingSave(1, {{"PUPIL B", 91}})).Status, 200);
    ASSERT_TRUE(PlayGame(drill.Session, "TERM"));
    const std::string shown = ScreenText(drill.Session);
    EXPECT_NE(shown.find("PUPIL A"), std::string::npos) << shown;
    EXPECT_NE(shown.find("PUPIL B"), std::string::npos) << shown;
    // Three games: PUPIL A's, PUPIL B's saved while the run played, and the terminal's own.
    EXPECT_NE(shown.find("GAME PLAYED 3 TIMES"), std::string::npos) << shown;
    ASSERT_EQ(LeaveWithE(drill.Session), 0);
    // A save after the terminal run has left must merge with what that run wrote.
    ASSERT_EQ(PostSave(Server, RunId(3), 1, PendingSave(1, {{"PUPIL C", 92}})).Status, 200);

    const std::optional<Statistics> file = Loaded(File());
    ASSERT_TRUE(file);
    // Four games: the three above and PUPIL C's.
    EXPECT_EQ(file->GamesPlayed, 4);
    // The terminal's entry heads the hall.
    EXPECT_EQ(file->Hall[0].Name, "TERM");
    for (const char* name : {"PUPIL A", "PUPIL B", "PUPIL C"})
        EXPECT_EQ(TimesNamed(*file, name), 1) << name;
    EXPECT_EQ(Get("class/tablerun.sta").Body, File()) << "every page reads what the terminal run saved";
}

TEST_F(ClassServerTest, AServerKilledWhileItSavesLosesNothingAndTakesTheSavesSentAgain)
{
    // Twelve runs' saves are sent in each of four rounds; the server is killed in the first three
    // and left running in the last.
    constexpr int Runs = 12;
    constexpr int Kills = 3;
    // Each round sends every run's save at once and kills the server as the first answers come
    // back; the pages then send them again to the server started anew.
    for (int round = 0; round <= Kills; ++round) {
        Start();
        std::vector<std::thread> pages;
        // Reset for each round, so it counts only saves the current server answered.
        std::atomic<int> answered = 0;
        for (int run = 0; run < Runs; ++run)
            pages.emplace_back([&, run] {
                // Every round resends the same save of the same run, as a page that saw no answer
                // would.
                if (PostSave(Server, RunId(run + 1), 1, PendingSave(1, {{"PUPIL " + std::to_string(run), 50.0 + run}})).Status == 200)
                    ++answered;
            });
        if (round < Kills) {
            // Round 0 waits for one answer, round 1 for two and round 2 for three, so each kill
            // comes a little later in the saving; when the wait times out, the server is killed
            // anyway.
            WaitUntil([&] { return answered > round; }, 10000);
            // SIGKILL gives the server no chance to finish a write or remove a temporary file.
            StopClassServer(Server, SIGKILL);
        }
        // Threads whose server was killed come back with no 200, which is why answered can stay
        // below 12 in those rounds.
        for (std::thread& page : pages)
            page.join();
        // After an early kill no save may have been finished yet, so the file may not exist.
        if (fs::exists(Folder / "tablerun.sta")) {
            const std::optional<Statistics> file = Loaded(File());
            ASSERT_TRUE(file) << "round " << round << ": the file loads, old or new";
            // Never more than 12 games, although each save may have reached several servers.
            EXPECT_LE(file->GamesPlayed, Runs) << "round " << round;
        }
        if (round < Kills)
            continue;
        // Only the last server, left running, must answer every save.
        EXPECT_EQ(answered, Runs) << "every save answered by the last server";
    }
    const std::optional<Statistics> file = Loaded(File());
    ASSERT_TRUE(file);
    // Exactly 12 although each save was sent up to four times.
    EXPECT_EQ(file->GamesPlayed, Runs) << "no game lost, none counted twice";
    for (int run = 0; run < Runs; ++run)
        EXPECT_EQ(TimesNamed(*file, "PUPIL " + std::to_string(run)), 1) << run;
    // A save killed halfway leaves a file named "tablerun.sta.saving-" that a later save must
    // clear away.
    for (const fs::directory_entry& entry : fs::directory_iterator(Folder))
        EXPECT_FALSE(entry.path().filename().string().starts_with("tablerun.sta.saving-"))
            << "a killed save's new file outlives the next save: " << entry.path();
}

TEST_F(ClassServerTest, IdleAndSlowConnectionsAreClosedAndKeepNoPageWaiting)
{
    Start({"--timeout", "2"});
    std::vector<int> idle;
    // A hundred connections that never send a byte; one that failed to connect stays -1 and counts
    // as not closed below.
    for (int i = 0; i < 100; ++i)
        idle.push_back(Connect(Server.Port));
    const int slow = Connect(Server.Port);
    // Headers without the blank line that ends them, so the request is never complete.
    const std::string begun = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    send(slow, begun.data(), begun.size(), MSG_NOSIGNAL);
    // While the silent connections are still open, a real request must be served.
    const HttpReply page = Get("tablerun.html");
    EXPECT_EQ(page.Status, 200) << "a page loads while a hundred connections say nothing";
    EXPECT_TRUE(ClosedByServer(slow, 10000)) << "a request begun and never ended";
    int closed = 0;
    for (const int connection : idle) {
        // Only descriptors that connected and that the server closed within 10000 ms are counted.
        closed += connection >= 0 && ClosedByServer(connection, 10000) ? 1 : 0;
        close(connection);
    }
    close(slow);
    EXPECT_EQ(closed, 100);
}

TEST_F(ClassServerTest, HttpsWithTheCertificateAndKeyNamed)
{
    const fs::path key = Scratch.Path / "key.pem";
    const fs::path certificate = Scratch.Path / "certificate.pem";
    int status = 0;
    // execlp returns only when openssl could not be run; the string is then what the lambda gives
    // back.
    InChild(
        [&] {
            execlp("openssl", "openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj",
                   "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key.c_str(), "-out",
                   certificate.c_str(), nullptr);
            return std::string("no openssl");
        },
        status);
    // Skipped rather than failed where openssl made nothing.
    if (!fs::exists(certificate))
        GTEST_SKIP() << "openssl made no certificate here";
    Start({"--certificate", certificate, "--key", key});
    EXPECT_TRUE(Server.Address.starts_with("https://127.0.0.1:")) << Server.Said;
    EXPECT_EQ(Get("", {"--cacert", certificate}).Status, 200);
    EXPECT_EQ(Get("class/tablerun.sta", {"--cacert", certificate}).Status, 204);
    // A plain HTTP request on the same port gets no HTTP answer, so Curl reports status 0.
    EXPECT_EQ(Curl("http://127.0.0.1:" + std::to_string(Server.Port) + "/").Status, 0) << "no plain HTTP beside it";
}

TEST_F(ClassServerTest, WhatKeepsItFromStartingIsSaidWithItsExitCode)
{
    // Runs the server to its end with standard output discarded and standard error in Errors,
    // removed first so only this run's words are read; gives back its exit code, 128 plus the
    // signal when one ended it, and those words.
    const auto ended = [&](std::vector<std::string> arguments) {
        std::vector<std::string> command = {PCGAMES_SERVER_PATH};
        command.insert(command.end(), arguments.begin(), arguments.end());
        fs::remove(Errors);
        const pid_t child = StartChild(command, environ, -1, Errors, Folder);
        int status = 0;
        waitpid(child, &status, 0);
        return std::pair{WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), ReadBytes(Errors)};
    };
    // --help prints its text on standard output, and that text names --class-network.
    EXPECT_NE(OutputOf({PCGAMES_SERVER_PATH, "--help"}, environ).find("--class-network"), std::string::npos);
    EXPECT_EQ(ended({"--help"}).first, 0);
    const auto [badCode, badSaid] = ended({"--bogus"});
    // An unknown option ends with 2 and the usage on standard error.
    EXPECT_EQ(badCode, 2);
    EXPECT_NE(badSaid.find("usage: pcgames-server"), std::string::npos) << badSaid;
    // A site folder that does not exist ends with 1 and names --site.
    const auto [siteCode, siteSaid] = ended({"--site", (Scratch.Path / "none").string(), "--port", "0"});
    EXPECT_EQ(siteCode, 1);
    EXPECT_NE(siteSaid.find("--site"), std::string::npos) << siteSaid;

    // A statistics file whose third line is not a number the reader takes; the server refuses to
    // start, as the drill would.
    WriteBytes(Folder / "tablerun.sta", "<tablerun.sta>\r\nANN\r\n23,45\r\n");
    const auto [damagedCode, damagedSaid] = ended({"--site", Site.string(), "--port", "0"});
    EXPECT_EQ(damagedCode, 106) << "as a run in the folder would stop";
    EXPECT_NE(damagedSaid.find("run-time error 106: invalid numeric format in tablerun.sta, line 3"), std::string::npos)
        << damagedSaid;

    // Removed so that the next server can start, and the second start below fails only because the
    // first one is running.
    fs::remove(Folder / "tablerun.sta");
    Start();
    const auto [secondCode, secondSaid] = ended({"--site", Site.string(), "--port", "0"});
    EXPECT_EQ(secondCode, 1);
    EXPECT_NE(secondSaid.find("another pcgames-server"), std::string::npos) << secondSaid;
    // SIGTERM, the default of StopClassServer, ends the server with code 0.
    EXPECT_EQ(StopClassServer(Server), 0) << "Ctrl-C or a termination stops it cleanly";
}

TEST_F(ClassServerTest, AFullDiskIsAnsweredWithTheDrillsWordsAndTheSaveTakenOnceThereIsRoom)
{
    // A 64 KiB tmpfs laid over the class folder; mounting needs privileges, so the test is skipped
    // where it fails.
    Mounted = mount("tmpfs", Folder.c_str(), "tmpfs", 0, "size=64k") == 0;
    if (!Mounted)
        GTEST_SKIP() << "cannot mount a small file system here";
    Start();
    {
        std::ofstream filler(Folder / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        // Writes 4096-byte blocks until a write or flush fails, that is, until the file system is
        // full.
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
        }
    }
    const std::string save = PendingSave(1, {{"ANN", 20}});
    const HttpReply full = PostSave(Server, RunId(1), 1, save);
    EXPECT_EQ(full.Status, 507);
    EXPECT_TRUE(full.Body.starts_with("run-time error 101: cannot write tablerun.sta: No space left on device")) << full.Body;
    // A failed save leaves no partial tablerun.sta behind.
    EXPECT_FALSE(fs::exists(Folder / "tablerun.sta"));
    fs::remove(Folder / "filler");
    // The same run and save sent again are taken once there is room.
    const HttpReply later = PostSave(Server, RunId(1), 1, save);
    EXPECT_EQ(later.Status, 200) << later.Body;
    // value_or turns a file that does not load into 0 games, so that case fails the comparison
    // rather than throwing.
    EXPECT_EQ(Loaded(File()).value_or(Statistics{}).GamesPlayed, 1);
}

}  // namespace

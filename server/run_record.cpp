// SPDX-License-Identifier: MIT
#include "server/run_record.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/files/file_access.h"
#include "platform/files/textfile_save.h"
#include "platform/write_all.h"
#include "tablerun/records/statistics_file.h"

namespace {

// The record file's first line. WriteWhole compares the file's first bytes with it (sizeof minus
// the terminating NUL) to recognise its own file. ReadRunRecord requires it followed by a line
// end.
const char RecordHeader[] = "<tablerun.sta runs>";
constexpr std::size_t RunDigits = 32;
// Reading stops at 8 MiB. A line cut at that bound has no line end and is passed over.
constexpr std::size_t MostRecordBytes = 8 * 1024 * 1024;

// Accepts 0 to INT32_MAX only, so the later casts of save, games and entries to int cannot
// overflow.
std::optional<long> Number(std::string_view text)
{
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0 || value > INT32_MAX)
        return std::nullopt;
    return value;
}

// Splits at every single blank and keeps empty fields. For "ab c": blank=2 gives "ab", start=3;
// then blank=4 (the size) gives "c", start=5, and the loop ends. "a  b" gives "a", "", "b", so
// doubled blanks change the field count.
std::vector<std::string_view> Fields(std::string_view line)
{
    std::vector<std::string_view> fields;
    for (std::size_t start = 0; start <= line.size();) {
        const std::size_t blank = std::min(line.find(' ', start), line.size());
        fields.push_back(line.substr(start, blank - start));
        start = blank + 1;
    }
    return fields;
}

// A run is exactly 32 lowercase hexadecimal digits, as a page draws it.
bool IsRun(std::string_view text)
{
    return text.size() == RunDigits &&
           std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

struct RecordLine {
    std::string Run;
    CommittedSave Save;
    std::string Digest;  // a save about to be written; empty for one saved
};

// A line as RunRecordLine or UnderWayLine writes it, or none.
std::optional<RecordLine> ReadLine(std::string_view line)
{
    // Five fields are a saved line. Six are an under-way line whose last field is a 16-character
    // digest. Fields 1 to 4 are Save, Games, Entries and Day, in that order, as RunRecordLine
    // writes them.
    const std::vector<std::string_view> fields = Fields(line);
    if ((fields.size() != 5 && fields.size() != 6) || !IsRun(fields[0]))
        return std::nullopt;
    std::optional<long> numbers[4];
    for (int i = 0; i < 4; ++i)
        if (!(numbers[i] = Number(fields[i + 1])))
            return std::nullopt;
    if (fields.size() == 6 && fields[5].size() != 2 * sizeof(std::uint64_t))
        return std::nullopt;
    return RecordLine{std::string(fields[0]),
                      CommittedSave{static_cast<int>(*numbers[0]), static_cast<int>(*numbers[1]),
                                    static_cast<int>(*numbers[2]), *numbers[3]},
                      fields.size() == 6 ? std::string(fields[5]) : std::string()};
}

// operator[] adds a zeroed entry for an unknown run, so its first line always counts. After that
// the highest save wins, and an equal save number lets the later line replace the earlier.
void Commit(CommittedRuns& runs, const RecordLine& line)
{
    if (CommittedSave& kept = runs[line.Run]; line.Save.Save >= kept.Save)
        kept = line.Save;
}

// Everything the record file holds (up to its bound); none when it cannot be read.
std::optional<std::string> RecordFileText(const std::string& fileName, FileFault& fault)
{
    // A missing file is an empty record and not a fault. The fault is left as the caller had it.
    if (!FileExists(fileName))
        return std::string();
    TextFile file = OpenToRead(fileName, QuietWait());
    std::string text = ReadFileBytes(file, MostRecordBytes);
    // The fault is copied out before the file is closed.
    fault = file.Fault;
    CloseFile(file);
    if (fault.ErrorNumber != 0)
        return std::nullopt;
    return text;
}

// The whole record written anew, as a save writes tablerun.sta: whole or not at all. A file that
// may be another's is written only when it holds a record already.
FileFault WriteWhole(RunRecord& record)
{
    // Rewrites the file whole through OpenToSave and ReplaceContent.
    SaveOpening opening = OpenToSave(record.FileName, QuietWait());
    if (!opening.Target)
        return FileFault{FileAccessDenied, "cannot write " + record.FileName + ": " + opening.DeniedBecause};
    SaveTarget& target = *opening.Target;
    // The header is read only when opening the file has not already failed.
    const bool isRecord = target.Content.Fault.ErrorNumber == 0 &&
                          ReadFileBytes(target.Content, sizeof RecordHeader - 1) == RecordHeader;
    // A file that could not be read, or that may be another's and does not begin with the header,
    // is closed unwritten.
    if (target.Content.Fault.ErrorNumber != 0 || (target.MayBeAnothers && !isRecord)) {
        CloseFile(target);
        return target.Content.Fault.ErrorNumber != 0
                   ? target.Content.Fault
                   : FileFault{FileAccessDenied, "cannot write " + record.FileName + ": it may be another's file"};
    }
    const Replaced replaced = ReplaceContent(target, RunRecordText(record.Runs));
    CloseFile(target);
    // Another writer got in first, so the file is opened again and every check runs once more.
    if (replaced.AnotherRunMadeItFirst)
        return WriteWhole(record);
    // LinesAdded is reset only when the write succeeds, so after a failure RecordSave keeps trying
    // to write the whole record.
    if (replaced.Fault.ErrorNumber == 0)
        record.LinesAdded = 0;
    return replaced.Fault;
}

// One line at the file's end in one write; a write cut short is taken back, so that the next
// line starts a line of its own.
FileFault AddLine(const std::string& fileName, const std::string& line)
{
    // There is no O_CREAT, so a missing file is a fault here. O_APPEND puts every write at the
    // file's current end, and O_NOFOLLOW refuses a symbolic link.
    const int descriptor = open(fileName.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    // The size before writing is the length that a cut-short line is truncated back to.
    struct stat before {};
    if (descriptor < 0 || fstat(descriptor, &before) != 0 || !S_ISREG(before.st_mode)) {
        // The fault is taken before the descriptor is closed.
        const FileFault fault = FaultOf("write", fileName, false);
        if (descriptor >= 0)
            close(descriptor);
        return fault;
    }
    FileFault fault;
    if (!WriteAll(descriptor, line)) {
        fault = FaultOf("write", fileName, false);
        if (ftruncate(descriptor, before.st_size) != 0)
            fault.WhatFailed += " (and the line cut short stays)";
    }
    close(descriptor);
    return fault;
}

}  // namespace

// Without the header the text holds no runs. The header line itself fails ReadLine and is skipped.
CommittedRuns ReadRunRecord(std::string_view text, std::string_view fileDigest)
{
    CommittedRuns runs;
    if (!text.starts_with(std::string(RecordHeader) + "\n"))
        return runs;
    // This is the last line that read, not the file's last line. An under-way line followed only
    // by unreadable text still counts as the one the record ends on.
    std::optional<RecordLine> last;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        // A line is taken only with its line end: one a kill cut short is not.
        if (end < text.size())
            if (std::optional<RecordLine> line = ReadLine(text.substr(start, end - start))) {
                // An under-way line counts only when it is the last one read and the file's digest
                // matches its digest. Any other under-way line is never committed.
                if (line->Digest.empty())
                    Commit(runs, *line);
                last = std::move(line);
            }
        start = end + 1;
    }
    if (last && !last->Digest.empty() && last->Digest == fileDigest)
        Commit(runs, *last);
    return runs;
}

std::string RunRecordLine(const std::string& run, const CommittedSave& save)
{
    // Writes "run save games entries day" and a line end: the five fields ReadLine expects.
    return run + " " + std::to_string(save.Save) + " " + std::to_string(save.Games) + " " + std::to_string(save.Entries) +
           " " + std::to_string(save.Day) + "\n";
}

std::string UnderWayLine(const std::string& run, const CommittedSave& save, std::string_view digest)
{
    std::string line = RunRecordLine(run, save);
    // The digest goes in before the line end, making the sixth field.
    line.insert(line.size() - 1, " " + std::string(digest));
    return line;
}

// The 64-bit FNV-1a offset basis and prime. "%016llx" zero-pads to 16 digits, the length ReadLine
// checks for.
std::string TextDigest(std::string_view text)
{
    std::uint64_t digest = 14695981039346656037ULL;
    for (const char c : text)
        digest = (digest ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    char hex[2 * sizeof digest + 1];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(digest));
    return hex;
}

std::string RunRecordText(const CommittedRuns& runs)
{
    std::string text = std::string(RecordHeader) + "\n";
    // The runs come out in the map's own order. Each run appears once, so the order does not
    // change what ReadRunRecord reads.
    for (const auto& [run, save] : runs)
        text += RunRecordLine(run, save);
    return text;
}

void ForgetOldRuns(CommittedRuns& runs, long today)
{
    // A run saved exactly 60 days before today is kept. One saved 61 days before is dropped.
    std::erase_if(runs, [today](const auto& run) { return today - run.second.Day > DaysRunsAreKept; });
    if (runs.size() <= MostRunsKept)
        return;
    std::vector<long> days;
    for (const auto& run : runs)
        days.push_back(run.second.Day);
    // nth_element puts the (size − MostRunsKept + 1)th earliest day here. With 20003 runs that is
    // the 4th earliest. Runs on earlier days are dropped and runs on that day stay. So ties can
    // leave more than MostRunsKept runs: with days 1, 1, 2, 2, … only the two runs on day 1 go,
    // leaving 20001.
    const auto newestForgotten = days.begin() + static_cast<std::ptrdiff_t>(runs.size() - MostRunsKept);
    std::nth_element(days.begin(), newestForgotten, days.end());
    const long firstDayKept = *newestForgotten;
    std::erase_if(runs, [firstDayKept](const auto& run) { return run.second.Day < firstDayKept; });
}

RunRecordOpened OpenRunRecord(const std::string& fileName, long today, std::string_view fileDigest)
{
    RunRecordOpened opened;
    opened.Record.FileName = fileName;
    const std::optional<std::string> text = RecordFileText(fileName, opened.Fault);
    // A record that cannot be read is returned with its fault and is not written.
    if (!text)
        return opened;
    opened.Record.Runs = ReadRunRecord(*text, fileDigest);
    ForgetOldRuns(opened.Record.Runs, today);
    // Writing the record whole also drops the under-way and repeated lines read in.
    opened.Fault = WriteWhole(opened.Record);
    return opened;
}

FileFault RecordSaveUnderWay(RunRecord& record, const std::string& run, const CommittedSave& save,
                             std::string_view digest)
{
    // Counted even if the write fails. Runs is not changed here: a save counts in memory only
    // through RecordSave.
    ++record.LinesAdded;
    return AddLine(record.FileName, UnderWayLine(run, save, digest));
}

FileFault RecordSave(RunRecord& record, const std::string& run, const CommittedSave& save)
{
    // The save is kept in memory before any write, so WriteWhole below includes it.
    record.Runs[run] = save;
    // Under-way lines count too. Once more than MostRunsKept lines have been added, the record is
    // rewritten whole, using the save's day as today, in place of appending this line.
    if (++record.LinesAdded > MostRunsKept) {
        ForgetOldRuns(record.Runs, save.Day);
        return WriteWhole(record);
    }
    return AddLine(record.FileName, RunRecordLine(run, save));
}

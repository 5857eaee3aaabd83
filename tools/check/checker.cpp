// The checker's helpers: lines that name a record, the records of a loaded file,
// record bytes quoted for a line.

#include "tools/check/checker.h"

#include "platform/cp437.h"

#include <algorithm>

namespace km3::check {

// fileNo indexes Files unchecked, so it must lie in 0 to LastLoaded. A recordNo of 0 leaves the
// record out, for a line about the member as a whole.
void Report(Checker& c, int fileNo, int recordNo, const std::string& what) {
    std::string line = c.Files[static_cast<size_t>(fileNo)].Member;
    if (recordNo > 0)
        line += " record " + std::to_string(recordNo);
    c.Lines.push_back(line + ": " + what);
}

// The line is built and added first, so that its finished text is the key; a repeat is then taken
// off again. Lines added through Report alone are not in the set and do not suppress one here.
void ReportOnce(Checker& c, int fileNo, int recordNo, const std::string& what) {
    Report(c, fileNo, recordNo, what);
    if (!c.Reported.insert(c.Lines.back()).second)
        c.Lines.pop_back();
}

bool Loaded(const Checker& c, int fileNo) {
    return c.Files[static_cast<size_t>(fileNo)].Loaded;
}

int Count(const Checker& c, int fileNo) {
    return static_cast<int>(c.Files[static_cast<size_t>(fileNo)].Records.size());
}

// The static empty string gives an out-of-range number something lasting to refer to. Records
// count from 1: in a file of 20, record 20 is the last and 0 or 21 gives the empty text.
const std::string& Text(const Checker& c, int recordNo, int fileNo) {
    static const std::string None;
    const auto& records = c.Files[static_cast<size_t>(fileNo)].Records;
    if (recordNo < 1 || recordNo > static_cast<int>(records.size()))
        return None;
    return records[static_cast<size_t>(recordNo - 1)];
}

const std::string& Member(const Checker& c, int fileNo) {
    return c.Files[static_cast<size_t>(fileNo)].Member;
}

FileRecords Records(const Checker& c, int fileNo) {
    return RecordsOf(static_cast<uint8_t>(fileNo), c.Files[static_cast<size_t>(fileNo)].Records);
}

std::string Counted(size_t count, std::string_view what) {
    return std::to_string(count) + " " + std::string(what) + (count == 1 ? "" : "s");
}

std::string Shown(std::string_view text) {
    return QuotedBytes(text);
}

std::string Quoted(std::string_view text) {
    return "\"" + Shown(text) + "\"";
}

// Strips blanks only, no tabs or other control bytes; a text of nothing but blanks becomes empty.
std::string Trimmed(std::string_view text) {
    size_t begin = text.find_first_not_of(' ');
    if (begin == std::string_view::npos)
        return std::string();
    size_t end = text.find_last_not_of(' ');
    return std::string(text.substr(begin, end - begin + 1));
}

// substr stops at the end of a short text, which then simply compares unequal; an empty start
// matches every text.
bool BeginsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

// The empty text needs its own test, since all_of would accept it.
bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

size_t Visible(std::string_view text) {
    return static_cast<size_t>(VisibleLength(text));
}

}  // namespace km3::check

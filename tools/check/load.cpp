// Loading, as the program does at start-up: every data file the program opens, found
// in the directory as the program finds it, unpacked and expanded with the
// dictionary; the sizes start-up takes from the memory budget.

#include "tools/check/checker.h"

#include "catalog/datafiles.h"
#include "catalog/directory.h"

namespace km3::check {

namespace {

// The first code whose word lies beyond the dictionary. The program gives such a
// word, and a blank run without its count, as the empty word; so does the
// expansion here.
void ReportDamagedCodes(Checker& c, int fileNo, int recordNo, const RecordCodes& codes,
                        const std::vector<std::string>& words) {
    // Ends at the first damaged code, so a record gets at most one such report however many of its
    // codes are bad.
    for (uint16_t code : codes) {
        size_t wordNo = WordNoOf(code);
        // Word numbers count from 1, so the number equal to words.size() is still the last word:
        // with 500 words, 500 passes and 501 is reported.
        if (wordNo > words.size()) {
            Report(c, fileNo, recordNo,
                   "damaged: word number " + std::to_string(wordNo) + " lies beyond the dictionary's " +
                       std::to_string(words.size()) + " words");
            return;
        }
    }
}

}  // namespace

// Looks up a member by name and gives a view of its bytes, not a copy. When it gives nothing it
// has already added the line that says why, so callers just go on without reporting. The text
// whenMissing tells what the program does without the member.
std::optional<std::span<const uint8_t>> MemberBytes(Checker& c, std::string_view name,
                                                    std::string_view whenMissing) {
    // The directory must have been read before the call; CheckLogo tests c.Directory for this
    // reason.
    const ArchiveDirectory& directory = *c.Directory;
    int memberNo = OpenedEntry(directory.Entries, name);
    if (memberNo != 0)
        return MemberData(c.Archive, directory.Entries[static_cast<size_t>(memberNo - 1)]);
    // This second lookup only chooses the wording, between a name stored differently and no such
    // member. Either way the member counts as not found.
    int similar = FindMember(directory, name);
    if (similar != 0)
        c.Lines.push_back(UpperName(name) + ": stored as " +
                          Quoted(directory.Entries[static_cast<size_t>(similar - 1)].Name) +
                          ": the program asks for the name in capitals and never finds it");
    else
        c.Lines.push_back(UpperName(name) + ": missing: " + std::string(whenMissing));
    return std::nullopt;
}

// Size limit for one member. A size equal to MaxDataFileSize still passes, which is why the
// message gives the limit plus one as the number to stay below. Reports by itself, as MemberBytes
// does.
bool FitsLoader(Checker& c, std::string_view member, size_t size) {
    if (size <= MaxDataFileSize)
        return true;
    c.Lines.push_back(std::string(member) + ": " + std::to_string(size) +
                      " bytes; the program loads only members below " + std::to_string(MaxDataFileSize + 1) +
                      " bytes (64 KB)");
    return false;
}

// Fills the checker in a fixed order: member names, directory, packed data files, dictionary,
// expanded records, then the sizes for the memory check. A bad file only adds a line and the rest
// goes on, so one run reports as much as it can; only an unreadable directory ends the work early.
void LoadMembers(Checker& c, std::span<const uint8_t> archive, std::string_view archiveName) {
    // Set before the directory is read, so the names are there even when the early return below is
    // taken.
    for (int fileNo = 1; fileNo <= DataFile::LastLoaded; ++fileNo)
        c.Files[static_cast<size_t>(fileNo)].Member = UpperName(DataFileNames[fileNo]);

    c.Archive = archive;
    try {
        c.Directory = ReadArchiveDirectory(archive, archiveName);
    } catch (const ToolFailure& failure) {
        c.Lines.push_back(failure.Text);
        return;
    }
    const ArchiveDirectory& directory = *c.Directory;
    if (directory.Entries.size() > static_cast<size_t>(MemberLimit))
        c.Lines.push_back(std::string(archiveName) + ": " + std::to_string(directory.Entries.size()) +
                          " members; the program refuses a directory of more than " +
                          std::to_string(MemberLimit));

    for (int fileNo = 1; fileNo <= DataFile::LastLoaded; ++fileNo) {
        // The dictionary unpacks to words, not to record codes, so it has its own step below.
        if (fileNo == DataFile::Dictionary)
            continue;
        LoadedFile& file = c.Files[static_cast<size_t>(fileNo)];
        auto bytes = MemberBytes(c, file.Member, "the program stops at start-up");
        if (!bytes || !FitsLoader(c, file.Member, bytes->size()))
            continue;
        try {
            file.Codes = UnpackDataFile(*bytes, file.Member + ": damaged");
            // Set only after unpacking has returned; a ToolFailure skips this line and the two
            // sizes after it.
            file.Loaded = true;
            c.Sizes.FileBytes[static_cast<size_t>(fileNo)] = static_cast<int64_t>(bytes->size());
            c.Sizes.Counts[static_cast<size_t>(fileNo)] = static_cast<int64_t>(file.Codes.size());
        } catch (const ToolFailure& failure) {
            c.Lines.push_back(failure.Text);
        }
    }

    std::vector<std::string> words;
    // Tells a dictionary that could not be read from one that was read and holds no words; the
    // list is empty in both cases.
    bool haveWords = false;
    auto dictionary = MemberBytes(c, DictionaryMember, "the program stops at start-up");
    if (dictionary && FitsLoader(c, DictionaryMember, dictionary->size())) {
        try {
            words = UnpackDictionary(*dictionary, std::string(DictionaryMember) + ": damaged");
            haveWords = true;
            c.Sizes.FileBytes[DataFile::Dictionary] = static_cast<int64_t>(dictionary->size());
            c.Sizes.Counts[DataFile::Dictionary] = static_cast<int64_t>(words.size());
        } catch (const ToolFailure& failure) {
            c.Lines.push_back(failure.Text);
        }
    }
    for (size_t w = 0; w < words.size(); ++w)
        if (IsUncountedRun(words[w]))
            c.Lines.push_back(std::string(DictionaryMember) + ": word " + std::to_string(w + 1) +
                              " is a blank run without its count; it gives no blanks");

    for (int fileNo = 1; fileNo <= DataFile::LastLoaded; ++fileNo) {
        LoadedFile& file = c.Files[static_cast<size_t>(fileNo)];
        // No record can be expanded without the words, so each file is marked as not loaded again,
        // and checks that ask Loaded pass over it.
        if (!haveWords)
            file.Loaded = false;
        if (!file.Loaded)
            continue;
        for (size_t r = 0; r < file.Codes.size(); ++r) {
            int recordNo = static_cast<int>(r) + 1;
            // Reporting damage does not drop the record: it is expanded all the same, so Records
            // stays in step with Codes and record r + 1 is found at index r.
            ReportDamagedCodes(c, fileNo, recordNo, file.Codes[r], words);
            file.Records.push_back(ExpandReadable(file.Codes[r], words));
        }
    }
    // What start-up takes, when it gets that far: every data file and the logo.
    int logoNo = OpenedEntry(directory.Entries, LogoMember);
    // Sizes count as known only with the words, the logo's entry and each data file loaded. The
    // loop passes over the dictionary's number because haveWords already answers for it. MemoryOf
    // gives no result while this is false.
    c.SizesKnown = haveWords && logoNo != 0;
    for (int fileNo = 1; fileNo <= DataFile::LastLoaded; ++fileNo)
        c.SizesKnown = c.SizesKnown && (fileNo == DataFile::Dictionary || Loaded(c, fileNo));
    if (c.SizesKnown) {
        c.Sizes.DirectoryBytes = DirectoryEntryMemory * static_cast<int64_t>(directory.Entries.size());
        // The logo's size is read as a 16-bit number.
        c.Sizes.LogoBytes = static_cast<uint16_t>(directory.Entries[static_cast<size_t>(logoNo - 1)].Size);
        // These are the lengths of the expanded lines, so this must come after the records are
        // filled.
        for (const std::string& line : c.Files[DataFile::DeviceTable].Records)
            c.Sizes.DeviceLineLengths.push_back(static_cast<int64_t>(line.size()));
    }
    // The finding concerns the number of records and no single one, hence record number 0.
    if (Loaded(c, DataFile::DeviceTable) && Count(c, DataFile::DeviceTable) > Limit::DeviceLines)
        Report(c, DataFile::DeviceTable, 0,
               std::to_string(Count(c, DataFile::DeviceTable)) +
                   " records; the program stops at start-up with more than " +
                   std::to_string(Limit::DeviceLines));
    if (Loaded(c, DataFile::Messages) && Count(c, DataFile::Messages) < Limit::MessagesUsed)
        Report(c, DataFile::Messages, 0,
               std::to_string(Count(c, DataFile::Messages)) + " records; the program uses messages 1 to " +
                   std::to_string(Limit::MessagesUsed));
}

}  // namespace km3::check

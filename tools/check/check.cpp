// The check verb: every section of the checker in the order of its lines, and the
// catalogue as the checker loads it, for the verbs that show it.

#include "tools/check/check.h"

#include "catalog/directory.h"
#include "platform/cp437.h"
#include "tools/check/checker.h"

namespace km3 {

namespace check {

namespace {

// Every check, in the order the lines come.
Checker CheckAll(std::span<const uint8_t> archive, std::string_view archiveName) {
    // Loading comes first because the later sections read the files and the directory it leaves in
    // the checker; nothing below opens the archive on its own account.
    Checker c;
    LoadMembers(c, archive, archiveName);
    // One set serves both the menu and the family checks, so a message met by the first is already
    // known to the second.
    std::set<int> seenMessages;
    CheckMenus(c, seenMessages);
    Table table;
    // Only the three checks that take the table depend on its layout. When it cannot be read they
    // are passed over, and the sections after them still run.
    if (ReadTableLayout(c, table)) {
        CheckTable(c, table);
        CheckCategories(c, table);
        CheckDevices(c, table);
    }
    CheckFamilies(c, seenMessages);
    CheckDocuments(c);
    CheckRequestForm(c);
    CheckLogo(c);
    // Kept last, so that it sees whatever the sections before it left in the checker.
    CheckMemory(c, archiveName);
    return c;
}

}  // namespace

}  // namespace check

using check::Checker;
using check::LoadedFile;

std::vector<std::string> CheckCatalog(std::span<const uint8_t> archive, std::string_view archiveName) {
    return check::CheckAll(archive, archiveName).Lines;
}

// Runs the whole check, not just the loading, and drops its lines; only the memory figures are
// handed back.
std::optional<CatalogMemory> CheckedMemory(std::span<const uint8_t> archive, std::string_view archiveName) {
    return check::MemoryOf(check::CheckAll(archive, archiveName));
}

std::vector<std::vector<std::string>> CheckedRecords(std::span<const uint8_t> archive,
                                                     std::string_view archiveName) {
    Checker c;
    check::LoadMembers(c, archive, archiveName);
    std::vector<std::vector<std::string>> records;
    // A file that did not load still adds an empty entry, so the index stays the file number:
    // entry 3 is data file 3 whatever failed before it.
    for (const LoadedFile& file : c.Files)
        records.push_back(file.Loaded ? file.Records : std::vector<std::string>{});
    return records;
}

LoadedCatalog LoadCatalogFile(const std::string& archivePath) {
    LoadedCatalog catalog;
    std::vector<uint8_t> archive;
    try {
        // A file that cannot be read ends here with one fault and with Records and Logo empty; the
        // caller gets no exception for a ToolFailure.
        archive = ReadWholeFile(archivePath);
    } catch (const ToolFailure& failure) {
        catalog.Faults.push_back(failure.Text);
        return catalog;
    }
    Checker c;
    check::LoadMembers(c, archive, archivePath);
    // The count means something only for a loaded table; one that did not load sets stops in the
    // loop below.
    bool stops = check::Loaded(c, DataFile::DeviceTable) &&
                 check::Count(c, DataFile::DeviceTable) > Limit::DeviceLines;
    for (int fileNo = 1; fileNo <= DataFile::LastLoaded; ++fileNo)
        stops = stops || (fileNo != DataFile::Dictionary && !check::Loaded(c, fileNo));
    // A directory that cannot be read has been reported with the members.
    stops = stops || !c.Directory || c.Directory->Entries.size() > static_cast<size_t>(MemberLimit);
    if (c.Directory) {
        // OpenedEntry counts from 1 and gives 0 for none, hence the step back by one: entry 5 is
        // Entries[4]. The logo is copied before stops is tested, so a catalogue with faults can
        // still carry it.
        if (int logo = OpenedEntry(c.Directory->Entries, LogoMember); logo != 0) {
            auto bytes = MemberData(archive, c.Directory->Entries[static_cast<size_t>(logo - 1)]);
            catalog.Logo.assign(bytes.begin(), bytes.end());
        }
    }
    // The lines are handed over only when start-up would stop. Otherwise they are dropped, and an
    // empty Faults tells the caller that Records is filled.
    if (stops) {
        catalog.Faults = c.Lines;
        return catalog;
    }
    for (const LoadedFile& file : c.Files)
        catalog.Records.push_back(file.Records);
    return catalog;
}

int RunCheck(const std::string& archivePath, std::ostream& out) {
    std::vector<std::string> problems;
    try {
        std::vector<uint8_t> archive = ReadWholeFile(archivePath);
        // The archive is passed under its quoted path, the same form the closing line below
        // prints.
        problems = CheckCatalog({archive.data(), archive.size()}, QuotedPath(archivePath));
    } catch (const ToolFailure& failure) {
        problems.push_back(failure.Text);
    }
    for (const std::string& line : problems)
        out << line << "\n";
    if (problems.empty())
        out << QuotedPath(archivePath) << ": no problems found\n";
    return problems.empty() ? 0 : 1;
}

}  // namespace km3

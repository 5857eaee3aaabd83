// The extract verb: every member of an archive written to a file of its name.

#include "tools/archive/verbs.h"

#include "platform/cp437.h"
#include "tools/archive/verbsupport.h"
#include "tools/km3tool.h"

#include <filesystem>
#include <map>

namespace km3 {

namespace fs = std::filesystem;

// Writes the members in archive order. A name unfit for a file costs only that member, with a
// warning, while a failed write ends the verb.
void ExtractArchive(const std::string& archivePath, const std::string& dir, std::ostream& out,
                    std::ostream& err) {
    std::vector<uint8_t> archive = ReadWholeFile(archivePath);
    ArchiveDirectory directory = ReadArchiveDirectory(archive, QuotedPath(archivePath));
    // Comes after the directory has been read, so a broken archive leaves no new folder behind.
    CreateDirectory(dir);
    std::map<std::string, size_t> written;
    for (size_t i = 0; i < directory.Entries.size(); ++i) {
        const ArchiveEntry& entry = directory.Entries[i];
        std::string which =
            QuotedPath(archivePath) + ": member " + std::to_string(i + 1) + " (" + QuotedBytes(entry.Name) + ")";
        // The length 2 is needed: without it the string would end at the zero byte, and only the
        // slash would be looked for.
        if (entry.Name.empty() || entry.Name == "." || entry.Name == ".." ||
            entry.Name.find_first_of(std::string("/\0", 2)) != std::string::npos) {
            Warn(err, which + ": warning: passed over: its name cannot be a file name");
            continue;
        }
        auto [at, added] = written.emplace(entry.Name, i + 1);
        if (!added)
            Warn(err,
                 which + ": warning: replaces member " + std::to_string(at->second) + " of the same name");
        WriteWholeFile((fs::path(dir) / entry.Name).string(), MemberData(archive, entry),
                       QuotedPath(dir) + "/" + QuotedBytes(entry.Name));
    }
    // Counts distinct names, not members: three members of which two share a name give 2 files.
    out << QuotedPath(dir) << ": " << written.size() << " files written\n";
}

}   // namespace km3

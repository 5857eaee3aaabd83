// The list verb: one line per member of an archive.

#include "tools/archive/verbs.h"

#include "platform/cp437.h"
#include "tools/km3tool.h"

namespace km3 {

// Prints a summary line, the column heads and one line per member, all from the directory; the
// members' data is not decoded, so damaged contents do not stop the listing.
void ListArchive(const std::string& archivePath, std::ostream& out) {
    std::vector<uint8_t> archive = ReadWholeFile(archivePath);
    ArchiveDirectory directory = ReadArchiveDirectory(archive, QuotedPath(archivePath));
    out << QuotedPath(archivePath) << ": " << directory.Entries.size() << " members; header " << directory.HeaderSize
        << " bytes, directory " << directory.DirectorySize << " bytes, " << archive.size()
        << " bytes in all\n";
    out << "  No.  Name              Size    Offset\n";
    for (size_t i = 0; i < directory.Entries.size(); ++i) {
        const ArchiveEntry& entry = directory.Entries[i];
        // The widths match the heading above: 5 for the number, 2 blanks, 13 for the name, 9 for
        // the size and 10 for the offset.
        out << PaddedLeft(std::to_string(i + 1), 5) << "  " << Padded(FormatSourceLine(entry.Name), 13)
            << PaddedLeft(std::to_string(entry.Size), 9) << PaddedLeft(std::to_string(entry.Start), 10)
            << "\n";
    }
}

}   // namespace km3

// The decode verb: the records of a data file, expanded with the archive's
// dictionary, in the source form.

#include "tools/archive/verbs.h"

#include "platform/cp437.h"
#include "tools/archive/wordcoder.h"
#include "tools/km3tool.h"

namespace km3 {

// Expands one member into its record texts, in stored order. It needs two members of the same
// archive, the one asked for and the dictionary, and fails when either is absent.
std::vector<std::string> DecodeMemberRecords(std::span<const uint8_t> archive, std::string_view archiveName,
                                             std::string_view memberName) {
    std::string archiveText(archiveName);
    ArchiveDirectory directory = ReadArchiveDirectory(archive, archiveName);
    int memberNo = FindMember(directory, memberName);
    // Member numbers count from 1, so 0 must be ruled out before the subtraction below, which
    // would otherwise wrap to a huge index.
    if (memberNo == 0)
        ToolFail(archiveText + ": no member " + QuotedUtf8(UpperName(memberName)));
    const ArchiveEntry& entry = directory.Entries[static_cast<size_t>(memberNo - 1)];
    // The entry's own name is put through UpperName, because the search ignores case but the
    // comparisons below do not.
    std::string name = UpperName(entry.Name);
    if (name == DictionaryMember)
        ToolFail(archiveText + ": " + name + " is the dictionary, not a data file");
    if (name == LogoMember)
        ToolFail(archiveText + ": " + name + " is the logo, not a data file; km3tool logo shows it");
    int dictionaryNo = FindMember(directory, DictionaryMember);
    if (dictionaryNo == 0)
        ToolFail(archiveText + ": no dictionary " + std::string(DictionaryMember) + " to decode with");
    std::vector<std::string> words =
        UnpackDictionary(MemberData(archive, directory.Entries[static_cast<size_t>(dictionaryNo - 1)]),
                         archiveText + ": " + std::string(DictionaryMember));
    std::string label = archiveText + ": " + QuotedBytes(entry.Name);
    std::vector<RecordCodes> records = UnpackDataFile(MemberData(archive, entry), label);
    std::vector<std::string> texts;
    // Records are numbered from 1 for ExpandCodes, so records[0] goes in as record 1.
    for (size_t r = 0; r < records.size(); ++r)
        texts.push_back(ExpandCodes(records[r], words, label, static_cast<int>(r) + 1));
    return texts;
}

// The loop's whole vector is made before its first turn, so a member that fails to decode prints
// no lines at all.
void DecodeMember(const std::string& archivePath, std::string_view memberName, std::ostream& out) {
    std::vector<uint8_t> archive = ReadWholeFile(archivePath);
    for (const auto& text : DecodeMemberRecords(archive, QuotedPath(archivePath), memberName))
        out << FormatSourceLine(text) << "\n";
}

}   // namespace km3

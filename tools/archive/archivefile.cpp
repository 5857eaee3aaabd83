/*
 * Builds and reads archives laid out as header text with an end mark, a directory, then the
 * members' bytes back to back. The directory gives a name and a size for each member but no
 * offset, so packing writes the data in directory order and reading finds each start by adding up
 * sizes. Reading yields only the directory; a member is then looked up by name and its bytes cut
 * from the same archive.
 */
#include "tools/archive/archivefile.h"

#include "catalog/directory.h"
#include "platform/cp437.h"
#include "tools/km3tool.h"

namespace km3 {

namespace {

struct ByteReader {
    std::span<const uint8_t> Data;
    size_t Pos = 0;
    std::string_view ArchiveName;
};

// The read after the check relies on ToolFail not returning; what names the item being read, for
// the message.
uint8_t NextByte(ByteReader& in, std::string_view what) {
    if (in.Pos >= in.Data.size())
        ToolFail(std::string(in.ArchiveName) + ": damaged archive: the directory ends inside " +
                 std::string(what));
    return in.Data[in.Pos++];
}

}   // namespace

std::vector<uint8_t> PackArchive(std::string_view headerText, const std::vector<MemberFile>& members) {
    // A 1Ah inside the text would be taken for the end of the header.
    if (headerText.find('\x1A') != std::string_view::npos)
        ToolFail("the archive's header text must not hold the byte 1Ah");
    if (members.size() > static_cast<size_t>(MemberLimit))
        ToolFail(std::to_string(members.size()) + " members; the program loads at most " +
                 std::to_string(MemberLimit));
    std::vector<uint8_t> out(headerText.begin(), headerText.end());
    out.push_back(HeaderEndByte);
    out.push_back(0x00);
    AppendPackedNumber(out, static_cast<uint32_t>(members.size()));
    uint64_t total = 0;
    for (const auto& member : members) {
        // The length is stored in one byte.
        if (member.Name.size() > 255)
            ToolFail("member name of " + std::to_string(member.Name.size()) + " characters");
        out.push_back(static_cast<uint8_t>(member.Name.size()));
        out.insert(out.end(), member.Name.begin(), member.Name.end());
        AppendPackedNumber(out, static_cast<uint32_t>(member.Data.size()));
        // Summed in 64 bits from the full sizes, so a size cut by the 32-bit cast above still
        // fails the 2 GB check.
        total += member.Data.size();
    }
    // The program keeps offsets as signed 32-bit numbers.
    if (total + out.size() > 0x7FFFFFFF)
        ToolFail("the archive would take more than 2 GB");
    for (const auto& member : members)
        out.insert(out.end(), member.Data.begin(), member.Data.end());
    return out;
}

ArchiveDirectory ReadArchiveDirectory(std::span<const uint8_t> archive, std::string_view archiveName) {
    std::string name(archiveName);
    ArchiveDirectory directory;
    directory.HeaderSize = HeaderLengthOf(archive);
    if (directory.HeaderSize == 0)
        ToolFail(name + ": not an archive: no end of header (the byte 1Ah and one more) found");

    ByteReader in{archive, directory.HeaderSize, archiveName};
    uint16_t count = ReadMemberCount([&in] { return NextByte(in, "the member count"); });
    // Kept aside because no start is known until the whole directory has been read.
    std::vector<int32_t> sizes;
    for (int memberNo = 1; memberNo <= count; ++memberNo) {
        std::string what = "entry " + std::to_string(memberNo) + " of " + std::to_string(count);
        auto nextByte = [&in, &what] { return NextByte(in, what); };
        ArchiveEntry entry;
        entry.Name = ReadPackedName(nextByte);
        sizes.push_back(ReadPackedNumber(nextByte));
        directory.Entries.push_back(std::move(entry));
    }
    directory.DirectorySize = in.Pos - directory.HeaderSize;

    // With the directory ending at 50 and sizes 10 and 5, the members start at 50 and 60 and end
    // at 65; a 64-byte file fails at the second. Bytes after the last member are accepted.
    int64_t offset = static_cast<int64_t>(in.Pos);
    for (size_t i = 0; i < directory.Entries.size(); ++i) {
        ArchiveEntry& entry = directory.Entries[i];
        // Mended: the name is quoted escaped and cut: a damaged length byte can make it
        // any bytes of the directory.
        std::string which = "member " + std::to_string(i + 1) + " (" + QuotedBytes(entry.Name) + ")";
        if (sizes[i] < 0)
            ToolFail(name + ": damaged archive: " + which + " has the negative size " +
                     std::to_string(sizes[i]));
        entry.Start = offset;
        entry.Size = sizes[i];
        offset += entry.Size;
        if (offset > static_cast<int64_t>(archive.size()))
            ToolFail(name + ": damaged archive: " + which + " ends at offset " + std::to_string(offset) +
                     ", past the end of the file (" + std::to_string(archive.size()) + " bytes)");
    }
    return directory;
}

// Gives the member's number counted from 1, or 0 for none. The search runs backwards, so the last
// of several equal names wins.
int FindMember(const ArchiveDirectory& directory, std::string_view name) {
    std::string key = UpperName(name);
    for (size_t i = directory.Entries.size(); i > 0; --i)
        if (UpperName(directory.Entries[i - 1].Name) == key)
            return static_cast<int>(i);
    return 0;
}

// The result is a view into archive, which must outlive it and be the one the entry was read from.
std::span<const uint8_t> MemberData(std::span<const uint8_t> archive, const ArchiveEntry& entry) {
    return archive.subspan(static_cast<size_t>(entry.Start), static_cast<size_t>(entry.Size));
}

}   // namespace km3

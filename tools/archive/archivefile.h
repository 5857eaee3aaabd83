#pragma once
// The archive file (its layout in catalog/directory.h): a header ending in 1Ah and
// one more byte, a directory of packed names and packed sizes, then the members'
// data in directory order. The writer makes the smallest packed numbers; the reader
// checks every count against the bytes it has and fails naming the archive, never
// reading beyond.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/directory.h"

namespace km3 {

// Records
struct MemberFile {
    std::string Name;   // as stored
    std::vector<uint8_t> Data;
};

struct ArchiveEntry {
    std::string Name;    // as stored, whole
    int64_t Start = 0;   // archive offset of the first byte
    int64_t Size = 0;
};

struct ArchiveDirectory {
    size_t HeaderSize = 0;               // through the byte after 1Ah
    size_t DirectorySize = 0;            // from the member count to the last size
    std::vector<ArchiveEntry> Entries;   // member i is Entries[i - 1]
};

constexpr std::string_view ArchiveHeaderText = "KM3 data disk\r\n";

// Operations
// headerText must not hold 1Ah; the byte after 1Ah is 00h.
std::vector<uint8_t> PackArchive(std::string_view headerText, const std::vector<MemberFile>& members);

ArchiveDirectory ReadArchiveDirectory(std::span<const uint8_t> archive, std::string_view archiveName);
// 1 to N, the last entry of that name, compared without regard to case; 0 when absent.
int FindMember(const ArchiveDirectory& directory, std::string_view name);
std::span<const uint8_t> MemberData(std::span<const uint8_t> archive, const ArchiveEntry& entry);

}

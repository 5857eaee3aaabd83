#pragma once
// The archive's layout, as the program reads it and km3tool writes and checks it: a
// header of any bytes up to 1Ah and one byte more; the member count; for each member
// its name (a length byte and the name's bytes) and its size; then the members' bytes
// in the order of the directory. Counts and sizes are packed numbers: a length byte,
// then that many value bytes, lowest first. The readers here take their bytes one at
// a time from the caller, who knows where the archive ends and how to stop there.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace km3 {

constexpr uint8_t HeaderEndByte = 0x1A;           // the header ends one byte after it
constexpr size_t MemberNameLength = 13;           // what the program keeps of a stored name
constexpr int64_t DirectoryEntryMemory = 35;      // one directory entry's share of the memory budget
constexpr int64_t DirectoryMemoryLimit = 32750;   // the directory is one block of at most this much
// The members the program takes: a longer directory does not fit its block.
constexpr int MemberLimit = static_cast<int>(DirectoryMemoryLimit / DirectoryEntryMemory);

// Records
// Where a header read byte by byte has got to.
struct HeaderScan {
    size_t Length = 0;      // the bytes read so far
    bool EndSeen = false;   // the last of them was 1Ah
};

// Operations
// Takes one more byte of the archive's beginning; true when it was the header's last.
bool EndsHeader(HeaderScan& scan, uint8_t byte);
// The header's length in these bytes: through the byte after the first 1Ah; 0 when
// they hold no whole header. The length is whole here, but the program keeps it in
// 16 bits (archive/hugefile.cpp): behind a header of 64 KB or more it looks for every
// member a multiple of 64 KB before where km3tool finds it. km3tool writes a short
// header, and its checker does not report a long one.
size_t HeaderLengthOf(std::span<const uint8_t> archive);

// A packed number. The program adds up the first four value bytes as a signed 32-bit
// number and skips any further ones. nextByte() gives the archive's next byte.
template <typename NextByte>
int32_t ReadPackedNumber(NextByte&& nextByte) {
    uint8_t length = nextByte();
    uint32_t value = 0;
    for (int k = 0; k < length; ++k) {
        uint8_t byte = nextByte();
        if (k < 4)
            value |= static_cast<uint32_t>(byte) << (8 * k);
    }
    return static_cast<int32_t>(value);
}

// Faithful: only the low 16 bits of the member count are used.
template <typename NextByte>
uint16_t ReadMemberCount(NextByte&& nextByte) {
    return static_cast<uint16_t>(ReadPackedNumber(nextByte));
}

// A stored name, whole: its length byte, then its bytes.
template <typename NextByte>
std::string ReadPackedName(NextByte&& nextByte) {
    uint8_t length = nextByte();
    std::string name;
    for (int k = 0; k < length; ++k)
        name += static_cast<char>(nextByte());
    return name;
}

// The packed number of value in the fewest bytes: 0 is the length byte alone.
void AppendPackedNumber(std::vector<uint8_t>& out, uint32_t value);

// What the program keeps of a stored name: its first 13 characters.
std::string KeptName(std::string_view storedName);
// Upper-cases a to z only, as the look-up of a member does.
std::string UpperName(std::string_view name);

// The entry (1 to N) that opening a member of this name gives: the last whose kept
// name is the name asked for in capitals; 0 when none is. A stored lower-case letter
// is never found, and a name asked for is not cut. Entries hold their stored name in
// Name.
template <typename Entries>
int OpenedEntry(const Entries& entries, std::string_view name) {
    std::string key = UpperName(name);
    for (size_t i = entries.size(); i > 0; --i)
        if (std::string_view(entries[i - 1].Name).substr(0, MemberNameLength) == key)
            return static_cast<int>(i);
    return 0;
}

}  // namespace km3

/*
 * Finds where the archive's header ends and shapes packed numbers and member names. The scan's
 * state lives in the caller's HeaderScan, so bytes can come singly or from a span.
 */
#include "catalog/directory.h"

namespace km3 {

bool EndsHeader(HeaderScan& scan, uint8_t byte) {
    ++scan.Length;
    // The byte after 1Ah ends the header whatever its value: for 41h 1Ah 00h the third call
    // returns true, with Length 3.
    if (scan.EndSeen)
        return true;
    scan.EndSeen = byte == HeaderEndByte;
    return false;
}

size_t HeaderLengthOf(std::span<const uint8_t> archive) {
    HeaderScan scan;
    for (uint8_t byte : archive)
        if (EndsHeader(scan, byte))
            return scan.Length;
    return 0;
}

void AppendPackedNumber(std::vector<uint8_t>& out, uint32_t value) {
    std::vector<uint8_t> bytes;
    // Stops at the highest non-zero byte: 300 is written as 2, 2Ch, 01h.
    for (; value != 0; value >>= 8)
        bytes.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>(bytes.size()));
    out.insert(out.end(), bytes.begin(), bytes.end());
}

std::string KeptName(std::string_view storedName) {
    return std::string(storedName.substr(0, MemberNameLength));
}

std::string UpperName(std::string_view name) {
    std::string upper(name);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

}  // namespace km3

/*
 * Sums byte counts for the start-up load and for one open page, allocating nothing itself.
 */
#include "catalog/memory.h"

#include <algorithm>

namespace km3 {

StartUpMemory StartUpNeed(const LoadedSizes& sizes) {
    int64_t taken = sizes.DirectoryBytes + sizes.LogoBytes;
    for (int f = 1; f <= DataFile::LastLoaded; ++f)
        taken += sizes.FileBytes[static_cast<size_t>(f)] + 2 * sizes.Counts[static_cast<size_t>(f)] + 2;
    taken += MemoryRule::TextListTable;
    for (int64_t length : sizes.DeviceLineLengths)
        taken += length + 1;
    // The device table's bytes are still counted while its lines' list is added, so the peak
    // includes them and only the resident figure drops them.
    return {taken, taken - sizes.FileBytes[DataFile::DeviceTable]};
}

int64_t PageNeed(const std::vector<std::string>& lines) {
    int64_t need = MemoryRule::PageRecord + MemoryRule::PageLineArray;
    size_t kept = std::min<size_t>(lines.size(), Limit::PageLines);
    for (size_t i = 0; i < kept; ++i)
        need += static_cast<int64_t>(lines[i].size()) + 1;
    return need;
}

}  // namespace km3

/*
 * Both searches walk the table linearly from its first device line and give record numbers, so a
 * hit can be read again from that table.
 */
#include "catalog/search.h"

#include "catalog/table.h"

namespace km3 {

std::string_view DeviceNameOf(std::string_view line) { return line.substr(0, line.find('~')); }

int FindExactRecord(const FileRecords& table, std::string_view key) {
    for (int r = FirstDeviceRecord; r <= table.Count; ++r)
        if (DeviceNameOf(table.Text(r)) == key)
            return r;
    return 0;
}

std::vector<PartialHit> FindPartialRows(const FileRecords& table, std::string_view key) {
    std::vector<PartialHit> hits;
    std::string previous = table.Text(HeadingRow2);
    for (int r = FirstDeviceRecord; r <= table.Count; ++r) {
        std::string t = table.Text(r);
        size_t p = t.find('~');
        // A line without a mark has no name to search.
        if (p == std::string::npos)
            continue;
        t[p] = ' ';
        if (p + 1 < t.size())
            t[p + 1] = ' ';
        // Blanking keeps the length, so p still ends the name. Lines differing only in their
        // category character now compare equal, but a different hit between them lets both stay.
        if (t.substr(0, p).find(key) != std::string::npos && t != previous) {
            previous = t;
            hits.push_back({r, std::move(t)});
        }
    }
    return hits;
}

}  // namespace km3

/*
 * Leads from a device name to its related pages by scanning record texts in order. FindRun gives
 * the lines that hold the name, RelatedKeysOf splits such a line into two keys, and FindSection
 * turns a key into a record number. FindPointedLine goes back from a word to a device line.
 */
#include "catalog/related.h"

#include <algorithm>

#include "catalog/limits.h"
#include "catalog/table.h"

namespace km3 {

DeviceRun FindRun(const FileRecords& table, std::string_view name) {
    DeviceRun run;
    if (name.empty())
        return run;
    for (int r = FirstDeviceRecord; r <= table.Count; ++r) {
        if (table.Text(r).find(name) != std::string::npos) {
            if (run.Length == 0)
                run.First = r;
            ++run.Length;
        } else if (run.Length > 0) {
            // Only the first unbroken group counts: with the name in records 5, 6 and 8, First is
            // 5 and Length is 2.
            break;
        }
    }
    // Mended: a run longer than a menu holds keeps its first 13 lines.
    run.Items = std::min(run.Length, Limit::MenuItems);
    return run;
}

RelatedKeys RelatedKeysOf(std::string_view deviceLine) {
    RelatedKeys keys;
    size_t tilde = deviceLine.find('~');
    if (tilde == std::string_view::npos || tilde + 1 >= deviceLine.size())
        return keys;
    keys.Category = std::string(deviceLine.substr(tilde + 1, 1));
    size_t start = deviceLine.find_first_not_of(' ', tilde + 2);
    // "X ~3 AB CD" gives category "3" and type "AB". When no blank follows the word, find returns
    // npos and substr cuts the huge length to the end of the line.
    if (start != std::string_view::npos)
        keys.Type = std::string(deviceLine.substr(start, deviceLine.find(' ', start) - start));
    return keys;
}

int FindSection(const FileRecords& related, std::string_view key) {
    if (key.empty())
        return 0;
    for (int r = 1; r <= related.Count; ++r)
        if (related.Text(r) == key)
            return r;
    return 0;
}

bool ShowsDevice(char first) {
    return (first >= '0' && first <= '9') || (first >= 'A' && first <= 'Z');
}

int FindPointedLine(const FileRecords& table, std::string_view word) {
    if (word.empty())
        return 0;
    for (int r = FirstDeviceRecord; r <= table.Count; ++r)
        if (table.Text(r).compare(0, word.size(), word) == 0)
            return r;
    return 0;
}

}  // namespace km3

#pragma once
// The device searches' rule: the device name of a device line is the text before
// its first "~"; the exact search finds the first line from record 3 on whose name
// is the key, character by character; the partial search finds every line whose
// name holds the key anywhere, its category mark blanked, leaving out a line equal
// to the one kept before it (a device in several categories with equal values).

#include <string>
#include <string_view>
#include <vector>

#include "catalog/records.h"

namespace km3 {

// Records
struct PartialHit {
    int Record = 0;    // the device line's record
    std::string Row;   // its text, the category mark blanked
};

// Operations
// The text before the first "~"; the whole line when it has none.
std::string_view DeviceNameOf(std::string_view line);
// The first device line whose name is the key; 0 for none.
int FindExactRecord(const FileRecords& table, std::string_view key);
// The device lines whose names hold the key, in record order. The first is compared
// with the second heading row, as the list's entry before it holds that.
std::vector<PartialHit> FindPartialRows(const FileRecords& table, std::string_view key);

}  // namespace km3

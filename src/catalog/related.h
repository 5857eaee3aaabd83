#pragma once
// Related solutions: a device's run, the consecutive lines of the device table from
// record 3 on that hold its name (its lines in its several categories), and for
// each line of the run the two sections of Related.Pro its page is made of, the
// section of its category digit and that of its type word. A section is the
// records after its key record, whose whole text is the key.

#include <string>
#include <string_view>

#include "catalog/records.h"

namespace km3 {

// Records
struct DeviceRun {
    int First = 0;    // the run's first record; 0 when no line holds the name
    int Length = 0;   // lines in the run
    int Items = 0;    // the lines its menu lists: the first 13 at most
};

struct RelatedKeys {
    std::string Category;   // the character after the line's first "~"
    std::string Type;       // the first word after it
};

// Operations
DeviceRun FindRun(const FileRecords& table, std::string_view name);
RelatedKeys RelatedKeysOf(std::string_view deviceLine);
// The key record of key's section; 0 for none, and for an empty key.
int FindSection(const FileRecords& related, std::string_view key);
// Whether a related page's row shows a device, by the first character it shows: a
// digit or a capital. The pointer moves over such rows only.
bool ShowsDevice(char first);
// The device line that a word pointed at on a related page opens: the first from
// record 3 whose text begins with the word; 0 for none, and for an empty word.
int FindPointedLine(const FileRecords& table, std::string_view word);

}  // namespace km3

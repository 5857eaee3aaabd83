#pragma once
// Product families. A record of Devices.Pro that holds a "~" is a family entry: the
// text before its "~" names the family, the elements after it name the messages of
// the family's documents, each element its text up to and with its comma, read by
// its first two characters ("5," names no message). The family list of the services
// menu holds the first 13 entries. A device's family entry is the first record that
// holds its name: the device has a family menu when that record has a "~", and the
// menu lists the elements that name a message with a text, 13 at most. An item opens
// the family document whose message has the item's text. Nothing here fails.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/menutable.h"
#include "catalog/records.h"

namespace km3 {

// Records
struct FamilyMenuItems {
    bool HasMenu = false;            // the family entry has a "~"
    std::vector<uint16_t> Messages;  // the items' messages, in the entry's order
};

// Operations
// The family entry of a device or family name; 0 for none and for an empty name.
int FindFamilyEntry(const FileRecords& devices, std::string_view name);
// The elements after the entry's first "~"; none for a record without one.
std::vector<std::string> FamilyElements(std::string_view entry);
// The message an element names: the number its first two characters make; 0 and
// below name none.
int ElementMessage(std::string_view element);
FamilyMenuItems FamilyMenuOf(const FileRecords& devices, const FileRecords& messages, std::string_view name);
// The services menu's family list: the names of the first 13 family entries.
std::vector<std::string> FamilyList(const FileRecords& devices);
// The family document whose message has this text: an index into FamilyDocuments,
// or -1 for none.
int FamilyDocumentTitled(const FileRecords& messages, std::string_view text);

}  // namespace km3

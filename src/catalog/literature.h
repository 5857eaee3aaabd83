#pragma once
// The technical literature of a device. An entry of a file is the first record that
// holds its key anywhere: its text after the key and the two characters that follow
// it, leading blanks removed. A device's entry in the cross-reference (KMlitXrf.Pro)
// is its list of items, separated by commas; each item's title is its entry in the
// literature list (KMlitLst.Pro). The item "Note:" is a note: its line is its title
// alone. Nothing here fails: an entry not found is empty.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/records.h"

namespace km3 {

constexpr std::string_view NoteItem = "Note:";

// Operations
// The text of an entry's record after a key of this length.
std::string EntryText(std::string_view record, size_t keyLength);
// The entry of key in file; none when no record holds it, and for an empty key.
std::optional<std::string> FindEntry(const FileRecords& file, std::string_view key);
// FindEntry for each key in one pass over the file; empty for a key not found. A
// page of items looked up one by one would expand the literature list once per
// item.
std::vector<std::string> FindEntries(const FileRecords& file, std::span<const std::string> keys);
// The items of a list: the texts between its commas, empty ones included.
std::vector<std::string> LiteratureItems(std::string_view list);
// The page's line of an item: its number highlighted, two blanks and its title; a
// note's title alone.
std::string LiteratureLine(std::string_view item, std::string_view title);

}  // namespace km3

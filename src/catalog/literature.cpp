#include "catalog/literature.h"

#include <algorithm>

#include "catalog/ids.h"

namespace km3 {

namespace {

// Whether record holds key anywhere. The items begin with a blank, which a plain
// search would try at every blank of a record: the search runs on the key from its
// first other character, and a place found is checked for the blanks before it.
bool Holds(std::string_view record, std::string_view key) {
    size_t lead = key.find_first_not_of(' ');
    if (lead == std::string_view::npos)
        return record.find(key) != std::string_view::npos;
    std::string_view rest = key.substr(lead);
    for (size_t at = record.find(rest, lead); at != std::string_view::npos; at = record.find(rest, at + 1))
        if (record.compare(at - lead, lead, key.substr(0, lead)) == 0)
            return true;
    return false;
}

}  // namespace

std::string EntryText(std::string_view record, size_t keyLength) {
    std::string_view rest = record.substr(std::min(record.size(), keyLength + 2));
    return std::string(rest.substr(std::min(rest.size(), rest.find_first_not_of(' '))));
}

std::optional<std::string> FindEntry(const FileRecords& file, std::string_view key) {
    int recordNo = FirstRecordHolding(file, key);
    if (recordNo == 0)
        return std::nullopt;
    return EntryText(file.Text(recordNo), key.size());
}

std::vector<std::string> FindEntries(const FileRecords& file, std::span<const std::string> keys) {
    std::vector<std::string> entries(keys.size());
    std::vector<bool> found(keys.size(), false);
    size_t left = keys.size();
    for (const std::string& key : keys)
        if (key.empty())
            --left;   // an empty key is found nowhere
    for (int r = 1; r <= file.Count && left > 0; ++r) {
        const std::string record = file.Text(r);
        for (size_t k = 0; k < keys.size(); ++k) {
            if (found[k] || keys[k].empty() || !Holds(record, keys[k]))
                continue;
            found[k] = true;
            --left;
            entries[k] = EntryText(record, keys[k].size());
        }
    }
    return entries;
}

std::vector<std::string> LiteratureItems(std::string_view list) {
    std::vector<std::string> items;
    for (;;) {
        size_t comma = list.find(',');
        items.emplace_back(list.substr(0, comma));
        if (comma == std::string_view::npos)
            return items;
        list.remove_prefix(comma + 1);
    }
}

std::string LiteratureLine(std::string_view item, std::string_view title) {
    if (item == NoteItem)
        return std::string(title);
    return ColorCode::Highlight + std::string(item) + ColorCode::Text + "  " + std::string(title);
}

}  // namespace km3

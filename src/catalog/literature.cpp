#include "catalog/literature.h"

#include <algorithm>
#include <functional>

#include "catalog/ids.h"

namespace km3 {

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
    // The items begin with a blank, which a plain search tries at every blank of a record.
    using Searcher = std::boyer_moore_horspool_searcher<std::string::const_iterator>;
    std::vector<std::string> entries(keys.size());
    std::vector<Searcher> searchers;
    std::vector<bool> found(keys.size(), false);
    size_t left = keys.size();
    for (const std::string& key : keys) {
        searchers.emplace_back(key.begin(), key.end());
        if (key.empty())
            --left;   // an empty key is found nowhere
    }
    for (int r = 1; r <= file.Count && left > 0; ++r) {
        const std::string record = file.Text(r);
        for (size_t k = 0; k < keys.size(); ++k) {
            if (found[k] || keys[k].empty() ||
                std::search(record.begin(), record.end(), searchers[k]) == record.end())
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

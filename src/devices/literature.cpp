// The technical literature of a device: its numbers from the cross-reference,
// their titles from the literature list.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "catalog/ids.h"
#include "devices/devicepage.h"
#include "devices/family.h"
#include "screen/colors.h"
#include "screen/textout.h"
#include "texts/texts.h"
#include "viewer/documents.h"

namespace km3 {

namespace {

constexpr uint8_t ScreenPageLines = 18;

// What FindEntry gives for each key, from one pass over the file: for each key the
// text after it in the first record that contains it. A page of 18 items looked
// up one by one expanded the literature list 18 times, some 5 ms on a list of
// 64 KB; and the items begin with a blank, which a plain search tries at every
// blank of a record.
std::vector<std::string> FindEntries(const std::vector<std::string>& keys, uint8_t file) {
    using Searcher = std::boyer_moore_horspool_searcher<std::string::const_iterator>;
    std::vector<std::string> entries(keys.size());
    std::vector<Searcher> searchers;
    std::vector<bool> found(keys.size(), false);
    size_t left = keys.size();
    for (const auto& key : keys) {
        searchers.emplace_back(key.begin(), key.end());
        if (key.empty())
            --left;   // an empty key is found nowhere
    }
    for (uint32_t i = 1; i <= TextCount(file) && left > 0; ++i) {
        const std::string record = GetText(static_cast<uint16_t>(i), file);
        for (size_t k = 0; k < keys.size(); ++k) {
            if (found[k] || keys[k].empty() || std::search(record.begin(), record.end(), searchers[k]) == record.end())
                continue;
            found[k] = true;
            --left;
            std::string& entry = entries[k];
            entry = record.substr(std::min(record.size(), keys[k].size() + 2));
            entry.erase(0, std::min(entry.size(), entry.find_first_not_of(' ')));
        }
    }
    return entries;
}

}  // namespace

std::optional<std::string> FindEntry(std::string_view key, uint8_t file) {
    // An empty key is found nowhere.
    if (key.empty())
        return std::nullopt;
    for (uint32_t i = 1; i <= TextCount(file); ++i) {
        std::string record = GetText(static_cast<uint16_t>(i), file);
        if (record.find(key) == std::string::npos)
            continue;
        record.erase(0, std::min(record.size(), key.size() + 2));
        record.erase(0, std::min(record.size(), record.find_first_not_of(' ')));
        return record;
    }
    return std::nullopt;
}

Leave ShowLiterature(const DevicePage& device) {
    const std::string& name = device.Name;
    std::optional<std::string> entry = FindEntry(name, DataFile::LiteratureXref);
    if (!entry) {
        NoEntryNotice("Technical Literature");
        return Leave::Back;
    }
    std::string list = *entry;
    TextPage page = CreatePage("Technical Literature for " + name);
    page.PrintsLines = true;
    std::vector<std::string> items;
    for (;;) {
        size_t comma = list.find(',');
        items.push_back(comma == std::string::npos ? list : list.substr(0, comma));
        if (comma == std::string::npos)
            break;
        list.erase(0, comma + 1);
    }
    std::vector<std::string> titles = FindEntries(items, DataFile::LiteratureList);
    uint16_t nextSlot = 1;
    for (size_t k = 0; k < items.size(); ++k)
        AddLine(page, nextSlot, items[k] == "Note:" ? titles[k] : "\x02" + items[k] + "\x04  " + titles[k]);
    page.LineCount = static_cast<uint16_t>(nextSlot - 1);
    // Mended: a list longer than a screen page goes on further pages of 18 lines.
    page.PageHeight = static_cast<uint8_t>(std::min<uint16_t>(page.LineCount, ScreenPageLines));
    SetColors(SlotMap[SlotEntry::Text], SlotMap[SlotEntry::Background]);
    ClearWorkArea();
    Leave how = ViewPage(page);
    // Mended: a page of more than 14 lines reaches into the header box (one of 16
    // to 18 fills rows 1 to 21); leaving it redraws the background, so that the
    // header does not stay broken under the device menu and the menus after it.
    bool overHeader = CoversHeader(page);
    ReleasePage(page);
    if (overHeader)
        ShowBackground();
    return how;
}

}  // namespace km3

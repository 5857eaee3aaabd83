// The technical literature of a device: its numbers from the cross-reference,
// their titles from the literature list.

#include <algorithm>

#include "devices/devicepage.h"
#include "devices/family.h"
#include "screen/colors.h"
#include "texts/texts.h"
#include "viewer/documents.h"

namespace km3 {

bool EntryFound = false;

namespace {

constexpr uint8_t CrossReference = 15;
constexpr uint8_t LiteratureList = 16;
constexpr uint8_t ScreenPageLines = 18;

}  // namespace

std::string FindEntry(std::string_view key, uint8_t file) {
    EntryFound = false;
    // An empty key is found nowhere.
    if (key.empty())
        return std::string();
    for (uint32_t i = 1; i <= TextCount(file); ++i) {
        std::string record = GetText(static_cast<uint16_t>(i), file);
        if (record.find(key) == std::string::npos)
            continue;
        EntryFound = true;
        record.erase(0, std::min(record.size(), key.size() + 2));
        record.erase(0, std::min(record.size(), record.find_first_not_of(' ')));
        return record;
    }
    return std::string();
}

void ShowLiterature(std::string_view name) {
    std::string list = FindEntry(name, CrossReference);
    if (!EntryFound) {
        NoEntryNotice("Technical Literature");
        return;
    }
    TextPage page = CreatePage("Technical Literature for " + std::string(name));
    page.PrintsLines = true;
    uint16_t nextSlot = 1;
    for (;;) {
        size_t comma = list.find(',');
        std::string item = comma == std::string::npos ? list : list.substr(0, comma);
        if (comma != std::string::npos)
            list.erase(0, comma + 1);
        std::string line = item == "Note:" ? FindEntry("Note:", LiteratureList)
                                           : "\x02" + item + "\x04  " + FindEntry(item, LiteratureList);
        AddLine(page, nextSlot, line);
        if (comma == std::string::npos)
            break;
    }
    page.LineCount = static_cast<uint16_t>(nextSlot - 1);
    // Mended: a list longer than a screen page goes on further pages of 18 lines.
    page.PageHeight = static_cast<uint8_t>(std::min<uint16_t>(page.LineCount, ScreenPageLines));
    SetColors(SlotMap[4], SlotMap[5]);
    ClearWorkArea();
    ViewPage(page);
    ReleasePage(page);
}

}  // namespace km3

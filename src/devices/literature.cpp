// The technical literature of a device: its numbers from the cross-reference,
// their titles from the literature list.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "catalog/ids.h"
#include "catalog/literature.h"
#include "catalog/menutable.h"
#include "devices/devicepage.h"
#include "devices/family.h"
#include "screen/colors.h"
#include "screen/textout.h"
#include "texts/texts.h"
#include "viewer/documents.h"

namespace km3 {

namespace {

constexpr uint8_t ScreenPageLines = 18;

}  // namespace

Leave ShowLiterature(const DevicePage& device) {
    const std::string& name = device.Name;
    std::optional<std::string> entry = FindEntry(LoadedRecords(DataFile::LiteratureXref), name);
    if (!entry) {
        NoEntryNotice("Technical Literature");
        return Leave::Back;
    }
    TextPage page = CreatePage(std::string(LiteratureTitle) + name);
    page.PrintsLines = true;
    std::vector<std::string> items = LiteratureItems(*entry);
    std::vector<std::string> titles = FindEntries(LoadedRecords(DataFile::LiteratureList), items);
    uint16_t nextSlot = 1;
    for (size_t k = 0; k < items.size(); ++k)
        AddLine(page, nextSlot, LiteratureLine(items[k], titles[k]));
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

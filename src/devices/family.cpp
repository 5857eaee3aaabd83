// Product families: the family entries of Devices.Pro, menu 9 of one entry's
// documents, and menu 8 of all entries.

#include "devices/family.h"

#include "catalog/ids.h"
#include "catalog/limits.h"
#include "catalog/menutable.h"
#include "catalog/records.h"
#include "menus/menus.h"
#include "texts/texts.h"
#include "viewer/documents.h"

namespace km3 {

namespace {


// The message number of a list element: its first two characters.
int ElementNumber(std::string_view element) { return DecimalValue(element.substr(0, 2)); }

}  // namespace

uint16_t FindFamilyEntry(std::string_view name) {
    if (name.empty())
        return 0;
    for (uint32_t m = 1; m <= TextCount(DataFile::Devices); ++m)
        if (GetText(static_cast<uint16_t>(m), DataFile::Devices).find(name) != std::string::npos)
            return static_cast<uint16_t>(m);
    return 0;
}

bool BuildFamilyMenu(std::string_view name) {
    MenuRec& menu = Menu(MenuId::FamilyChoice);
    ClearMenuItems(menu);
    SetTitle(menu, name);
    uint16_t m = FindFamilyEntry(name);
    if (m == 0)
        return false;
    std::string entry = GetText(m, DataFile::Devices);
    size_t tilde = entry.find('~');
    if (tilde == std::string::npos)
        return false;
    std::string rest = entry.substr(tilde + 1);
    int n = 0;
    while (!rest.empty() && n < Limit::MenuItems) {
        size_t comma = rest.find(',');
        std::string element = comma == std::string::npos ? rest : rest.substr(0, comma + 1);
        rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
        // Mended: an element that names no message gives no item.
        int msgNo = ElementNumber(element);
        std::string text = msgNo > 0 ? Message(static_cast<uint16_t>(msgNo)) : std::string();
        if (text.empty())
            continue;
        SetItem(menu, text, ++n);
    }
    SetItemCount(menu, n);
    SetSelected(menu, 1);
    LayoutMenu(menu);
    return true;
}

Leave ShowFamilyDocument() {
    std::string text = SelectedText(Menu(MenuId::FamilyChoice));
    for (const auto& document : FamilyDocuments) {
        std::string message = Message(document.MsgNo);
        if (message == text)
            return OpenDocumentAt(document.File, Message(Msg::FamilyTables) + " for " + message, 1,
                                  document.HeadingLines);
    }
    return Leave::Back;
}

Leave RunFamilyChoice(uint8_t menuBeneath) {
    Leave how = ShowFamilyDocument();
    if (!Unwinds(how))
        ShowMenu(Menu(menuBeneath));
    return how;
}

void BuildFamilyList() {
    MenuRec& menu = Menu(MenuId::Families);
    if (MenuBuilt(menu))
        return;
    ClearMenuItems(menu);
    SetTitle(menu, Message(Msg::FamilyTables));
    int n = 0;
    for (uint32_t i = 1; i <= TextCount(DataFile::Devices) && n < Limit::MenuItems; ++i) {
        std::string text = GetText(static_cast<uint16_t>(i), DataFile::Devices);
        size_t tilde = text.find('~');
        if (tilde != std::string::npos)
            SetItem(menu, text.substr(0, tilde), ++n);
    }
    SetItemCount(menu, n);
    SetSelected(menu, 1);
    LayoutMenu(menu);
}

}  // namespace km3

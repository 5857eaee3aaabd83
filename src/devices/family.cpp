// Product families: the family entries of Devices.Pro, menu 9 of one entry's
// documents, and menu 8 of all entries.

#include "devices/family.h"

#include "catalog/menutable.h"
#include "devices/devicetable.h"
#include "menus/menus.h"
#include "screen/colors.h"
#include "texts/texts.h"
#include "viewer/documents.h"

namespace km3 {

namespace {

constexpr uint8_t FamilyFile = 9;
constexpr uint8_t FamilyMenuNo = 9;
constexpr uint8_t FamilyListMenu = 8;

std::string Message(uint16_t msgNo) { return GetText(msgNo, 1); }

// The message number of a list element: its first two characters.
int ElementNumber(std::string_view element) { return DecimalValue(element.substr(0, 2)); }

}  // namespace

uint16_t FindFamilyEntry(std::string_view name) {
    if (name.empty())
        return 0;
    for (uint32_t m = 1; m <= TextCount(FamilyFile); ++m)
        if (GetText(static_cast<uint16_t>(m), FamilyFile).find(name) != std::string::npos)
            return static_cast<uint16_t>(m);
    return 0;
}

void BuildFamilyMenu(std::string_view name) {
    CurMenu = FamilyMenuNo;
    ClearMenuItems();
    SetTitle(name);
    HasFamilyMenu = false;
    uint16_t m = FindFamilyEntry(name);
    if (m == 0)
        return;
    std::string entry = GetText(m, FamilyFile);
    size_t tilde = entry.find('~');
    if (tilde == std::string::npos)
        return;
    HasFamilyMenu = true;
    std::string rest = entry.substr(tilde + 1);
    int n = 0;
    while (!rest.empty() && n < MaxMenuItems) {
        size_t comma = rest.find(',');
        std::string element = comma == std::string::npos ? rest : rest.substr(0, comma + 1);
        rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
        // Mended: an element that names no message gives no item.
        int msgNo = ElementNumber(element);
        std::string text = msgNo > 0 ? Message(static_cast<uint16_t>(msgNo)) : std::string();
        if (text.empty())
            continue;
        SetItem(text, ++n);
    }
    SetItemCount(n);
    SetSelected(1);
    LayoutMenu();
}

void ShowFamilyDocument() {
    std::string text = SelectedText();
    for (const auto& document : FamilyDocuments) {
        std::string message = Message(document.MsgNo);
        if (message == text) {
            OpenDocumentAt(document.File, Message(60) + " for " + message, 1, document.HeadingLines);
            return;
        }
    }
}

void RunFamilyChoice(bool& redraw, int menuBeneath) {
    redraw = true;
    ShowFamilyDocument();
    if (!F1Pressed && !F4Pressed) {
        CurMenu = static_cast<uint8_t>(menuBeneath);
        ShowMenu();
        CurMenu = FamilyMenuNo;
    }
}

void BuildFamilyList() {
    CurMenu = FamilyListMenu;
    if (MenuBuilt())
        return;
    ClearMenuItems();
    SetTitle(Message(60));
    int n = 0;
    for (uint32_t i = 1; i <= TextCount(FamilyFile) && n < MaxMenuItems; ++i) {
        std::string text = GetText(static_cast<uint16_t>(i), FamilyFile);
        size_t tilde = text.find('~');
        if (tilde != std::string::npos)
            SetItem(text.substr(0, tilde), ++n);
    }
    SetItemCount(n);
    SetSelected(1);
    LayoutMenu();
}

}  // namespace km3

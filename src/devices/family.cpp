// Product families: the family entries of Devices.Pro, menu 9 of one entry's
// documents, and menu 8 of all entries.

#include "devices/family.h"

#include "catalog/family.h"
#include "catalog/ids.h"
#include "catalog/menutable.h"
#include "menus/menus.h"
#include "texts/texts.h"
#include "viewer/documents.h"

namespace km3 {

// The menu is cleared and titled before the entry is looked at, so a false result leaves it titled
// but without items. Items are numbered from 1, as n is raised before each is set.
bool BuildFamilyMenu(std::string_view name) {
    MenuRec& menu = Menu(MenuId::FamilyChoice);
    ClearMenuItems(menu);
    SetTitle(menu, name);
    FamilyMenuItems items = FamilyMenuOf(LoadedRecords(DataFile::Devices), LoadedRecords(DataFile::Messages), name);
    if (!items.HasMenu)
        return false;
    int n = 0;
    for (uint16_t msgNo : items.Messages)
        SetItem(menu, Message(msgNo), ++n);
    SetItemCount(menu, n);
    SetSelected(menu, 1);
    LayoutMenu(menu);
    return true;
}

// The document is found by the chosen item's text, not its position, because the menu holds just
// the messages of one entry. A text that titles no document opens nothing and counts as Back.
Leave ShowFamilyDocument() {
    std::string text = SelectedText(Menu(MenuId::FamilyChoice));
    int d = FamilyDocumentTitled(LoadedRecords(DataFile::Messages), text);
    if (d < 0)
        return Leave::Back;
    const FamilyDocument& document = FamilyDocuments[static_cast<size_t>(d)];
    return OpenDocumentAt(document.File, Message(Msg::FamilyTables) + " for " + text, 1, document.HeadingLines);
}

Leave RunFamilyChoice(uint8_t menuBeneath) {
    Leave how = ShowFamilyDocument();
    // On an unwinding key the screens beneath are ending too, so nothing is redrawn.
    if (!Unwinds(how))
        ShowMenu(Menu(menuBeneath));
    return how;
}

void BuildFamilyList() {
    MenuRec& menu = Menu(MenuId::Families);
    // A menu already built is kept as it is, so its selection is not set back to the first item
    // here.
    if (MenuBuilt(menu))
        return;
    ClearMenuItems(menu);
    SetTitle(menu, Message(Msg::FamilyTables));
    int n = 0;
    for (const std::string& name : FamilyList(LoadedRecords(DataFile::Devices)))
        SetItem(menu, name, ++n);
    SetItemCount(menu, n);
    SetSelected(menu, 1);
    LayoutMenu(menu);
}

}  // namespace km3

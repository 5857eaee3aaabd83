#pragma once
// The program's own tables of messages: the fixed menus, their titles and items
// as message numbers, the documents their items open, and the family documents
// that a product family's menu item opens. Menus 7, 8, 9 and 11 are built at run
// time from the data files.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "catalog/ids.h"
#include "catalog/limits.h"

namespace km3 {

// Records
struct FixedMenu {
    uint16_t Title = 0;                               // 0: the title is set at run time
    std::array<uint16_t, Limit::MenuItems> Items{};   // item k is Items[k - 1]; ended by the first 0
};

// The documents that items of the main, services and sales-office menus open.
enum class FixedDocument {
    About, NewProducts, DiskCopy, Literature, Subscription, Bbs, SalesNorthAmerica, SalesEurope, SalesAsia,
};

struct MenuDocument {
    uint8_t File;
    uint16_t FirstRecord;     // the document begins here and runs to the end marker
    uint8_t HeadingLines;     // its heading block
    uint16_t TitleMsg;        // its title is this message's text; 0: Title
    std::string_view Title;   // the program's own title
};

struct FamilyDocument {
    uint16_t MsgNo;         // a family menu item showing this message's text opens the document
    uint8_t File;
    uint8_t HeadingLines;   // its heading block
};

// FixedMenus[m] for menu m, 1 to 11; entry 0 and the menus built at run time are empty.
// The device page's menu gets its fifth item, message 60, when the device has a family menu.
inline constexpr std::array<FixedMenu, MenuId::Count + 1> FixedMenus = {{
    {},
    {Msg::CatalogueTitle,
     {Msg::About, Msg::NewProducts, Msg::Categories, Msg::DeviceSearch, Msg::PartialSearch}},
    {Msg::ServicesTitle, {Msg::PrinterSetup, Msg::FamilyTables, Msg::SalesOffices, 9, 10, 11, 12, 13, 14}},
    {Msg::ColorSchemesTitle, {20, 21, 22, 23, 24, 25, 26, 27, 28, 29}},
    {Msg::PrinterTypeTitle, {31, 32, 33}},
    {0, {15, 16, 17, 18}},
    {Msg::CategoriesTitle,
     {Msg::CategoryName(1), Msg::CategoryName(2), Msg::CategoryName(3), Msg::CategoryName(4),
      Msg::CategoryName(5), Msg::CategoryName(6), Msg::CategoryName(7), Msg::CategoryName(8)}},
    {},
    {},
    {},
    {Msg::SalesOffices, {Msg::SalesNorthAmerica, Msg::SalesEurope, Msg::SalesAsia}},
    {},
}};

inline constexpr std::array<FamilyDocument, 7> FamilyDocuments = {{
    {Msg::FamilyBrel, DataFile::Brel, 1},
    {Msg::FamilyMivo, DataFile::Mivo, 1},
    {Msg::FamilySardel, DataFile::Sardel, 1},
    {Msg::FamilyVantor, DataFile::Vantor, 2},
    {Msg::FamilyZel55, DataFile::Zel55, 2},
    {Msg::FamilyQuindar, DataFile::Quindar, 1},
    {Msg::FamilyZel56, DataFile::Zel56, 1},
}};

// MenuDocuments[d] for the FixedDocument d.
inline constexpr std::array<MenuDocument, 9> MenuDocuments = {{
    {DataFile::AboutKm, 1, 0, Msg::About, {}},
    {DataFile::NewProducts, 1, 0, Msg::NewProducts, {}},
    {DataFile::CopyNote, 1, 0, 0, "Disk Copy Instructions"},
    // From its second record on, under its column heading.
    {DataFile::LiteratureList, 2, 1, 0, "Technical Literature"},
    {DataFile::Subscription, 1, 0, 0, "Free Subscription Service"},
    {DataFile::Bbs, 1, 0, 0, "Bulletin Board Service"},
    {DataFile::Naso, 1, 1, Msg::SalesNorthAmerica, {}},
    {DataFile::Nad, 1, 1, Msg::SalesEurope, {}},
    {DataFile::Iso, 1, 1, Msg::SalesAsia, {}},
}};

// The titles of the pages a device page opens, the device's name after them.
inline constexpr std::string_view OverviewTitle = "Product Overview for ";
inline constexpr std::string_view LiteratureTitle = "Technical Literature for ";

// Operations
constexpr const MenuDocument& MenuDocumentOf(FixedDocument document) {
    return MenuDocuments[static_cast<size_t>(document)];
}
// The items of a fixed menu, up to the first 0.
std::span<const uint16_t> FixedMenuItems(const FixedMenu& menu);

}  // namespace km3

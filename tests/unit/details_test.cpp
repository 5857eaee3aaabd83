// The detail pages of a device: family menus, literature look-ups, the device's
// table of captions and values and its printout, and a device page opened inside
// another. The related sections, the specifications rows and the overview's file
// are the catalogue's rules (catalog_test.cpp).

#include <gtest/gtest.h>

#include "catalog/ids.h"
#include "catalog/literature.h"
#include "devices/devicelist.h"
#include "devices/devicepage.h"
#include "devices/devicetable.h"
#include "devices/family.h"
#include "devices/search.h"
#include "menus/menus.h"
#include "platform/machine.h"
#include "printing/printer.h"
#include "printing/printerchoice.h"
#include "testsupport.h"
#include "texts/texts.h"

namespace km3 {
namespace {

// Each text carries its own number counted from 1, so an item reading "message 50" proves that
// text 50 was fetched. Index 0 of the vector therefore holds "message 1".
std::vector<std::string> Messages() {
    std::vector<std::string> messages(67);
    for (int i = 0; i < 67; ++i)
        messages[static_cast<size_t>(i)] = "message " + std::to_string(i + 1);
    return messages;
}

TEST(FamilyMenu, BuildsItemsFromTheEntrysList) {
    test::LoadTextDisk("family", {{1, Messages()},
                                  {9, {"KMA1 KMA2", "KMB1 KMB2~50,53", "KMC1~52", "KMD1~5x,54", "KME1~50,53,",
                                       "KMB1 later~51"}}});
    struct Case { std::string name; bool family; std::vector<std::string> items; };
    const Case cases[] = {
        {"KMA2", false, {}},
        {"KMB2", true, {"message 50", "message 53"}},
        {"KMB1", true, {"message 50", "message 53"}},   // the first record holding the name wins
        {"KMC1", true, {"message 52"}},
        {"KMD1", true, {"message 54"}},                 // a malformed element gives no item
        {"KME1", true, {"message 50", "message 53"}},
        {"KMZ9", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool family = BuildFamilyMenu(c.name);
        const MenuRec& menu = Menu(MenuId::FamilyChoice);
        EXPECT_EQ(family, c.family);
        EXPECT_EQ(menu.Title, c.name);
        ASSERT_EQ(ItemCount(menu), static_cast<int>(c.items.size()));
        for (size_t i = 0; i < c.items.size(); ++i)
            EXPECT_EQ(menu.Items[i + 1], c.items[i]);
    }
    ResetMenus();
    BuildFamilyList();
    const MenuRec& families = Menu(MenuId::Families);
    EXPECT_EQ(ItemCount(families), 5);
    EXPECT_EQ(families.Items[1], "KMB1 KMB2");
    EXPECT_EQ(families.Title, "message 60");
}

TEST(Literature, FindsEntriesAnywhereInARecord) {
    test::LoadTextDisk("literature", {{16, {"DS-1: First sheet", "AN-12:  Second note", "Note:  General note"}}});
    struct Case { std::string key; bool found; std::string text; };
    const Case cases[] = {
        {"DS-1", true, "First sheet"},
        {"AN-12", true, "Second note"},
        {"AN-1", true, "Second note"},   // inside a longer number: that record's text
        {"Note:", true, "General note"},
        {"note:", false, ""},
        {"", false, ""},
        {"XX", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        std::optional<std::string> entry = FindEntry(LoadedRecords(16), c.key);
        EXPECT_EQ(entry.has_value(), c.found);
        EXPECT_EQ(entry.value_or(""), c.text);
    }
}

TEST(Specifications, PrintsLabelsInFiftyOneColumns) {
    auto pad = [](std::string text, size_t width) { text.resize(width, ' '); return text; };
    std::string heading1 = "Device    ~" + std::string("Long caption here~") + std::string(48, 'x') + "~" + "Gone~";
    std::string heading2 = pad("Number", 11) + "and more";
    test::LoadTextDisk("specs", {{7, {heading1, heading2, "~0"}}});
    TableView table;
    BuildColumns(table, 7);
    DevicePage device = DevicePageOf(table, pad("KM1", 11) + pad("value one", 18) + "v~a", 0);
    EXPECT_EQ(device.Name, "KM1");
    SpecTable spec = BuildSpecTable(device);
    EXPECT_EQ(spec.Labels[1], "Device Number");
    EXPECT_EQ(spec.Labels[2], "Long caption here and more");
    EXPECT_EQ(spec.Values[1], "KM1");
    EXPECT_EQ(spec.Values[2], "value one");
    EXPECT_EQ(spec.Labels[3], std::string(48, 'x'));
    EXPECT_EQ(spec.Labels[4], "Gone");

    std::string dir = test::TempDir("specs-out");
    StartPrinterForTests("FILE:" + dir + "/specs.prn");
    PrintAborted = PrintFailed = false;
    PrintSpecifications(device);
    std::string printed;
    for (uint8_t b : test::ReadFileBytes(dir + "/specs.prn"))
        printed += static_cast<char>(b);
    std::string expected = "\r\nSpecifications\r\n\r\n" "Device Number" + std::string(38, '.') + "KM1\r\n" +
                           "Long caption here and more" + std::string(25, '.') + "value one\r\n" +
                           std::string(48, 'x') + "..." + "v~a\r\n" + "Gone" + std::string(47, '.') + "\r\n\f";
    EXPECT_EQ(printed, expected);
}

// A category list of two devices, KMA1 with a family menu and KMB2 without; the
// related section of their category lists KMB2 first.
void LoadNestingDisk(const std::string& keys) {
    // A related page fills the screen and shows its device names from column 6.
    auto row = [](std::string text) { text.resize(69, ' '); return text + "."; };
    std::vector<std::string> related = {"1", row("Related devices"), row(""), row("")};
    related.push_back(row("KMB2   the second device"));
    for (int n = 1; n <= 13; ++n)
        related.push_back(row("KMA1   the first device, line " + std::to_string(n)));
    related.push_back("\x13");
    test::LoadTextDisk("nesting", {{1, Messages()},
                                   {7, {"Name    ~Type    ~Note~", "", "KMA1~1   TYPEA    x~a", "KMB2~1   TYPEB    y~b",
                                        "end"}},
                                   {9, {"KMA1~50,53"}},
                                   {13, {"note a", "note b"}},
                                   {14, related}},
                       DefaultMemory, keys);
}

// The screen, and menus 5 and 9, when the keys have run out in the list of category 1.
struct Outcome {
    std::vector<std::string> Rows;
    MenuRec DeviceMenu;
    MenuRec FamilyMenu;
};

Outcome RunList(const std::string& keys) {
    LoadNestingDisk(keys);
    EXPECT_EQ(test::StopStatusOf([] { CategoryList(DataFile::DeviceTable, "~1"); }), 3) << keys;
    Outcome outcome{{}, Menu(MenuId::DevicePage), Menu(MenuId::FamilyChoice)};
    for (int row = 1; row <= ScreenRows; ++row)
        outcome.Rows.push_back(test::ScreenRow(row));
    return outcome;
}

void ExpectSameBox(const MenuRec& menu, const MenuRec& expected) {
    EXPECT_EQ(menu.Title, expected.Title);
    EXPECT_EQ(menu.Items, expected.Items);
    EXPECT_EQ(menu.Indent, expected.Indent);
    EXPECT_EQ(std::vector<int>({menu.X1, menu.X2, menu.Y1, menu.Y2}),
              std::vector<int>({expected.X1, expected.X2, expected.Y1, expected.Y2}));
    EXPECT_EQ(menu.IsPopup, expected.IsPopup);
}

// KMA1's page, then from its related solutions the page of KMB2 with its
// specifications, each left with ESC: KMA1's menus come back as KMA1's page built
// them, and its list shows the same rows and footnotes when it is drawn again.
TEST(NestedDevicePage, LeftWithEscLeavesTheOuterPageAndItsListAsTheyWere) {
    const std::string nested = "<Enter>D<Enter>B<Esc><Esc><Esc>";
    Outcome opened = RunList("<Enter>");
    ASSERT_EQ(opened.DeviceMenu.Title, "KMA1");
    ASSERT_EQ(ItemCount(opened.DeviceMenu), 5);   // KMA1 has the family item, KMB2 not
    Outcome back = RunList(nested);
    ExpectSameBox(back.DeviceMenu, opened.DeviceMenu);
    EXPECT_EQ(back.DeviceMenu.Selected, 2);   // Faithful: the highlight KMB2's page left
    ExpectSameBox(back.FamilyMenu, opened.FamilyMenu);
    EXPECT_EQ(back.FamilyMenu.Items[1], "message 50");
    EXPECT_EQ(back.FamilyMenu.Selected, opened.FamilyMenu.Selected);
    EXPECT_EQ(back.Rows, opened.Rows);

    Outcome list = RunList("<Right>");
    EXPECT_EQ(list.Rows[19], "a=note a b=note b" + std::string(63, ' '));
    EXPECT_EQ(RunList(nested + "<Esc><Right>").Rows, list.Rows);
}

// The other way round: KMB2's page, without the family item, then from its related
// solutions the page of KMA1, which has it. After ESC KMB2's menu has its four items
// again under its own title, and the screen is as it was.
TEST(NestedDevicePage, AnOuterPageWithoutTheFamilyItemGetsItsCountBack) {
    Outcome opened = RunList("<Down><Enter>");
    ASSERT_EQ(opened.DeviceMenu.Title, "KMB2");
    ASSERT_EQ(ItemCount(opened.DeviceMenu), 4);
    Outcome nested = RunList("<Down><Enter>D<Down><Enter>");
    ASSERT_EQ(nested.DeviceMenu.Title, "KMA1");
    ASSERT_EQ(ItemCount(nested.DeviceMenu), 5);
    Outcome back = RunList("<Down><Enter>D<Down><Enter>B<Esc><Esc><Esc>");
    EXPECT_EQ(back.DeviceMenu.Title, "KMB2");
    EXPECT_EQ(ItemCount(back.DeviceMenu), 4);
    for (size_t item = 1; item <= 4; ++item)
        EXPECT_EQ(back.DeviceMenu.Items[item], opened.DeviceMenu.Items[item]) << "item " << item;
    // Faithful: the family item that the nested page added stays past the count.
    EXPECT_EQ(back.DeviceMenu.Items[5], nested.DeviceMenu.Items[5]);
    EXPECT_EQ(ItemCount(back.FamilyMenu), 0);
    EXPECT_EQ(back.FamilyMenu.Title, "KMB2");
    EXPECT_EQ(back.Rows, opened.Rows);
}

// Every screen of the devices prints with F2 itself; the first F2 of a run asks for
// the printer there, and F1 in that pop-up ends the screen and those below it.
TEST(PrinterPopup, TheFirstF2OnEveryDeviceScreenAsksForThePrinter) {
    struct Case { std::string keys; bool search; };
    const Case cases[] = {
        {"", false},                    // the list
        {"<Enter>", false},             // the device menu
        {"<Enter>B", false},            // the specifications
        {"<Enter>D", false},            // the related page with its pointer
        {"<Enter>D<Enter>", false},     // the nested device menu
        {"<Enter>D<Enter>D", false},    // the nested related page, a plain page
        {"", true},                     // the search box, which prints nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys + (c.search ? " in the search box" : " in the list"));
        auto run = [&c] { return c.search ? DeviceSearch() : CategoryList(DataFile::DeviceTable, "~1"); };
        LoadNestingDisk(c.keys + "<F2>");
        EXPECT_EQ(test::StopStatusOf([&] { run(); }), 3);
        EXPECT_TRUE(test::ScreenHolds("A. message 31"));
        LoadNestingDisk(c.keys + "<F2><F1>");
        Leave how = Leave::Stay;
        EXPECT_EQ(test::StopStatusOf([&] { how = run(); }), -1);
        EXPECT_EQ(how, Leave::ToMainMenu);
        EXPECT_TRUE(CurrentPrinterChoice().Chosen);
    }
}

}  // namespace
}  // namespace km3

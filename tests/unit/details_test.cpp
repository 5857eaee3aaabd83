// The detail pages of a device: family menus, literature look-ups, the device's
// table of captions and values and its printout. The related sections, the
// specifications rows and the overview's file are the catalogue's rules
// (catalog_test.cpp).

#include <gtest/gtest.h>

#include "catalog/ids.h"
#include "devices/devicepage.h"
#include "devices/devicetable.h"
#include "devices/family.h"
#include "menus/menus.h"
#include "platform/machine.h"
#include "printing/printer.h"
#include "testsupport.h"
#include "texts/texts.h"

namespace km3 {
namespace {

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
        std::optional<std::string> entry = FindEntry(c.key, 16);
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

}  // namespace
}  // namespace km3

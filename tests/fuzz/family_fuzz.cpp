// The readers of the detail files over fuzzed texts: the product family list and
// menus (Devices.Pro), the literature look-ups (KMlitXrf.Pro, KMlitLst.Pro), the
// related sections (Related.Pro) and the overview's start (Markers.Pro). Then the
// pages they lead to, each left with Esc. The input is parts split by NUL bytes,
// one record a line (each cut to 255 characters):
//   0 Devices.Pro  1 Related.Pro  2 KMlitXrf.Pro  3 KMlitLst.Pro  4 Markers.Pro
//   5 View1.Pro  6 KMdat3.Pro  7 Messages.Pro  8 names and keys to look up

#include <map>
#include <string>
#include <vector>

#include "catalog/family.h"
#include "catalog/ids.h"
#include "catalog/literature.h"
#include "devices/devicepage.h"
#include "devices/devicetable.h"
#include "devices/family.h"
#include "fuzzsupport.h"
#include "menus/menus.h"
#include "testsupport.h"
#include "texts/texts.h"

namespace km3 {
namespace {

constexpr int Files[] = {9, 14, 15, 16, 11, 2, 7, 1};

void CheckMenu(const MenuRec& menu) {
    fuzz::Require(ItemCount(menu) >= 0 && ItemCount(menu) <= Limit::MenuItems, "a menu with more items than it holds");
    for (int i = 1; i <= Limit::MenuItems; ++i)
        fuzz::Require(menu.Items[static_cast<size_t>(i)].size() <= Limit::MenuTextLength, "a menu text too long");
    // A menu that was laid out stays on the screen.
    if (menu.X1 != 0)
        fuzz::Require(menu.X2 <= 80 && menu.Y1 >= 1 && menu.Y2 <= 25, "a menu off the screen");
}

}  // namespace
}  // namespace km3

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace km3;
    static const std::string dir = fuzz::FuzzSubDir("family");
    std::vector<std::string> parts = fuzz::SplitParts(std::string_view(reinterpret_cast<const char*>(data), size), '\0');
    parts.resize(std::max<size_t>(parts.size(), 9));
    std::map<int, std::vector<std::string>> files;
    for (size_t i = 0; i < std::size(Files); ++i)
        if (!parts[i].empty())
            files[Files[i]] = fuzz::RecordLines(parts[i]);
    std::vector<std::string> names = fuzz::RecordLines(parts[8]);
    // Every page below is left with Esc; a notice beeps until Esc comes.
    std::string keys;
    for (size_t k = 0; k < 4 * names.size() + 4; ++k)
        keys += "<Esc><Esc><Esc>";
    fuzz::RunsThrough([&] {
        test::LoadTextDisk("family", files, DefaultMemory, keys);
        BuildFamilyList();
        const MenuRec& familyList = Menu(MenuId::Families);
        CheckMenu(familyList);
        std::vector<std::string> families;
        for (int i = 1; i <= ItemCount(familyList); ++i)
            families.push_back(familyList.Items[static_cast<size_t>(i)]);
        families.insert(families.end(), names.begin(), names.end());
        for (const auto& name : families) {
            int entry = FindFamilyEntry(LoadedRecords(9), name);
            fuzz::Require(entry >= 0 && entry <= TextCount(9), "a family entry past Devices.Pro");
            fuzz::Require(entry == 0 || GetText(static_cast<uint16_t>(entry), 9).find(name) != std::string::npos,
                          "a family entry that does not hold the name");
            BuildFamilyMenu(name);
            CheckMenu(Menu(MenuId::FamilyChoice));
            FindEntry(LoadedRecords(15), name);
            FindEntry(LoadedRecords(16), name);
            uint16_t section = FindSection(name);
            fuzz::Require(section == 0 || GetText(section, 14) == name, "a related section of another name");
        }
        for (const auto& name : names) {
            DevicePage device;
            device.Line = device.Name = name;
            ShowLiterature(device);
            ShowOverview(device);
            ShowRelatedSolutions(device);
        }
    }, {1, 3});
    return 0;
}

// The device table (data file 7) and its readers over fuzzed texts: the TextList
// made at start-up, the columns of the heading, fields, column groups, the
// category selection, the partial and exact searches and a device's table of
// captions and values; then the list itself, driven by a key script. The input is parts split
// by NUL bytes:
//   0  the device table, one record a line (each cut to 255 characters)
//   1  the footnote texts (data file 13), one a line
//   2  search keys, one a line
//   3  a key script for the device lists (a default one when it cannot be parsed)

#include <string>
#include <vector>

#include "catalog/search.h"
#include "devices/devicelist.h"
#include "devices/devicepage.h"
#include "devices/devicetable.h"
#include "devices/family.h"
#include "devices/search.h"
#include "fuzzsupport.h"
#include "platform/headless/keyscript.h"
#include "testsupport.h"
#include "texts/texts.h"

namespace km3 {
namespace {

constexpr const char* DefaultKeys =
    "<Down><Down><PgDn><Right><Right><Left><Up><PgUp><End><Enter>A<Esc>B<Esc><Esc><Down><Enter>D<Esc><Esc><Esc>";

void CheckColumns(const TableView& table) {
    fuzz::Require(table.ColumnStart[1] == 1, "column 1 does not start at 1");
    bool ended = false;
    for (int c = 2; c <= 15; ++c) {
        int start = table.ColumnStart[static_cast<size_t>(c)];
        if (start == 0) {
            ended = true;
            continue;
        }
        fuzz::Require(!ended, "a column after a missing one");
        fuzz::Require(start > table.ColumnStart[static_cast<size_t>(c - 1)], "columns out of order");
        fuzz::Require(start >= 2 && start <= 257, "a column outside the heading");
    }
    for (int c = -1; c <= 16; ++c)
        fuzz::Require(ColumnWidth(table, c) >= 0, "a negative column width");
}

void CheckGroups(const ListView& view) {
    const std::vector<int>& ends = view.GroupEnd;
    fuzz::Require(view.GroupCount >= 1 && static_cast<size_t>(view.GroupCount) + 1 == ends.size(),
                  "the group count and its ends disagree");
    fuzz::Require(ends[0] == 1, "group 0 does not end at column 1");
    for (size_t g = 1; g < ends.size(); ++g)
        fuzz::Require(ends[g] >= 1 && ends[g] <= 15 && ends[g] >= ends[g - 1] - 1,
                      "a group ends outside the columns");
}

void CheckRows(const TableView& table) {
    uint16_t lastIndex = static_cast<uint16_t>(table.RowCount + 2);
    for (uint32_t index = 1; index <= lastIndex; ++index) {
        const std::string& row = DeviceRow(table, index);
        for (int c = 0; c <= 16; ++c) {
            std::string field = GetField(table, row, c);
            fuzz::Require(field.size() <= row.size(), "a field longer than its row");
            fuzz::Require(field.empty() || (field.front() != ' ' && field.back() != ' '), "a field with blanks at an end");
        }
        BuildSpecTable(DevicePageOf(table, row, 7));
    }
}

}  // namespace
}  // namespace km3

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace km3;
    static const std::string dir = fuzz::FuzzSubDir("devicetable");
    std::vector<std::string> parts = fuzz::SplitParts(std::string_view(reinterpret_cast<const char*>(data), size), '\0');
    parts.resize(std::max<size_t>(parts.size(), 4));
    std::vector<std::string> table = fuzz::RecordLines(parts[0]);
    std::vector<std::string> notes = fuzz::RecordLines(parts[1]);
    std::vector<std::string> keys = fuzz::RecordLines(parts[2]);
    std::string script = DefaultKeys;
    try {
        ParseKeyScript(parts[3]);
        if (!parts[3].empty())
            script = parts[3];
    } catch (const KeyScriptError&) {
    }
    // Eight runs of the script: one for each category list, then the searches.
    std::string allKeys;
    for (int k = 0; k < 8; ++k)
        allKeys += script;
    fuzz::RunsThrough([&] {
        test::LoadTextDisk("devicetable", {{7, table}, {13, notes}}, DefaultMemory, allKeys);
        uint16_t count = TextCount(DataFile::DeviceTable);
        fuzz::Require(count == table.size(), "the device table lost records");
        TableView layout;
        BuildColumns(layout, DataFile::DeviceTable);
        CheckColumns(layout);
        ListView view;
        GroupColumns(view, layout);
        CheckGroups(view);
        for (const auto& key : keys) {
            if (uint16_t record = FindExact(key); record != 0)
                fuzz::Require(DeviceNameOf(GetText(record, DataFile::DeviceTable)) == key, "FindExact found another name");
            TableView partial = FindPartial(key);
            BuildColumns(partial, DataFile::DeviceTable);
            CheckRows(partial);
        }
        for (int category = 0; category <= 9; ++category) {
            TableView table = SelectCategory(DataFile::DeviceTable, "~" + std::to_string(category));
            BuildColumns(table, DataFile::DeviceTable);
            GroupColumns(view, table);
            CheckRows(table);
        }
        // The lists on the screen, as the key script moves through them.
        for (int category = 1; category <= 8; ++category)
            CategoryList(DataFile::DeviceTable, "~" + std::to_string(category));
    }, {1, 3});
    return 0;
}

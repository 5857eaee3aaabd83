// The device table: columns and fields, the category and partial searches, and
// footnotes. The column groups are the catalogue's (catalog_test.cpp).

#include <gtest/gtest.h>

#include "devices/devicelist.h"
#include "devices/devicetable.h"
#include "devices/footnotes.h"
#include "devices/search.h"
#include "platform/headless/console.h"
#include "platform/machine.h"
#include "screen/textout.h"
#include "testsupport.h"

namespace km3 {
namespace {

TEST(DeviceTable, ColumnsAndFields) {
    test::LoadTextDisk("columns", {{7, {"Name     ~Type~Value~", "second", "KM1~1    x~y~z", "~0"}}});
    TableView table;
    BuildColumns(table, 7);
    EXPECT_EQ(table.ColumnStart[1], 1);
    EXPECT_EQ(table.ColumnStart[2], 11);
    EXPECT_EQ(table.ColumnStart[3], 16);
    EXPECT_EQ(table.ColumnStart[4], 22);
    EXPECT_EQ(table.ColumnStart[5], 0);
    EXPECT_EQ(DeviceRow(table, 1), "Name      Type Value ");
    EXPECT_EQ(DeviceRow(table, 2), "second");
    EXPECT_EQ(ColumnWidth(table, 1), 10);
    EXPECT_EQ(GetField(table, "  abc     xxx", 1), "abc");
    EXPECT_EQ(GetField(table, "KM1        xyz", 2), "xyz");
    EXPECT_EQ(GetField(table, "short", 2), "");
    EXPECT_EQ(GetField(table, "anything at all here and more", 4), "");   // the text after the last "~" is no column
    EXPECT_EQ(GetField(table, "x", 0), "");
    EXPECT_EQ(GetField(table, "x", 16), "");
}

TEST(DeviceTable, SelectsCategoriesAndPartialMatches) {
    test::LoadTextDisk("select", {{7, {"Name ~Value~", "",
                                       "KMA1~1  5", "KMA1~2  5", "KMA1~3  5",   // equal lines in three categories
                                       "KMB2~2  6", "     ~2 cont", "KMC3~1  7", "KMX9~2  9"}}});
    TableView category = SelectCategory(7, "~2");
    EXPECT_EQ(category.RowCount, 3);   // the last record is never examined
    EXPECT_EQ(DeviceRow(category, 3), "KMA1    5");
    EXPECT_EQ(DeviceRow(category, 5), "        cont");

    EXPECT_EQ(FindPartial("A1").RowCount, 1);   // listed once
    TableView partial = FindPartial("KM");
    EXPECT_EQ(partial.RowCount, 4);
    EXPECT_EQ(DeviceRow(partial, 6), "KMX9    9");
    EXPECT_EQ(FindPartial("ZZ").RowCount, 0);

    EXPECT_EQ(FindExact("KMB2"), 6);
    EXPECT_EQ(FindExact("KMB"), 0);
}

// The part number goes to the search without the blanks round it; blanks alone are
// refused with a beep, as an empty input is, and the input goes on.
TEST(DeviceSearch, TakesThePartNumberWithoutOuterBlanks) {
    struct Case { std::string keys; std::optional<std::string> taken; int beeps; };
    const Case cases[] = {
        {" km40a17 <Enter>", "KM40A17", 0},
        {"KM40 A17<Enter>", "KM40 A17", 0},        // a blank inside stays
        {"<Space><Enter>x<Enter>", "X", 1},
        {"   <Enter><Bksp><Bksp><Bksp>a<Enter>", "A", 1},
        {"<Enter>b<Enter>", "B", 1},
        {"  <Esc>", std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        test::StartMachine(DefaultMemory, c.keys);
        long long before = VirtualClockMs();
        PartNumberInput input = ReadPartNumber();
        EXPECT_EQ(input.PartNumber, c.taken);
        EXPECT_EQ(VirtualClockMs() - before, 100 * c.beeps);   // a beep lasts 100 ms
    }
}

TEST(Footnotes, MarksShowAsTheLetterAndAreCollectedOnce) {
    test::LoadTextDisk("notes", {{13, {"note a", "note b", "note c"}}});
    ClearScreen();
    std::vector<char> markers;
    PutAt(60, 5, "ab~a");
    DrawMarker(markers, "ab~a", 60, 5);
    EXPECT_EQ(test::ScreenRow(5).substr(59, 4), "ab a");
    for (const char* value : {"x~c", "y~a", "z~c", "w~b", "end~"})
        DrawMarker(markers, value, 1, 6);
    EXPECT_EQ(markers, (std::vector<char>{'a', 'c', 'b'}));
    ShowFootnotes(markers, 7, 19, 21);
    EXPECT_EQ(test::ScreenRow(19).substr(0, 10), "Footnotes:");
    EXPECT_EQ(test::ScreenRow(20).substr(0, 27), "a=note a b=note b c=note c ");
}

TEST(Footnotes, LinesCloseAtFiftyEightAndStopAtTheLastRow) {
    std::vector<std::string> texts;
    for (char c = 'a'; c <= 'l'; ++c)
        texts.push_back(std::string(15, c));
    test::LoadTextDisk("notelines", {{13, texts}});
    ClearScreen();
    std::vector<char> markers;
    for (char c = 'a'; c <= 'l'; ++c)
        DrawMarker(markers, std::string("~") + c, 1, 1);
    EXPECT_EQ(markers.size(), 10u);            // an eleventh letter is not collected
    ShowFootnotes(markers, 0, 21, 22);         // no list file: the device table's notes
    EXPECT_EQ(test::ScreenRow(22).substr(0, 54), "a=" + std::string(15, 'a') + " b=" + std::string(15, 'b') +
                                                      " c=" + std::string(15, 'c') + " ");
    EXPECT_EQ(test::ScreenRow(23).substr(0, 10), std::string(10, ' '));
}

}  // namespace
}  // namespace km3

// The device table: columns and fields, the category and partial searches, and
// footnotes. The column groups are the catalogue's (catalog_test.cpp).

#include <gtest/gtest.h>

#include "devices/devicelist.h"
#include "devices/devicetable.h"
#include "devices/footnotes.h"
#include "devices/search.h"
#include "screen/colors.h"
#include "platform/machine.h"
#include "testsupport.h"

namespace km3 {
namespace {

TEST(DeviceTable, ColumnsAndFields) {
    // The "~" signs of the first record stand at columns 10, 15 and 21, and the next column starts
    // one further on: 11, 16 and 22. The 22 only closes the third column, and the 0 after it ends
    // the list.
    test::LoadTextDisk("columns", {{7, {"Name     ~Type~Value~", "second", "KM1~1    x~y~z", "~0"}}});
    BuildColumns(7);
    EXPECT_EQ(ColumnStart[1], 1);
    EXPECT_EQ(ColumnStart[2], 11);
    EXPECT_EQ(ColumnStart[3], 16);
    EXPECT_EQ(ColumnStart[4], 22);
    EXPECT_EQ(ColumnStart[5], 0);
    EXPECT_EQ(DeviceRow(1), "Name      Type Value ");
    EXPECT_EQ(DeviceRow(2), "second");
    // The width runs from one start to the next, 11 - 1, so it includes the cell of the "~", which
    // shows as a blank.
    EXPECT_EQ(ColumnWidth(1), 10);
    EXPECT_EQ(GetField("  abc     xxx", 1), "abc");
    EXPECT_EQ(GetField("KM1        xyz", 2), "xyz");
    EXPECT_EQ(GetField("short", 2), "");
    EXPECT_EQ(GetField("anything at all here and more", 4), "");   // the text after the last "~" is no column
    // A number that names no column gives an empty text, as does a line too short to reach the
    // column.
    EXPECT_EQ(GetField("x", 0), "");
    EXPECT_EQ(GetField("x", 16), "");
}

TEST(DeviceTable, SelectsCategoriesAndPartialMatches) {
    test::LoadTextDisk("select", {{7, {"Name ~Value~", "",
                                       "KMA1~1  5", "KMA1~2  5", "KMA1~3  5",   // equal lines in three categories
                                       "KMB2~2  6", "     ~2 cont", "KMC3~1  7", "KMX9~2  9"}}});
    // Rows 1 and 2 are the headings, so the first match is row 3. The mark becomes two blanks,
    // which keeps the "5" of "KMA1~2  5" in its column.
    SelectCategory(7, "~2");
    EXPECT_EQ(RowCount, 3);   // the last record is never examined
    EXPECT_EQ(DeviceRow(3), "KMA1    5");
    EXPECT_EQ(DeviceRow(5), "        cont");

    // With their marks blanked the three KMA1 lines are equal, hence the single row. Unlike the
    // category search, this one reaches the last record: KMX9 is the fourth match for "KM", in row
    // 6.
    EXPECT_TRUE(FindPartial("A1"));
    EXPECT_EQ(RowCount, 1);   // listed once
    EXPECT_TRUE(FindPartial("KM"));
    EXPECT_EQ(RowCount, 4);
    EXPECT_EQ(DeviceRow(6), "KMX9    9");
    EXPECT_FALSE(FindPartial("ZZ"));

    // The result is the record's number in the file, 6 for KMB2, not its row in the list. Part of
    // a name isn't enough and gives 0.
    EXPECT_EQ(FindExact("KMB2"), 6);
    EXPECT_EQ(FindExact("KMB"), 0);
}

TEST(Footnotes, MarksShowAsTheLetterAndAreCollectedOnce) {
    test::LoadTextDisk("notes", {{13, {"note a", "note b", "note c"}}});
    ClearScreen();
    ClearFootnoteMarkers();
    PutAt(60, 5, "ab~a");
    // The mark is drawn over text already on the screen: the "~" cell turns blank and the letter
    // stays in place.
    DrawMarker("ab~a", 60, 5);
    EXPECT_EQ(test::ScreenRow(5).substr(59, 4), "ab a");
    for (const char* value : {"x~c", "y~a", "z~c", "w~b", "end~"})
        DrawMarker(value, 1, 6);
    // Letters are kept in the order they were first met, while the notes below come out as a, b,
    // c. A "~" with nothing after it adds no letter.
    EXPECT_EQ(FootnoteMarkers, (std::vector<char>{'a', 'c', 'b'}));
    ShowFootnotes(7, 19, 21);
    EXPECT_EQ(test::ScreenRow(19).substr(0, 10), "Footnotes:");
    EXPECT_EQ(test::ScreenRow(20).substr(0, 27), "a=note a b=note b c=note c ");
}

TEST(Footnotes, LinesCloseAtFiftyEightAndStopAtTheLastRow) {
    std::vector<std::string> texts;
    for (char c = 'a'; c <= 'l'; ++c)
        texts.push_back(std::string(15, c));
    test::LoadTextDisk("notelines", {{13, texts}});
    ClearScreen();
    ClearFootnoteMarkers();
    for (char c = 'a'; c <= 'l'; ++c)
        DrawMarker(std::string("~") + c, 1, 1);
    EXPECT_EQ(FootnoteMarkers.size(), 10u);   // an eleventh letter is not collected
    ShowFootnotes(0, 21, 22);                  // no list file: the device table's notes
    // Each note takes 18 columns, "a=" plus 15 letters and a blank. Three make 54 and a fourth
    // would make 72, past 58, so the line closes. The heading has row 21 and the last row allowed
    // is 22, so the other notes are dropped and row 23 stays blank.
    EXPECT_EQ(test::ScreenRow(22).substr(0, 54), "a=" + std::string(15, 'a') + " b=" + std::string(15, 'b') +
                                                      " c=" + std::string(15, 'c') + " ");
    EXPECT_EQ(test::ScreenRow(23).substr(0, 10), std::string(10, ' '));
}

}  // namespace
}  // namespace km3

// The page engine and documents: placing the box, page moves, and documents put
// on a page. How documents are paged is the catalogue's (catalog_test.cpp).

#include <gtest/gtest.h>

#include "platform/machine.h"
#include "testsupport.h"
#include "texts/texts.h"
#include "viewer/documents.h"
#include "viewer/textpage.h"

namespace km3 {
namespace {

// AddLine moves next on for each line it takes, so LineCount comes from next and not from lines:
// it stays right when the page is full and refuses more.
TextPage PageOf(int lines, uint8_t height, const std::string& title = "", size_t width = 10) {
    TextPage page = CreatePage(title);
    uint16_t next = 1;
    for (int i = 1; i <= lines; ++i)
        AddLine(page, next, std::string(width, 'a'));
    page.LineCount = static_cast<uint16_t>(next - 1);
    page.PageHeight = height;
    return page;
}

std::vector<std::string> Records(int count, const std::string& stem = "r") {
    std::vector<std::string> records;
    for (int i = 1; i <= count; ++i)
        records.push_back(stem + std::to_string(i));
    return records;
}

TEST(PageEngine, MovesByWholePages) {
    test::StartMachine(DefaultMemory);
    TextPage page = PageOf(27, 13);
    ShowPage(page);
    EXPECT_TRUE(NextPage(page));
    EXPECT_EQ(page.TopLine, 14);
    EXPECT_TRUE(NextPage(page));
    EXPECT_EQ(page.TopLine, 27);
    EXPECT_FALSE(NextPage(page));   // at the edge: refused
    EXPECT_EQ(page.TopLine, 27);
    EXPECT_TRUE(FirstPage(page));
    EXPECT_EQ(page.TopLine, 1);
    EXPECT_FALSE(PrevPage(page));
    EXPECT_TRUE(LastPage(page));
    EXPECT_EQ(page.TopLine, 27);
    EXPECT_TRUE(PrevPage(page));
    EXPECT_EQ(page.TopLine, 14);
    ReleasePage(page);

    // 26 lines fill two pages exactly. The last page must begin at 14, not at an empty third page
    // at 27.
    TextPage even = PageOf(26, 13);
    ShowPage(even);
    EXPECT_EQ(LastTop(even), 14);
    EXPECT_TRUE(LastPage(even));
    EXPECT_EQ(even.TopLine, 14);
    EXPECT_FALSE(LastPage(even));   // on the last page: refused
    EXPECT_TRUE(FirstPage(even));
    EXPECT_FALSE(FirstPage(even));  // on the first page: refused
    ReleasePage(even);
}

// 13 lines are the most that fit one page of 13. Even with no lines TopLine is 1, not 0.
TEST(PageEngine, PagesThatFitAndEmptyPagesRefuseEveryMove) {
    for (int lines : {0, 5, 13}) {
        SCOPED_TRACE(lines);
        test::StartMachine();
        TextPage page = PageOf(lines, 13);
        ShowPage(page);
        EXPECT_FALSE(FirstPage(page));
        EXPECT_FALSE(LastPage(page));
        EXPECT_FALSE(PrevPage(page));
        EXPECT_FALSE(NextPage(page));
        EXPECT_EQ(page.TopLine, 1);
        // BoxLeft counts from 1, so as a string index it is the cell right of the corner. A plain
        // double line there means no marker for further pages.
        EXPECT_EQ(test::ScreenRow(page.BoxBottom).substr(static_cast<size_t>(page.BoxLeft), 3), "\xCD\xCD\xCD");
        ReleasePage(page);
    }
}

TEST(PageEngine, PlacesTheBox) {
    struct Case { int lines; uint8_t height; std::string title; size_t width; int left, right, top, bottom; };
    // When all lines fit, the box is four rows taller than the text: one line gives rows 11 to 15.
    // It is four columns wider than the lines, 30 giving 24 to 57, or six wider than the title if
    // that needs more, 40 giving 18 to 63.
    const Case cases[] = {
        {1, 13, "", 30, 24, 57, 11, 15},
        {13, 13, "", 30, 24, 57, 5, 21},
        {14, 14, "", 30, 24, 57, 5, 22},
        {5, 13, std::string(40, 't'), 20, 18, 63, 9, 17},
        {5, 13, "", 76, 1, 80, 9, 17},
        {5, 13, "", 120, 1, 80, 9, 17},   // wider than the screen: kept on it
        {30, 18, "", 30, 24, 57, 1, 21},
        {40, 13, "", 30, 24, 57, 1, 25},  // taller than the screen: kept on it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.lines) + " lines of " + std::to_string(c.width));
        test::StartMachine();
        TextPage page = PageOf(c.lines, c.height, c.title, c.width);
        ShowPage(page);
        EXPECT_EQ(page.BoxLeft, c.left);
        EXPECT_EQ(page.BoxRight, c.right);
        EXPECT_EQ(page.BoxTop, c.top);
        EXPECT_EQ(page.BoxBottom, c.bottom);
        EXPECT_EQ(test::ScreenRow(1).size(), 80u);
        ReleasePage(page);
    }
}

// On the second of three pages there is text both ways, so the up markers stand in the top corners
// and the down marker in the bottom left one.
TEST(PageEngine, MarkersAndTitleOnTheMiddlePage) {
    test::StartMachine();
    TextPage page = PageOf(30, 13, "Middle");
    ShowPage(page);
    NextPage(page);
    std::string top = test::ScreenRow(page.BoxTop);
    std::string bottom = test::ScreenRow(page.BoxBottom);
    // Box columns count from 1 and string positions from 0, hence the - 1.
    EXPECT_EQ(top[static_cast<size_t>(page.BoxLeft - 1)], '\x1E');
    EXPECT_EQ(top[static_cast<size_t>(page.BoxRight - 1)], '\x1E');
    EXPECT_NE(top.find(" Middle "), std::string::npos);
    EXPECT_EQ(bottom[static_cast<size_t>(page.BoxLeft - 1)], '\x1F');
    EXPECT_EQ(bottom[static_cast<size_t>(page.BoxLeft)], '.');
    ReleasePage(page);
}

// The line after the 500th is dropped. 27 full pages of 18 hold 486 lines, so the last page begins
// at 487.
TEST(PageEngine, KeepsFiveHundredLines) {
    test::StartMachine(2000000);
    TextPage page = PageOf(501, 18);
    EXPECT_EQ(page.LineCount, 500);
    ShowPage(page);
    LastPage(page);
    EXPECT_EQ(page.TopLine, 487);
    ReleasePage(page);
}

// A second document continues the page: its lines follow the first one's, and the
// page counts them all when it takes a line more than a screen page as one page.
TEST(Documents, ASecondDocumentContinuesThePage) {
    // Records 1 to 7 are the first document, record 8 ends it, and records 9 to 15 are the second.
    std::vector<std::string> records = Records(7, "A");
    records.push_back("\x13");
    for (auto& r : Records(7, "B"))
        records.push_back(r);
    test::LoadTextDisk("two-documents", {{5, records}});
    TextPage page = CreatePage("t");
    uint16_t next = 1;
    AppendDocument(page, 5, next, 0, 0);
    AppendDocument(page, 5, next, 8, 0);
    EXPECT_EQ(page.LineCount, 14);
    EXPECT_EQ(page.PageHeight, 14);
    EXPECT_EQ(PageLine(page, 7), "A7");
    EXPECT_EQ(PageLine(page, 8), "B1");
    // Each entry holds the file and the document's first record, 1 and 9.
    EXPECT_EQ(page.Documents, (std::vector<std::pair<uint8_t, uint16_t>>{{5, 1}, {5, 9}}));
    ReleasePage(page);
}

}  // namespace
}  // namespace km3

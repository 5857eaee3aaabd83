// The catalogue's rules over records given here: the table's columns, fields and
// column groups, the paging of documents and the end of their printouts, a device's
// run, the related keys and sections, the specifications rows and the overview's
// place, what a page line shows, the expansion of word codes, and the logo's codes.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "catalog/documents.h"
#include "catalog/ids.h"
#include "catalog/logocodes.h"
#include "catalog/pagetext.h"
#include "catalog/related.h"
#include "catalog/search.h"
#include "catalog/specs.h"
#include "catalog/table.h"
#include "catalog/wordcodes.h"
#include "testsupport.h"

namespace km3 {
namespace {

using Texts = std::vector<std::string>;

// A heading whose columns have the given widths, each ended by "~".
std::string Heading(const std::vector<int>& widths) {
    // Each width includes the closing "~": width 10 is nine letters and the mark. Widths must be
    // at least 1, as 0 would make the cast ask for an enormous string.
    std::string heading;
    for (int w : widths)
        heading += std::string(static_cast<size_t>(w - 1), 'h') + "~";
    return heading;
}

Texts Numbered(int count, const std::string& stem) {
    Texts texts;
    for (int i = 1; i <= count; ++i)
        texts.push_back(stem + std::to_string(i));
    return texts;
}

Texts Joined(std::initializer_list<Texts> parts) {
    Texts texts;
    for (const Texts& part : parts)
        texts.insert(texts.end(), part.begin(), part.end());
    return texts;
}

// A record that begins with this byte ends a document on the page.
const std::string End = "\x13";
// This record is no line of the page. It switches off the repeating of the heading lines on later
// pages, and the next one switches it on again.
const std::string Toggle = "\x11";

// ---------------------------------------------------------------- the table

TEST(CatalogTable, LaysOutTheHeading) {
    // starts holds the first character of each column, counted from 1, and one more entry for the
    // text after the last "~". In the first case the marks stand at 10, 15 and 21, so the columns
    // start at 1, 11 and 16 and the rest at 22. marks also counts the marks beyond the columns
    // kept.
    struct Case { std::string heading; std::vector<int> starts; int marks; std::string blanked; };
    const Case cases[] = {
        {"Name     ~Type~Value~", {1, 11, 16, 22}, 3, "Name      Type Value "},
        {"no columns", {1}, 0, "no columns"},
        {"", {1}, 0, ""},
        // A heading with more columns than the table holds keeps the first 14.
        {Heading(std::vector<int>(16, 2)), {1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29}, 16,
         test::Times("h ", 16)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heading);
        TableLayout table = LayOutTable(c.heading);
        // Entry 0 and the entries past the last start stay 0. The whole array is compared, so a
        // stray value in an unused entry fails too.
        ColumnStarts expected{};
        for (size_t k = 0; k < c.starts.size(); ++k)
            expected[k + 1] = c.starts[k];
        EXPECT_EQ(table.ColumnStart, expected);
        EXPECT_EQ(table.Marks, c.marks);
        EXPECT_EQ(ColumnCount(table.ColumnStart), static_cast<int>(c.starts.size()) - 1);
        EXPECT_EQ(table.Heading1, c.blanked);
    }
}

TEST(CatalogTable, CutsFieldsAndWidths) {
    const ColumnStarts starts = LayOutTable("Name     ~Type~Value~").ColumnStart;
    struct FieldCase { std::string text; int column; std::string field; };
    // Fields are cut by position and lose their outer blanks: column 2 is characters 11 to 15, and
    // xyz stands at 12 to 14. A line too short for the column gives an empty field, as do the
    // column numbers 0 and 16.
    const FieldCase fields[] = {
        {"  abc     xxx", 1, "abc"},
        {"KM1        xyz", 2, "xyz"},
        {"short", 2, ""},
        {"anything at all here and more", 4, ""},   // the text after the last "~" is no column
        {"x", 0, ""},
        {"x", 16, ""},
        {"KM1~1     ROM  5", 3, "5"},
    };
    for (const auto& c : fields)
        EXPECT_EQ(GetField(starts, c.text, c.column), c.field) << c.text << " column " << c.column;
    struct WidthCase { int column; Texts rows; int width; };
    // A width is the distance to the next start, mark included: 11 - 1 = 10. The text after the
    // last "~" has no next start, so the rows decide: 30 characters reach from 22 to 30, which is
    // 9, while a row of 10 does not reach it and gives 0.
    const WidthCase widths[] = {
        {1, {}, 10}, {2, {}, 5}, {3, {}, 6},
        {4, {"", std::string(30, 'x'), "short"}, 9},   // the text after the last "~" ends with the longest row
        {4, {std::string(10, 'x')}, 0}, {4, {}, 0}, {5, {std::string(30, 'x')}, 0}, {0, {}, 0}, {16, {}, 0},
    };
    for (const auto& c : widths)
        EXPECT_EQ(ColumnWidth(starts, c.column, c.rows), c.width) << "column " << c.column;
}

TEST(CatalogTable, GroupsColumnsWithinSixty) {
    // Column 1 is repeated in each group, and each further entry of ends is the column that closes
    // a group. In the last case columns 1 to 6 make 60 and column 7 closes the group. The next one
    // begins at 8, is full with 12 and closes at 13, which leaves 14 for the third.
    struct Case { std::string heading; std::vector<int> ends; };
    const Case cases[] = {
        {Heading({10, 20, 20, 20}), {1, 4, 4}},      // the second group shows column 1 alone
        {Heading({9, 15, 15, 15, 15, 15}), {1, 5, 6}},
        {Heading({10, 20, 20}), {1, 4}},             // one group runs on to the text after the last "~"
        {Heading({10, 50, 50, 50}), {1, 3, 4}},      // a column that does not fit still closes its group
        {"no columns at all", {1, 1}},
        {Heading(std::vector<int>(14, 10)), {1, 7, 13, 14}},   // as many groups as the columns need
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heading);
        EXPECT_EQ(GroupEnds(LayOutTable(c.heading).ColumnStart), c.ends);
    }
}

// ---------------------------------------------------------------- documents

struct DocumentCase {
    std::string name;
    // The file takes part in the page height: the same 19 lines give height 19 in file 6 but 18 in
    // file 2.
    uint8_t fileNo;
    Texts records;
    // The document begins with the record after this one, so 0 begins at record 1.
    int after;
    // How many of the document's first records are repeated at the top of each later page while
    // the heading is on.
    int headingLines;
    // The page as earlier documents left it. Their lines count towards the height: 7 lines and 7
    // more give height 14.
    PageShape shapeBefore;
    std::vector<int> lines;   // the record of each page line
    // The record number of the end marker, or 0 when the document runs to the file's end without
    // one.
    int endRecord;
    PageShape shapeAfter;
};

std::vector<int> Range(int first, int last) {
    std::vector<int> records;
    for (int r = first; r <= last; ++r)
        records.push_back(r);
    return records;
}

std::vector<int> Cat(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// In the first case a page holds 18 lines. Page 1 takes records 1 to 18, page 2 repeats record 1
// and has room for 19 to 35, and page 3 repeats it and takes 36 to 40: 18 + 18 + 6 = 42 lines,
// with the end marker at 41. A new page is begun only when another line follows, so 35 records
// fill two pages and add no third heading. In the last case the heading is records 2 to 4, counted
// from the document's start and not the file's.
std::vector<DocumentCase> DocumentCases() {
    return {
        {"a 40-record document with a heading line in a long file",
         4, Joined({Numbered(40, "L"), {End}}), 0, 1, {},
         Cat({Range(1, 18), {1}, Range(19, 35), {1}, Range(36, 40)}), 41, {18, 42}},
        {"14 lines in 15 records show as one page",
         5, Joined({Numbered(14, "S"), {End}}), 0, 0, {}, Range(1, 14), 15, {14, 14}},
        {"19 lines in a long file show as one page",
         6, Joined({Numbered(19, "N"), {End}}), 0, 0, {}, Range(1, 19), 20, {19, 19}},
        {"an overview keeps its height",
         2, Joined({Numbered(19, "N"), {End}}), 0, 0, {}, Range(1, 19), 20, {18, 19}},
        // Page 2 starts without the heading after the first toggle; the second toggle
        // brings it back; the empty record after it is a line.
        {"toggles switch the heading off and on",
         17, Joined({Numbered(18, "T"), {Toggle}, Numbered(18, "U"), {Toggle, ""}, Numbered(20, "V")}),
         0, 1, {}, Cat({Range(1, 18), Range(20, 37), {1}, Range(39, 55), {1}, Range(56, 59)}), 0, {18, 59}},
        {"a document that ends exactly at a page's end gets no heading page",
         4, Joined({Numbered(35, "P"), {End}}), 0, 1, {},
         Cat({Range(1, 18), {1}, Range(19, 35)}), 36, {18, 36}},
        {"an end marker with more text still ends it",
         13, {"a", End + "more", "b"}, 0, 0, {}, {1}, 2, {13, 1}},
        {"an end marker first: no lines", 13, {End, "after"}, 0, 0, {}, {}, 1, {13, 0}},
        {"a document runs to the file's end", 13, {"one", "two"}, 0, 0, {}, {1, 2}, 0, {13, 2}},
        {"after the last record: empty", 13, {"one", "two"}, 2, 0, {}, {}, 0, {13, 0}},
        {"far past the last record: empty", 13, {"one", "two"}, 60000, 0, {}, {}, 0, {13, 0}},
        {"a second document counts the first one's lines",
         5, Joined({Numbered(7, "A"), {End}, Numbered(7, "B")}), 8, 0, {13, 7}, Range(9, 15), 0, {14, 14}},
        {"a section after its key, with three heading lines",
         14, Joined({{"KEY"}, Numbered(20, "R"), {End}}), 1, 3, {},
         Cat({Range(2, 19), {2, 3, 4}, Range(20, 21)}), 22, {18, 23}},
    };
}

TEST(CatalogDocuments, PagesAsTheViewerShowsThem) {
    for (const auto& c : DocumentCases()) {
        SCOPED_TRACE(c.name);
        // LayOutDocument() reads the shape and updates it, so the case's own values are copied
        // first.
        PageShape shape = c.shapeBefore;
        FileRecords records = RecordsOf(c.fileNo, c.records);
        DocumentLines document = LayOutDocument(records, c.after, c.headingLines, shape);
        EXPECT_EQ(document.Records, c.lines);
        // The loop below indexes Texts by the expected lines, so a different count has to end the
        // test here.
        ASSERT_EQ(document.Texts.size(), c.lines.size());
        for (size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(document.Texts[i], c.records[static_cast<size_t>(c.lines[i] - 1)]) << "line " << i + 1;
        EXPECT_EQ(document.EndRecord, c.endRecord);
        EXPECT_EQ(shape.Height, c.shapeAfter.Height);
        EXPECT_EQ(shape.Lines, c.shapeAfter.Lines);
    }
}

TEST(CatalogDocuments, EndsAPrintoutOnlyAtALoneEndMarker) {
    // Even one blank after the marker keeps the printout going, although such a record closes the
    // document on the page.
    struct Case { std::string record; bool ends; };
    const Case cases[] = {
        {End, true}, {End + "more", false}, {End + " ", false}, {"", false}, {"a" + End, false}, {Toggle, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EndsPrintout(c.record), c.ends) << testing::PrintToString(c.record);
}

// ---------------------------------------------------------------- related solutions

TEST(CatalogRelated, FindsTheRun) {
    // Records 1 and 2 are heading rows and the last is a trailer. KB20 stands at 4, 5 and 8, KB200
    // at 6, KZ90 at 7 and KC30 at 9 to 23.
    const Texts table = Joined({{"Device ~", "Number", "KA10~1 ROM", "KB20~2 RAM", "KB20~3 RAM"},
                                {"KB200~4 RAM", "KZ90~2 ROM", "KB20~5 RAM"},
                                Texts(15, "KC30~1 ROM"),
                                {"~0"}});
    // A run is its first record, its length and its number of menu items. KB20 runs from 4 through
    // 6, as KB200 contains the name; KZ90 at 7 breaks the run, so record 8 is left out.
    struct Case { std::string name; DeviceRun run; };
    const Case cases[] = {
        {"KA10", {3, 1, 1}},
        {"KB20", {4, 3, 3}},     // a name that holds it counts while its lines follow; a later line does not
        {"KZ90", {7, 1, 1}},
        {"KC30", {9, 15, 13}},   // a menu lists the first 13 lines
        {"KQ99", {0, 0, 0}},
        {"Number", {0, 0, 0}},   // the heading rows are no device lines
        {"", {0, 0, 0}},
    };
    FileRecords records = RecordsOf(7, table);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceRun run = FindRun(records, c.name);
        EXPECT_EQ(run.First, c.run.First);
        EXPECT_EQ(run.Length, c.run.Length);
        EXPECT_EQ(run.Items, c.run.Items);
    }
}

// ---------------------------------------------------------------- the device searches

TEST(CatalogSearch, FindsNamesExactlyAndInPart) {
    // Heading row 2 equals KC30's line once its mark is blanked: the partial search
    // compares its first hit with it, as the list's entry before the rows holds it.
    const Texts table = {"Device ~Type", "KC30   ROM", "KA10~1 ROM", "KA10~2 ROM", "KA10~3 RAM",
                         "KC30~1 ROM", "      ~1 DIP", "KA 10~4 ROM", "KA10", "~0"};
    // exact and partial hold record numbers, with 0 and an empty list for no hit. The name ends at
    // the mark, so "KA10 " with its blank finds nothing. Records 3 and 4 become the same text once
    // "~1" and "~2" are blanked, so the partial search for KA10 drops 4 and keeps 5, which ends in
    // RAM.
    struct Case { std::string key; int exact; std::vector<int> partial; };
    const Case cases[] = {
        {"KA10", 3, {3, 5}},          // KA10~2 is KA10~1 again once blanked; the line without a mark has no name
        {"ka10", 0, {}},              // letters compare as they are: the reader upper-cases them
        {"KA", 0, {3, 5, 8}},         // only the whole name is an exact hit
        {"KC30", 6, {}},              // equal to heading row 2
        {" ", 0, {7, 8}},             // a blank takes part: the continuation row's name is blanks
        {"      ", 7, {7}},
        {"KA10 ", 0, {}},
        {"A 1", 0, {8}},
        {"ZZ", 0, {}},
        {"Device", 0, {}},            // the heading rows are no device lines
    };
    FileRecords records = RecordsOf(7, table);
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + c.key + "\"");
        EXPECT_EQ(FindExactRecord(records, c.key), c.exact);
        std::vector<int> found;
        for (const PartialHit& hit : FindPartialRows(records, c.key))
            found.push_back(hit.Record);
        EXPECT_EQ(found, c.partial);
    }
    // A hit's row has its mark replaced by two blanks, which keeps the columns after it in place.
    EXPECT_EQ(FindPartialRows(records, "KA10").front().Row, "KA10   ROM");
    // Without a mark the whole line comes back as the name, yet the partial search above gives no
    // hit for such a line, record 9.
    EXPECT_EQ(DeviceNameOf("KA10"), "KA10");
}

TEST(CatalogRelated, TakesTheKeysOfALine) {
    // The category is the digit after the first "~" and the type is the next word, with or without
    // a blank between them. A second mark is not special, so "~6" is taken as the type. With no
    // mark, or nothing after it, both keys are empty.
    struct Case { std::string line; std::string category; std::string type; };
    const Case cases[] = {
        {"KA10~1   ROM    1.00", "1", "ROM"},
        {"KA10  ~2 EPROM", "2", "EPROM"},
        {"KA10~3ROM x", "3", "ROM"},
        {"KA10~4", "4", ""},
        {"KA10~", "", ""},
        {"KA10 ROM", "", ""},
        {"KA10~5 ~6 RAM", "5", "~6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        RelatedKeys keys = RelatedKeysOf(c.line);
        EXPECT_EQ(keys.Category, c.category);
        EXPECT_EQ(keys.Type, c.type);
    }
}

TEST(CatalogRelated, FindsWholeRecordSections) {
    const Texts sections = {"2", "head", End, "EPROM", "x", End, "EPROMS"};
    FileRecords related = RecordsOf(14, sections);
    // The whole record must equal the key: EPR gives 0, and EPROMS passes over EPROM. Section keys
    // are not told from body lines, so "x" gives 5.
    struct Case { std::string key; int section; };
    const Case cases[] = {{"2", 1}, {"EPROM", 4}, {"EPROMS", 7}, {"EPR", 0}, {"", 0}, {"x", 5}};
    for (const auto& c : cases)
        EXPECT_EQ(FindSection(related, c.key), c.section) << c.key;
}

TEST(CatalogRelated, PointsAtTheDevicesARowShows) {
    struct RowCase { char first; bool shows; };
    const RowCase rows[] = {{'0', true}, {'9', true}, {'A', true}, {'Z', true}, {'/', false}, {':', false},
                            {'@', false}, {'[', false}, {'a', false}, {' ', false}, {'\x10', false}, {'\0', false},
                            {'\x8E', false}};
    for (const auto& c : rows)
        EXPECT_EQ(ShowsDevice(c.first), c.shows) << testing::PrintToString(c.first);

    const Texts table = {"KA10 heading ~", "KA10", "KA100~1 ROM", "KA10~2 ROM", "KB20~1 RAM", "~0"};
    FileRecords records = RecordsOf(7, table);
    struct WordCase { std::string word; int line; };
    const WordCase words[] = {
        {"KA10", 3},    // from record 3 on, the first line that begins with it, though a longer name
        {"KA10~2", 4},
        {"KB", 5},
        {"~0", 6},      // the trailer is a line like any other here
        {"KA1O", 0},
        {"ROM", 0},     // a word inside a line opens nothing
        {"", 0},
    };
    for (const auto& c : words)
        EXPECT_EQ(FindPointedLine(records, c.word), c.line) << c.word;
}

// ---------------------------------------------------------------- specifications and overview

std::string Padded(std::string text, size_t width) {
    text.resize(std::max(text.size(), width), ' ');
    return text;
}

TEST(CatalogSpecs, MakesTheRowsOfCaptionsAndValues) {
    using Rows = std::vector<std::pair<std::string, std::string>>;
    struct Case { std::string name, heading1, heading2, line; Rows rows; };
    // In the first case the columns start at 1, 12 and 18 and the rest at 24. "ns" stands at 18 in
    // the second heading row and so joins "Speed", while the x at 24 appears in no row. A blank
    // joins the two captions and stays when the first is empty, as in " Name".
    const Case cases[] = {
        {"both heading rows make the caption", "Device    ~Type ~Speed~", Padded("Number", 17) + "ns",
         Padded("KA10", 11) + Padded("ROM", 6) + Padded("120", 6) + "x",
         {{"Device Number", "KA10"}, {"Type", "ROM"}, {"Speed ns", "120"}}},
        {"a caption only in the second row keeps its blank", "    ~Type~", "Name", Padded("KA10", 5) + "ROM",
         {{" Name", "KA10"}, {"Type", "ROM"}}},
        {"the rows end at the first column without a caption", "Name~    ~Speed~", "",
         Padded("KA10", 5) + Padded("ROM", 5) + "120", {{"Name", "KA10"}}},
        {"footnote marks stay in the values; a short line gives empty ones", "Name~Speed ~Size~", "",
         Padded("KA10", 5) + "120~a", {{"Name", "KA10"}, {"Speed", "120~a"}, {"Size", ""}}},
        {"the text after the last \"~\" is no row", "Name~Rest", "", "KA10 more", {{"Name", "KA10"}}},
        {"no \"~\", no rows", "Name", "Number", "KA10", {}},
        {"14 columns at the most", Heading(std::vector<int>(16, 2)), "", "", Rows(14, {"h", ""})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TableLayout table = LayOutTable(c.heading1);
        Rows rows;
        for (const SpecRow& row : SpecRowsOf(table.ColumnStart, table.Heading1, c.heading2, c.line))
            rows.emplace_back(row.Caption, row.Value);
        EXPECT_EQ(rows, c.rows);
    }
}

TEST(CatalogSpecs, FindsTheOverview) {
    // Names compare as text, not by their numbers. KM40A17 is the highest one here that goes to
    // View1: KM40A2 lies above it because its sixth character is 2 and not 1, and KM40A17X because
    // it is longer.
    struct FileCase { std::string name; uint8_t file; };
    const FileCase files[] = {
        {"KM40A17", DataFile::View1}, {"KM40A16", DataFile::View1}, {"KM40A17X", DataFile::View2},
        {"KM40A2", DataFile::View2},  {"KM1", DataFile::View1},     {"KM9", DataFile::View2},
        {"", DataFile::View1},        {"\xE0", DataFile::View2},   // bytes compare as unsigned
    };
    for (const auto& c : files)
        EXPECT_EQ(OverviewFile(c.name), c.file) << c.name;
    const Texts devices = {"Family A~01,02", "KA10 and more", "KA1", "KB20", "about KZ90"};
    FileRecords records = RecordsOf(DataFile::Devices, devices);
    // Only the beginning of a record counts: KA1 finds "KA10 and more" before its own record 3,
    // and KZ90, inside record 5, is not found. The empty name gives 0, although each record begins
    // with it.
    struct EntryCase { std::string name; int entry; };
    const EntryCase entries[] = {
        {"KA10", 2}, {"KA1", 2},   // the first record that begins with the name
        {"KB20", 4}, {"KB200", 0}, {"KZ90", 0}, {"", 0},
    };
    for (const auto& c : entries)
        EXPECT_EQ(FindOverviewEntry(records, c.name), c.entry) << c.name;
}

TEST(CatalogSpecs, ReadsWhereTheOverviewBegins) {
    struct Case { std::string marker; int start; };
    const Case cases[] = {
        {"0", 0}, {"34", 34}, {"00034", 34}, {"32767", 32767},
        {"  34", 34}, {"+34", 34},                               // leading blanks and a plus sign are read
        {"-34", 0}, {"-0", 0},                                   // a negative number begins at the first record
        {"32768", 0}, {"40034", 0},                              // so does a number past 32767
        {"3 4", 0}, {"34x", 0}, {"x", 0}, {"", 0}, {"+", 0},     // and a text that is no number
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("marker \"" + c.marker + "\"");
        const Texts markers = {"7", c.marker};
        FileRecords records = RecordsOf(DataFile::Markers, markers);
        EXPECT_EQ(OverviewStart(records, 2), c.start);
        EXPECT_EQ(OverviewStart(records, 1), 7);
    }
    const Texts markers = {"7"};
    EXPECT_EQ(OverviewStart(RecordsOf(DataFile::Markers, markers), 2), 0);   // no such record
}

// ---------------------------------------------------------------- page lines

TEST(CatalogPageText, CountsAndShowsCells) {
    // The two results differ on purpose-built lines: visible counts bytes from 16 up, while shown
    // drops 2, 4, 6, 8 and 15. Bytes 1 and 14 are therefore shown without adding to the width.
    struct Case { std::string line; int visible; std::string shown; };
    // The first literal is split after \x02 because a hex escape takes in the hex digits that
    // follow, and C and D are such digits. The text with a zero byte gives its length, or it would
    // end at that byte.
    const Case cases[] = {
        {"AB\x02" "CD", 4, "ABCD"},
        {"\x08" "KA10\x04" " x\x0F" "y\x06", 7, "KA10 xy"},
        {"\x01\x0E\x10", 1, "\x01\x0E\x10"},   // other low bytes are glyphs, but only byte 16 on takes width
        {std::string("\x00\x0F\xFF", 3), 1, std::string("\x00\xFF", 2)},
        {"\x13", 1, "\x13"},
        {"", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.line));
        EXPECT_EQ(VisibleLength(c.line), c.visible);
        EXPECT_EQ(ShownCells(c.line), c.shown);
    }
}

TEST(CatalogPageText, PlacesBoxesBesideTheHeaderOnlyAt73To75) {
    struct Case { int width, height, lines, left, right, top; bool doubles; };
    const Case cases[] = {
        {72, 18, 36, 3, 78, 1, false},
        {73, 18, 36, 3, 79, 1, true},
        {74, 18, 36, 2, 79, 1, true},
        {75, 18, 36, 2, 80, 1, true},
        {76, 18, 36, 1, 80, 1, false},   // the widest box lies on the header's frame
        {90, 18, 36, 1, 80, 1, false},   // cut to the widest box
        {73, 14, 14, 3, 79, 5, false},   // a short page stays below the header box
        {73, 15, 15, 3, 79, 4, true},    // ... unless its box reaches row 4
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " wide, " + std::to_string(c.lines) + " lines");
        PageBox box = PlacePageBox(c.width, c.height, c.lines);
        EXPECT_EQ(box.Left, c.left);
        EXPECT_EQ(box.Right, c.right);
        EXPECT_EQ(box.Top, c.top);
        EXPECT_EQ(DoublesHeaderFrame(box), c.doubles);
    }
}

// ---------------------------------------------------------------- word codes

constexpr uint16_t Code(uint16_t wordNo, unsigned ending) {
    // The ending sits in the bits from EndingShift up, so a word number must stay below them or it
    // would change the ending.
    return static_cast<uint16_t>(ending << WordCoding::EndingShift | wordNo);
}
constexpr unsigned Blank = 0, FullStop = 1, Comma = 2, Nothing = 3;

// Words: 1 "ab", 2 a run of 0 blanks, 3 a lone grave accent, 4 a run word of code 0,
// 5 200 letters, 6 a run of 254 blanks, 7 a grave accent inside a word.
const Texts Words = {"ab", "`\x01", "`", std::string("`\0", 2), std::string(200, 'x'), "`\xFF", "a`b"};

TEST(CatalogWordCodes, ExpandsARecord) {
    struct Case { std::string name; std::vector<uint16_t> codes; std::string text; };
    // Each code adds its word and then its ending. The text is cut at 255 characters first and
    // loses its trailing blanks afterwards: 200 letters and 255 blanks push "ab" out, and then the
    // blanks go. A run's length is the word's second byte less one: \xFF gives 254, and in "a`b"
    // the accent is itself the second byte, 96, which gives 95.
    const Case cases[] = {
        {"no codes", {}, ""},
        {"the empty word with its ending", {Code(0, FullStop)}, "."},
        {"trailing blanks go", {Code(0, Blank), Code(1, Blank), Code(0, Blank)}, " ab"},
        {"a run of 0 blanks", {Code(1, Blank), Code(2, Comma)}, "ab ,"},
        {"a run word without its count gives nothing", {Code(3, Nothing), Code(1, Nothing)}, "ab"},
        {"a run word of code 0", {Code(4, Nothing), Code(1, Nothing)}, "ab"},
        {"a grave accent anywhere makes a run", {Code(7, Nothing), Code(1, Nothing)},
         std::string(95, ' ') + "ab"},
        {"254 blanks", {Code(6, Nothing), Code(1, Nothing)}, std::string(254, ' ') + "a"},
        {"a word beyond the dictionary gives its ending alone",
         {Code(1, Nothing), Code(8, Comma), Code(0x3FFF, FullStop)}, "ab,."},
        {"cut after 255, then the blanks go", {Code(5, Blank), Code(6, Nothing), Code(1, Nothing)},
         std::string(200, 'x')},
        {"an ending past 255 is dropped", {Code(5, Nothing), Code(5, FullStop)}, std::string(255, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The accessors refuse anything outside the codes and the words.
        auto codeAt = [&](size_t i) { return c.codes.at(i); };
        // A number above the word count gives an empty view. Word 0 passes that test and would
        // make at() throw, so the expansion has to treat the empty word without asking for it.
        auto wordOf = [](uint16_t wordNo) {
            return wordNo <= Words.size() ? std::string_view(Words.at(wordNo - 1u)) : std::string_view();
        };
        EXPECT_EQ(ExpandWordCodes(c.codes.size(), codeAt, wordOf), c.text);
    }
}

// ---------------------------------------------------------------- the logo

using Bytes = std::vector<uint8_t>;

Bytes LogoMember(uint16_t n, const Bytes& codes, uint16_t signature = LogoFormat::Signature) {
    return test::LogoMember(n, signature, codes);
}

Bytes Rows(int count, const Bytes& row) {
    Bytes codes;
    for (int i = 0; i < count; ++i)
        codes.insert(codes.end(), row.begin(), row.end());
    return codes;
}

const Bytes LitRow = {0x62, 0x80};   // a long run of 640 lit pixels

TEST(CatalogLogo, TellsHowTheDecodingEnded) {
    // pos is the offset in the member after the codes used: 4 head bytes and 2 code bytes give 6.
    // In the first case the literal gives 7 pixels and the short run 5, so 12.
    struct Case { std::string name; Bytes member; LogoEnd end; size_t codeBytes, pixels, pos; bool wrapped; };
    // With a count of 3, the first byte of the second long run uses the count up; the second byte
    // takes it below zero, it wraps, and decoding goes on to the member's end. In the 200-run
    // case, row 195 (from 0) starts at offset 8192 + 97 * 80 = 15952, so 48 bytes of 8 pixels
    // remain before 16,000. The 196 runs begun by then are 392 code bytes.
    const Case cases[] = {
        {"a literal and a short run", LogoMember(2, {0x81, 0x45}), LogoEnd::CountUsed, 2, 12, 6, false},
        {"bytes after the codes", LogoMember(2, {0x81, 0x45, 0x81}), LogoEnd::CountUsed, 2, 12, 6, false},
        {"a count of 0 reads to the member's end",
         LogoMember(0, Rows(2, LitRow)), LogoEnd::MemberEnd, 4, 1280, 8, false},
        {"a count past the codes", LogoMember(1000, LitRow), LogoEnd::MemberEnd, 2, 640, 6, false},
        {"a long run cut by the member's end",
         LogoMember(4, {0x62, 0x80, 0x62}), LogoEnd::MemberEnd, 3, 640, 7, false},
        {"the count runs out on a long run's first byte", LogoMember(3, {0x62, 0x80, 0x62, 0x80}),
         LogoEnd::MemberEnd, 4, 1280, 8, true},
        {"a run that reaches offset 16,000 ends it",
         LogoMember(400, Rows(200, LitRow)), LogoEnd::RunStop, 392, 195 * 640 + 48 * 8, 396, false},
        {"a run count of 0 is 65,536 pixels", LogoMember(1, {0x40}), LogoEnd::CountUsed, 1, 65536, 5, false},
        {"a wrong signature", LogoMember(2, LitRow, 0xCC04), LogoEnd::Dark, 0, 0, 0, false},
        {"a member shorter than its head", Bytes{0x02, 0x00, 0x04}, LogoEnd::Dark, 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes video(LogoFormat::VideoBytes, 0);
        // The count is the first two bytes, low byte first. The three-byte member still yields a
        // count of 2, so it is its length that makes it Dark.
        uint16_t n = c.member.size() >= 2 ? static_cast<uint16_t>(c.member[0] | c.member[1] << 8) : 0;
        LogoDecoding decoding = DrawLogoCodes(c.member, n, video);
        EXPECT_EQ(decoding.End, c.end);
        EXPECT_EQ(decoding.CodeBytes, c.codeBytes);
        EXPECT_EQ(decoding.Pixels, c.pixels);
        EXPECT_EQ(decoding.Pos, c.pos);
        EXPECT_EQ(decoding.CountWrapped, c.wrapped);
    }
}

TEST(CatalogLogo, KnowsItsSignature) {
    struct Case { std::string name; Bytes member; bool hasSignature; };
    const Case cases[] = {
        {"the head alone", Bytes{0x00, 0x00, 0x04, 0xCB}, true},
        {"a head and codes", Bytes{0x01, 0x00, 0x04, 0xCB, 0x81}, true},
        {"the signature's bytes swapped", Bytes{0x01, 0x00, 0xCB, 0x04, 0x81}, false},
        {"one byte of the signature wrong", Bytes{0x01, 0x00, 0x04, 0xCC, 0x81}, false},
        {"the signature at the start instead", Bytes{0x04, 0xCB, 0x00, 0x00}, false},
        {"a head cut after its signature's first byte", Bytes{0x01, 0x00, 0x04}, false},
        {"an empty member", Bytes{}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HasLogoSignature(c.member), c.hasSignature);
    }
}

// Past row 199 the output stays inside the buffer it is given, however small.
TEST(CatalogLogo, NeverWritesPastItsBuffer) {
    // At 7 pixels to a literal, these 37,668 bytes make about 412 rows, over twice the screen's
    // 200, and their number still fits the 16-bit count.
    Bytes literals(2 * 640 * 206 / 7, 0xFF);
    Bytes member = LogoMember(static_cast<uint16_t>(literals.size()), literals);
    for (size_t size : {size_t{0}, size_t{81}, size_t{LogoFormat::VideoBytes}}) {
        // The extra last byte is a guard that the span leaves out, so a write just past the end
        // changes 0x5A. With size 0 the guard is the only byte.
        Bytes video(size + 1, 0x5A);
        DrawLogoCodes(member, static_cast<uint16_t>(literals.size()), std::span<uint8_t>(video.data(), size));
        EXPECT_EQ(video.back(), 0x5A) << size;
    }
}

}  // namespace
}  // namespace km3

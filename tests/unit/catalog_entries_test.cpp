// The catalogue's entries and marks over records given here: literature entries and
// items, family entries and their menus, the category marks and lists, footnote marks
// and letters; and every one of them fed random records.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "catalog/family.h"
#include "catalog/ids.h"
#include "catalog/literature.h"
#include "catalog/marks.h"
#include "catalog/menutable.h"
#include "catalog/records.h"

namespace km3 {
namespace {

using Texts = std::vector<std::string>;

// ---------------------------------------------------------------- literature

TEST(CatalogLiterature, FindsTheEntryOfAKey) {
    // FindEntry takes the first record that holds the key anywhere in it, cuts the key's length
    // plus two characters from the record's start, wherever the key stood, and then drops leading
    // blanks. With "KM23P64" nine characters go from "xxKM23P64: the text", which leaves ": the
    // text".
    const Texts records = {
        "Literature",
        "KM21E16: DS-1,AN-2,Note:",
        "KM21E16: never read, the first record holding the key wins",
        "xxKM23P64: the text is cut by the key's length from the record's start",
        "KM40A07::",
        "KM40A17:     blanks after the separators go",
        "KM40E07",
        "KM40E17:        ",
    };
    // The entry is optional because an empty entry and no entry are different results: "KM40A07"
    // has a record with nothing after its separators, while "KM99" has no record at all.
    struct Case { std::string key; std::optional<std::string> entry; };
    // "Lit" shows that a key need not be a whole word: five characters go from "Literature", three
    // for the key and two for the separators, and "ature" stays.
    const Case cases[] = {
        {"KM21E16", "DS-1,AN-2,Note:"},
        {"KM23P64", ": the text is cut by the key's length from the record's start"},
        {"KM40A07", ""},
        {"KM40A17", "blanks after the separators go"},
        {"KM40E07", ""},                 // a record no longer than the key and its separators
        {"KM40E17", ""},
        {"Lit", "ature"},
        {"KM99", std::nullopt},
        {"", std::nullopt},              // an empty key is found nowhere
    };
    FileRecords file = RecordsOf(DataFile::LiteratureXref, records);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(FindEntry(file, c.key), c.entry);
    }
    EXPECT_EQ(FindEntry(RecordsOf(DataFile::LiteratureXref, {}), "KM21E16"), std::nullopt);
}

TEST(CatalogLiterature, FindsEveryEntryInOnePassAsOneByOne) {
    const Texts records = {"Technical Literature", " DS-1  Data sheet", "DS-12  A longer number",
                           "AN-2   Application note", "Note:  Ask for more", "DS-1  never read"};
    // The keys overlap on purpose: "DS-1" also stands inside "DS-12", one key comes twice and one
    // is empty. A single pass must still give each key its own first record, and must fill the
    // slot of every key in the order asked.
    const Texts keys = {" DS-1", "DS-1", "DS-12", "AN-2", "Note:", "", "XX-9", "DS-1", "a",
                       // blanks before the rest of a key: found only where the record has them too
                       "  Data", "   ", " DS-12", " Ask", "  AN-2"};
    FileRecords file = RecordsOf(DataFile::LiteratureList, records);
    std::vector<std::string> entries = FindEntries(file, keys);
    ASSERT_EQ(entries.size(), keys.size());
    for (size_t k = 0; k < keys.size(); ++k) {
        SCOPED_TRACE(keys[k]);
        // FindEntries gives plain strings, so a key that is not found and a key with an empty
        // entry both read as "" there. FindEntry's missing value is folded to "" to compare them.
        EXPECT_EQ(entries[k], FindEntry(file, keys[k]).value_or(""));
    }
    // A fixed text beside the comparison, which would also pass if both functions were wrong in
    // the same way. " DS-1  Data sheet" loses six characters for the key "DS-1", then the blank
    // that is left.
    EXPECT_EQ(entries[1], "Data sheet");
    EXPECT_TRUE(FindEntries(file, {}).empty());
}

TEST(CatalogLiterature, SplitsItemsAndMakesTheirLines) {
    struct Case { std::string list; Texts items; };
    const Case cases[] = {
        {"DS-1,AN-2,Note:", {"DS-1", "AN-2", "Note:"}},
        {"DS-1", {"DS-1"}},
        {"", {""}},
        {"DS-1,", {"DS-1", ""}},          // a comma at the end is an empty line
        {",,", {"", "", ""}},
        {" DS-1 , AN-2", {" DS-1 ", " AN-2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(LiteratureItems(c.list), c.items);
    }
    // The number stands between the bytes 2 and 4, followed by two blanks and the title. The
    // literal is split after "\x02" because a hex escape takes every hex digit that follows, and
    // the D of "DS-1" is one.
    EXPECT_EQ(LiteratureLine("DS-1", "Data sheet"), "\x02" "DS-1\x04  Data sheet");
    EXPECT_EQ(LiteratureLine("", ""), "\x02\x04  ");
    // Only the exact item "Note:" gives the title alone, without the marking bytes. One blank
    // more, as in the next case, makes it an ordinary number again.
    EXPECT_EQ(LiteratureLine("Note:", "Ask for more"), "Ask for more");
    EXPECT_EQ(LiteratureLine("Note: ", "Ask"), "\x02Note: \x04  Ask");
}

// ---------------------------------------------------------------- families

// Messages 1 to 67: "Message n", the family documents' titles as given.
Texts Messages(const std::vector<std::pair<int, std::string>>& titles = {}) {
    Texts messages;
    for (int n = 1; n <= 67; ++n)
        messages.push_back("Message " + std::to_string(n));
    // Message numbers count from 1 and the vector from 0, so title 50 goes to index 49. Nothing
    // checks the number here: a caller must keep it within 1 to 67.
    for (const auto& [msgNo, title] : titles)
        messages[static_cast<size_t>(msgNo - 1)] = title;
    return messages;
}

TEST(CatalogFamily, CutsTheElementsAfterTheMark) {
    struct Case { std::string entry; Texts elements; std::vector<int> messages; };
    // An element keeps its comma, and its message is read from its first two characters, with 0
    // for no number. So "51" gives 51, but "5," gives 0 because the comma is the second character,
    // while a lone "5" gives 5. Unlike literature items, a comma at the end starts no further
    // empty element.
    const Case cases[] = {
        {"Family~50,51", {"50,", "51"}, {50, 51}},
        {"Family~50,51,", {"50,", "51,"}, {50, 51}},
        {"Family~5,67", {"5,", "67"}, {0, 67}},          // "5," names no message
        {"Family~5", {"5"}, {5}},
        {"Family~123,4", {"123,", "4"}, {12, 4}},        // only the first two characters count
        {"Family~ 5,-5,ab,,", {" 5,", "-5,", "ab,", ","}, {5, -5, 0, 0}},
        {"Family~50~51", {"50~51"}, {50}},
        {"Family~", {}, {}},
        {"no mark", {}, {}},
        {"", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        Texts elements = FamilyElements(c.entry);
        EXPECT_EQ(elements, c.elements);
        std::vector<int> messages;
        for (const std::string& element : elements)
            messages.push_back(ElementMessage(element));
        EXPECT_EQ(messages, c.messages);
    }
}

TEST(CatalogFamily, MakesTheFamilyMenuOfAName) {
    Texts messages = Messages();
    messages[51 - 1] = "";   // an element naming an empty message gives no item
    const Texts devices = {
        "EPROMs: KM23P64, KM23P12~50,51,52",
        "KM23P12 alone",                              // never reached: the entry above holds it
        "Controllers: KM40A07~5,99,00,53",
        "Thirteen: KM90G10~01,02,03,04,05,06,07,08,09,10,11,12,51,13,14",
        "Empty: KM70Q01~",
        "KM80V05 without a mark",
    };
    struct Case { std::string name; bool hasMenu; std::vector<uint16_t> messages; };
    // HasMenu tells whether the name's first record has a "~", not whether any item came out of
    // it, so an empty menu can still count as one. For "EPROMs" the elements are 50, 51 and 52;
    // message 51 was emptied above, which leaves 50 and 52.
    const Case cases[] = {
        {"KM23P64", true, {50, 52}},
        {"KM23P12", true, {50, 52}},
        {"EPROMs", true, {50, 52}},
        {"KM40A07", true, {53}},                       // 5, names none; 99 has no record
        // 13 items at most, counted among those that have a text.
        {"KM90G10", true, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
        {"KM70Q01", true, {}},                         // a family item that opens an empty menu
        {"KM80V05", false, {}},                        // its first record has no "~"
        {"KM99", false, {}},
        {"", false, {}},
    };
    FileRecords deviceRecords = RecordsOf(DataFile::Devices, devices);
    FileRecords messageRecords = RecordsOf(DataFile::Messages, messages);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FamilyMenuItems menu = FamilyMenuOf(deviceRecords, messageRecords, c.name);
        EXPECT_EQ(menu.HasMenu, c.hasMenu);
        EXPECT_EQ(menu.Messages, c.messages);
    }
    // The result is a record number counted from 1, with 0 for not found. "KM23P12" stands in
    // records 1 and 2 and the first wins; record 2 is found by "alone" although it has no "~".
    EXPECT_EQ(FindFamilyEntry(deviceRecords, "KM23P12"), 1);
    EXPECT_EQ(FindFamilyEntry(deviceRecords, "alone"), 2);
    EXPECT_EQ(FindFamilyEntry(deviceRecords, ""), 0);
}

TEST(CatalogFamily, ListsTheFirstThirteenEntries) {
    Texts devices = {"KM21E16", "EPROMs~50", "~51", "Two~marks~52"};
    for (int i = 1; i <= 12; ++i)
        devices.push_back("Family " + std::to_string(i) + "~50");
    // A name is the text before the first "~", so "~51" gives an empty name that still takes a
    // place, while "KM21E16" has no mark and takes none. Three names and ten of the twelve
    // numbered families make thirteen; families 11 and 12 fall off.
    Texts names = {"EPROMs", "", "Two"};
    for (int i = 1; i <= 10; ++i)
        names.push_back("Family " + std::to_string(i));
    EXPECT_EQ(FamilyList(RecordsOf(DataFile::Devices, devices)), names);
    EXPECT_TRUE(FamilyList(RecordsOf(DataFile::Devices, {})).empty());
}

TEST(CatalogFamily, FindsTheDocumentOfAnItemByItsText) {
    const Texts texts = Messages({{50, "Brel"}, {51, "Mivo"}, {65, "Brel"}, {67, ""}});
    FileRecords messages = RecordsOf(DataFile::Messages, texts);
    struct Case { std::string text; int document; };
    // The result is an index into the family documents, counted from 0, or -1. The text must match
    // exactly, in case and in blanks, and it must be the title of a family document: message 1
    // exists but belongs to none.
    const Case cases[] = {
        {"Brel", 0},     // of two equal titles, the first document
        {"Mivo", 1},
        {"Message 52", 2},
        {"Message 1", -1},
        {"mivo", -1},
        {"Brel ", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FamilyDocumentTitled(messages, c.text), c.document);
    }
}

// ---------------------------------------------------------------- category marks

TEST(CatalogMarks, ReadsTheCategoryDigit) {
    struct Case { std::string line; int digit; };
    const Case cases[] = {
        {"KM21E16~1   EEPROM", 1},
        {"KM21E16~8", 8},
        {"KM21E16~0", 0},
        {"KM21E16~9", 9},
        {"KM21E16~a~3", -1},     // the first "~" counts only
        {"KM21E16~", -1},
        {"KM21E16", -1},
        {"~3", 3},
        {"", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(CategoryDigit(c.line), c.digit);
    }
    EXPECT_EQ(CategoryMark(3), "~3");
}

TEST(CatalogMarks, BlanksAMark) {
    struct Case { std::string line; size_t pos; std::string blanked; };
    // The character at the position and the one after it become blanks, and the length never
    // changes. A mark at the very end blanks one character only, and a position past the end none.
    // With npos the position after it wraps round to 0, which is why the first character goes.
    const Case cases[] = {
        {"KM21E16~1   EEPROM", 7, "KM21E16     EEPROM"},
        {"KM21E16~", 7, "KM21E16 "},
        {"~1", 0, "  "},
        {"KM21E16~1", 9, "KM21E16~1"},
        {"KM21E16", std::string::npos, " M21E16"},   // Faithful: round to the first character
        {"", std::string::npos, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(BlankedAt(c.line, c.pos), c.blanked);
        // This also holds for the lines without a "~", since find gives npos there and the case
        // has npos too. WithMarkBlanked is thus checked to blank their first character as well.
        // Only the case with position 9 is left out, its mark being at 7.
        if (c.pos == c.line.find('~')) {
            EXPECT_EQ(WithMarkBlanked(c.line), c.blanked);
        }
    }
    EXPECT_EQ(WithMarkBlanked("KM21E16~1 ~a"), "KM21E16   ~a");
}

TEST(CatalogMarks, SelectsACategoryUpToTheTrailer) {
    // Records 1 and 2 are the headings, 3 to 7 the device lines and 8 the trailer. A line belongs
    // to a category when it holds "~" and the digit anywhere, so one line can stand in two lists.
    const Texts table = {
        "Device  ~Type ~",
        "Number   Kind",
        "KA10~1   ROM",
        "KB20~2   RAM~1",      // in list 1 by its second mark, which is the one blanked
        " more~1  rows",
        "KC30     ROM",
        "KD40~12  ROM",        // "~1" stands in "~12"
        "KE50~1   trailer",    // the last record is a trailer, never a device line
    };
    struct Case { int category; std::vector<int> records; Texts rows; };
    // The mark that is blanked is the one that matched, not the line's first. Each becomes two
    // blanks, so the columns after it stay in place: "KD40~12  ROM" turns into "KD40  2  ROM".
    const Case cases[] = {
        {1, {3, 4, 5, 7}, {"KA10     ROM", "KB20~2   RAM  ", " more    rows", "KD40  2  ROM"}},
        {2, {4}, {"KB20     RAM~1"}},
        {3, {}, {}},
    };
    FileRecords records = RecordsOf(DataFile::DeviceTable, table);
    EXPECT_EQ(LastDeviceRecord(records), 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        std::vector<int> found;
        Texts rows;
        for (const CategoryRow& row : SelectCategoryRows(records, c.category)) {
            found.push_back(row.Record);
            rows.push_back(row.Row);
        }
        EXPECT_EQ(found, c.records);
        EXPECT_EQ(rows, c.rows);
    }
    // The heading rows are no device lines; nor is the one record of a short table.
    for (const Texts& small : {Texts{}, Texts{"~1"}, Texts{"~1", "~1"}, Texts{"~1", "~1", "~1"}})
        EXPECT_TRUE(SelectCategoryRows(RecordsOf(DataFile::DeviceTable, small), 1).empty());
}

// ---------------------------------------------------------------- footnote marks

TEST(CatalogMarks, ReadsFootnoteLettersAndTheirTexts) {
    struct Case { std::string value; char letter; };
    const Case cases[] = {
        {"19.80~c", 'c'},
        {"~b~c", 'b'},           // the first "~" only
        {"5.0~A", 'A'},          // any character after it, a small letter or not
        {"5.0~", '\0'},
        {"5.0", '\0'},
        {"", '\0'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FootnoteLetterOf(c.value), c.letter);
    }
    const Texts noteTexts = {"Typical value", "", "At 25 C"};
    const FileRecords notes = RecordsOf(DataFile::CopyNote, noteTexts);
    struct LetterCase { char letter; bool small; int record; std::string text; };
    // The record is the letter's distance from 'a' plus 1: 'c' gives 3, 'A' gives 65 - 97 + 1 =
    // -31. The byte E4 must count as 228 to give 132; taken as a signed char it would be negative.
    // The record number is not limited to the file, so FootnoteText must answer "" for numbers
    // below 1 and past the end.
    const LetterCase letters[] = {
        {'a', true, 1, "Typical value"},
        {'b', true, 2, ""},
        {'c', true, 3, "At 25 C"},
        {'d', true, 4, ""},          // past the file's last record
        {'z', true, 26, ""},
        {'{', false, 27, ""},
        {'`', false, 0, ""},
        {'A', false, -31, ""},
        {'\xE4', false, 132, ""},
    };
    for (const LetterCase& c : letters) {
        SCOPED_TRACE(std::string(1, c.letter));
        EXPECT_EQ(IsFootnoteLetter(c.letter), c.small);
        EXPECT_EQ(FootnoteRecord(c.letter), c.record);
        EXPECT_EQ(FootnoteText(notes, c.letter), c.text);
    }
}

// ---------------------------------------------------------------- damaged records

// Records of random bytes, marks and commas frequent among them.
Texts RandomRecords(std::mt19937& random, size_t count) {
    // The array is a list of characters, not a string literal, so it has no terminator and sizeof
    // counts exactly the eight given, the zero byte among them. That byte puts zeros inside
    // records, which code relying on C strings would cut short.
    static constexpr char Frequent[] = {'~', ',', ' ', '1', '5', 'a', '\0', '\x13'};
    Texts records;
    for (size_t r = 0; r < count; ++r) {
        // Lengths run from 0 to 39, so empty records occur too.
        std::string text(random() % 40, ' ');
        for (char& ch : text)
            ch = random() % 3 == 0 ? Frequent[random() % sizeof Frequent] : static_cast<char>(random());
        records.push_back(text);
    }
    return records;
}

TEST(CatalogEntries, RandomRecordsKeepEveryRule) {
    // The fixed seed brings the same failure back on the next run. All rounds draw from this one
    // generator, so a round cannot be repeated alone, and a draw added or removed changes every
    // round after it.
    std::mt19937 random(23);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // From 0 to 11 records, so that files without any record, and files too short to hold a
        // device line, are tried as well.
        Texts records = RandomRecords(random, random() % 12);
        Texts messages = RandomRecords(random, 70);
        FileRecords file = RecordsOf(DataFile::Devices, records);
        FileRecords messageFile = RecordsOf(DataFile::Messages, messages);
        // Keys: pieces of the records, and random ones.
        Texts keys = RandomRecords(random, 4);
        // Random keys seldom occur in a record, so pieces of up to five characters are cut from
        // the records to make the lookups succeed. Empty records are passed over because the
        // remainder by their size would divide by zero.
        for (const std::string& record : records)
            if (!record.empty())
                keys.push_back(record.substr(random() % record.size(), random() % 6));
        std::vector<std::string> entries = FindEntries(file, keys);
        for (size_t k = 0; k < keys.size(); ++k) {
            std::optional<std::string> entry = FindEntry(file, keys[k]);
            EXPECT_EQ(entries[k], entry.value_or(""));
            EXPECT_EQ(entry.has_value(), FirstRecordHolding(file, keys[k]) != 0);
            FamilyMenuItems menu = FamilyMenuOf(file, messageFile, keys[k]);
            EXPECT_LE(menu.Messages.size(), static_cast<size_t>(Limit::MenuItems));
            // An item must never show an empty text, whatever number the random elements name, 0
            // and numbers past the last message included.
            for (uint16_t msgNo : menu.Messages)
                EXPECT_FALSE(messageFile.Text(msgNo).empty());
        }
        EXPECT_LE(FamilyList(file).size(), static_cast<size_t>(Limit::MenuItems));
        for (const std::string& record : records) {
            std::string joined;
            for (const std::string& element : FamilyElements(record))
                joined += element;
            size_t tilde = record.find('~');
            // Joined again, the elements must give all that follows the first "~": no comma, later
            // mark or zero byte may be lost between them.
            EXPECT_EQ(joined, tilde == std::string::npos ? "" : record.substr(tilde + 1));
            EXPECT_EQ(LiteratureItems(record).size(),
                      static_cast<size_t>(std::count(record.begin(), record.end(), ',')) + 1);
            EXPECT_EQ(WithMarkBlanked(record).size(), record.size());
            // Positions reach 49 while a record has 39 characters at most, so places past the end
            // are tried too.
            EXPECT_EQ(BlankedAt(record, random() % 50).size(), record.size());
        }
        for (int category = 1; category <= CategoryCount; ++category)
            for (const CategoryRow& row : SelectCategoryRows(file, category)) {
                // Records 1 and 2 are headings and the last is the trailer, so a row may only come
                // from the records between, and its text must keep the length it has in the file.
                EXPECT_GE(row.Record, 3);
                EXPECT_LT(row.Record, file.Count);
                EXPECT_EQ(row.Row.size(), file.Text(row.Record).size());
            }
    }
}

}  // namespace
}  // namespace km3

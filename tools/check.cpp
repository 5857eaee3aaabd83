/*
 * Checks a built archive against the limits and lookups of the program that reads it, and gathers
 * one line of text per problem. LoadMembers comes first: it fills the Checker with expanded
 * records, and the later checks skip a file it could not load. The device table's layout then
 * drives the checks of its lines, category lists and devices, and from a device the related,
 * overview and literature files are followed. Pages are laid out with the shared catalogue
 * functions, which also yields the largest page for the memory check at the end. Other entry
 * points reuse the loading alone.
 */
#include "check.h"

#include "tools/archive/archivefile.h"
#include "km3tool.h"
#include "tools/archive/logocodec.h"
#include "platform/cp437.h"
#include "tools/archive/sourcetext.h"
#include "tools/archive/wordcoder.h"

#include "catalog/documents.h"
#include "catalog/logocodes.h"
#include "catalog/memory.h"
#include "catalog/menutable.h"
#include "catalog/pagetext.h"
#include "catalog/related.h"
#include "catalog/specs.h"
#include "catalog/table.h"
#include "catalog/wordcodes.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>

namespace km3 {

namespace {

// The program's limits in the checker's sizes.
constexpr size_t MenuTextWidth = Limit::MenuTextWidth;
constexpr size_t MenuItemLimit = Limit::MenuItems;
constexpr size_t PageTextWidth = Limit::PageWidth;
constexpr size_t ListRowLimit = Limit::ListRows;
constexpr size_t ListPageRows = Limit::ListPageRows;
constexpr size_t FootnoteLimit = Limit::Footnotes;
constexpr size_t LiteratureLimit = Limit::LiteratureLines;
constexpr size_t ColumnLimit = Limit::TableColumns;
constexpr size_t SpecRowWidth = Limit::SpecRowWidth;

// Records
struct LoadedFile {
    std::string Member;    // the name the program opens, e.g. KMDAT3.PRO
    // Set once the codes are unpacked, and taken back when the dictionary cannot be read. From
    // then on the checks use it as their permission to look at Records.
    bool Loaded = false;   // its records could be read and expanded
    std::vector<RecordCodes> Codes;
    // Filled after the dictionary is read; a damaged word leaves a gap in the text but does not
    // drop the record, so record numbers stay true.
    std::vector<std::string> Records;   // record 1 first, as GetText gives them
};

// The state of one run. The checks add to Lines and read Files.
struct Checker {
    std::vector<std::string> Lines;
    // Indexed by data-file number; entry 0 is unused and stays not loaded.
    std::array<LoadedFile, LoadedDataFiles + 1> Files;
    std::set<std::string> Reported;   // lines of ReportOnce, for records met on several pages
    LoadedSizes Sizes;                // what start-up takes, once every file loads
    // Stays false when a member that start-up needs is missing or unreadable; MemoryOf then gives
    // no figure.
    bool SizesKnown = false;
    int64_t LargestPage = 0;          // the memory of the largest page the screens make
};

// The device table: its columns, from the first heading row, and its rows.
struct Table {
    // Its column starts are 1-based positions; ColumnFirst and ColumnEnd turn them into string
    // indexes.
    TableLayout Layout;
    std::string Heading2;
    size_t Columns = 0;   // the columns that end in a "~", at most 14
    // With just the two heading rows this is 1, so loops from the first device record do not run.
    int LastLine = 0;     // the last device line: the table's last record is a trailer
};

struct Page {
    // LayOutDocument counts the page's lines on in it, so documents appended one after another add
    // up.
    PageShape Shape;
    size_t Width = 0;   // of the widest line
    std::vector<std::string> Lines;
};

// ---------------------------------------------------------------- helpers

void Report(Checker& c, int fileNo, int recordNo, const std::string& what) {
    std::string line = c.Files[static_cast<size_t>(fileNo)].Member;
    if (recordNo > 0)
        line += " record " + std::to_string(recordNo);
    c.Lines.push_back(line + ": " + what);
}

void ReportOnce(Checker& c, int fileNo, int recordNo, const std::string& what) {
    Report(c, fileNo, recordNo, what);
    // The finished line itself is the key: a repeat is taken off again, while a different message
    // about the same record stays.
    if (!c.Reported.insert(c.Lines.back()).second)
        c.Lines.pop_back();
}

bool Loaded(const Checker& c, int fileNo) {
    return c.Files[static_cast<size_t>(fileNo)].Loaded;
}

// 0 for a file that was not loaded, so loops over its records do nothing.
int Count(const Checker& c, int fileNo) {
    return static_cast<int>(c.Files[static_cast<size_t>(fileNo)].Records.size());
}

const std::string& Text(const Checker& c, int recordNo, int fileNo) {
    // Static, because the function returns a reference. An out-of-range record number reads as an
    // empty text, which spares callers a test of their own.
    static const std::string None;
    const auto& records = c.Files[static_cast<size_t>(fileNo)].Records;
    if (recordNo < 1 || recordNo > static_cast<int>(records.size()))
        return None;
    return records[static_cast<size_t>(recordNo - 1)];
}

const std::string& Member(const Checker& c, int fileNo) {
    return c.Files[static_cast<size_t>(fileNo)].Member;
}

FileRecords Records(const Checker& c, int fileNo) {
    return RecordsOf(static_cast<uint8_t>(fileNo), c.Files[static_cast<size_t>(fileNo)].Records);
}

std::string Counted(size_t count, std::string_view what) {
    return std::to_string(count) + " " + std::string(what) + (count == 1 ? "" : "s");
}

// Record bytes in a line: escaped as the source form writes them, and cut, so that
// no control byte reaches the terminal and no damaged text fills the screen.
std::string Shown(std::string_view text) {
    return QuotedBytes(text);
}

std::string Quoted(std::string_view text) {
    return "\"" + Shown(text) + "\"";
}

// Strips spaces alone, no other white space; a text of blanks gives an empty string.
std::string Trimmed(std::string_view text) {
    size_t begin = text.find_first_not_of(' ');
    if (begin == std::string_view::npos)
        return std::string();
    size_t end = text.find_last_not_of(' ');
    return std::string(text.substr(begin, end - begin + 1));
}

bool BeginsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

// False for an empty text, so a caller may pass an accepted text to std::stoi once it has bounded
// the length as well.
bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

// A page line's visible length, in the checker's sizes.
size_t Visible(std::string_view text) {
    return static_cast<size_t>(VisibleLength(text));
}

// The "~" at pos and the character after it become blanks, as the lists show a line.
std::string Blanked(std::string text, size_t pos) {
    // The text keeps its length, so the table's columns stay where they are. A mark on the last
    // position blanks one character.
    for (size_t p = pos; p < text.size() && p < pos + 2; ++p)
        text[p] = ' ';
    return text;
}

// The first record, from 1 on, whose text contains key; 0 when none does.
int FirstHolding(const Checker& c, int fileNo, std::string_view key) {
    for (int r = 1; r <= Count(c, fileNo); ++r)
        if (Text(c, r, fileNo).find(key) != std::string::npos)
            return r;
    return 0;
}

// The text of a cross-reference or literature record after its key and the two
// separators, leading blanks removed.
std::string AfterKey(std::string_view record, size_t keyLength) {
    // For the key "AB" and the record "AB: text", the first four characters go and "text" is left.
    // A record with nothing after the separators gives an empty string.
    if (record.size() <= keyLength + 2)
        return std::string();
    std::string rest(record.substr(keyLength + 2));
    // When rest is all blanks the search gives npos; the minimum turns that into the end of the
    // string, which substr accepts.
    return rest.substr(std::min(rest.find_first_not_of(' '), rest.size()));
}

// ---------------------------------------------------------------- loading

// As the program opens a member: the last entry whose stored name, cut to 13
// characters, is the name asked for in capitals.
int OpenedMember(const ArchiveDirectory& directory, std::string_view name) {
    // Walking backwards makes the last of several equal names win. The result counts from 1, so 0
    // can mean that there is none.
    std::string key = UpperName(name);
    for (size_t i = directory.Entries.size(); i > 0; --i)
        if (directory.Entries[i - 1].Name.substr(0, MaxMemberNameLength) == key)
            return static_cast<int>(i);
    return 0;
}

// The member's bytes, or nothing (with a line) when the program cannot open it.
std::optional<std::span<const uint8_t>> MemberBytes(Checker& c, std::span<const uint8_t> archive,
                                                    const ArchiveDirectory& directory, std::string_view name,
                                                    std::string_view whenMissing) {
    int memberNo = OpenedMember(directory, name);
    if (memberNo != 0)
        return MemberData(archive, directory.Entries[static_cast<size_t>(memberNo - 1)]);
    // This second search serves the message alone: it tells a member stored under another spelling
    // from one that is absent. Either way the caller gets nothing.
    int similar = FindMember(directory, name);
    if (similar != 0)
        c.Lines.push_back(UpperName(name) + ": stored as " +
                          Quoted(directory.Entries[static_cast<size_t>(similar - 1)].Name) +
                          ": the program asks for the name in capitals and never finds it");
    else
        c.Lines.push_back(UpperName(name) + ": missing: " + std::string(whenMissing));
    return std::nullopt;
}

bool FitsLoader(Checker& c, std::string_view member, size_t size) {
    if (size <= MaxDataFileSize)
        return true;
    c.Lines.push_back(std::string(member) + ": " + std::to_string(size) +
                      " bytes; the program loads only members below 65536 bytes (64 KB)");
    return false;
}

// The first code whose word lies beyond the dictionary. The program gives such a
// word, and a blank run without its count, as the empty word; so does the
// expansion here.
void ReportDamagedCodes(Checker& c, int fileNo, int recordNo, const RecordCodes& codes,
                        const std::vector<std::string>& words) {
    // One line per record is enough, so the search ends at the first bad word. Blank runs without
    // a count are reported per dictionary word in LoadMembers instead.
    for (uint16_t code : codes) {
        size_t wordNo = WordNoOf(code);
        if (wordNo > words.size()) {
            Report(c, fileNo, recordNo,
                   "damaged: word number " + std::to_string(wordNo) + " lies beyond the dictionary's " +
                       std::to_string(words.size()) + " words");
            return;
        }
    }
}

// Works in two rounds: first the codes of the data files are unpacked, then the dictionary is read
// and the codes become texts. A fault adds a line and loading goes on with the next member, so one
// run shows as many faults as it can.
void LoadMembers(Checker& c, std::span<const uint8_t> archive, std::string_view archiveName) {
    // The names are set before anything can fail, because Report takes them from here.
    for (int fileNo = 1; fileNo <= LoadedDataFiles; ++fileNo)
        c.Files[static_cast<size_t>(fileNo)].Member = UpperName(DataFileNames[fileNo]);

    ArchiveDirectory directory;
    try {
        directory = ReadArchiveDirectory(archive, archiveName);
    } catch (const ToolFailure& failure) {
        c.Lines.push_back(failure.Text);
        // No file is marked as loaded at this point, so the checks that need records have nothing
        // to do.
        return;
    }
    // Reported, but loading continues, so the members' own faults come to light too.
    if (directory.Entries.size() > static_cast<size_t>(MaxMembers))
        c.Lines.push_back(std::string(archiveName) + ": " + std::to_string(directory.Entries.size()) +
                          " members; the program refuses a directory of more than " +
                          std::to_string(MaxMembers));

    for (int fileNo = 1; fileNo <= LoadedDataFiles; ++fileNo) {
        // The dictionary holds words and not coded records; it is read on its own below.
        if (fileNo == DataFile::Dictionary)
            continue;
        LoadedFile& file = c.Files[static_cast<size_t>(fileNo)];
        auto bytes = MemberBytes(c, archive, directory, file.Member, "the program stops at start-up");
        if (!bytes || !FitsLoader(c, file.Member, bytes->size()))
            continue;
        try {
            // The name handed over becomes the start of the failure text, as in "KMDAT3.PRO:
            // damaged: ...".
            file.Codes = UnpackDataFile(*bytes, file.Member + ": damaged");
            // Reached only when unpacking did not throw. The sizes below are noted for the same
            // files, as the memory estimate needs them.
            file.Loaded = true;
            c.Sizes.FileBytes[static_cast<size_t>(fileNo)] = static_cast<int64_t>(bytes->size());
            c.Sizes.Counts[static_cast<size_t>(fileNo)] = static_cast<int64_t>(file.Codes.size());
        } catch (const ToolFailure& failure) {
            c.Lines.push_back(failure.Text);
        }
    }

    std::vector<std::string> words;
    // A flag of its own, since a dictionary of no words is readable and differs from one that
    // could not be read.
    bool haveWords = false;
    auto dictionary = MemberBytes(c, archive, directory, DictionaryMember, "the program stops at start-up");
    if (dictionary && FitsLoader(c, DictionaryMember, dictionary->size())) {
        try {
            words = UnpackDictionary(*dictionary, std::string(DictionaryMember) + ": damaged");
            haveWords = true;
            c.Sizes.FileBytes[DataFile::Dictionary] = static_cast<int64_t>(dictionary->size());
            c.Sizes.Counts[DataFile::Dictionary] = static_cast<int64_t>(words.size());
        } catch (const ToolFailure& failure) {
            c.Lines.push_back(failure.Text);
        }
    }
    // Reported once per word here, however many records use it.
    for (size_t w = 0; w < words.size(); ++w)
        if (IsUncountedRun(words[w]))
            c.Lines.push_back(std::string(DictionaryMember) + ": word " + std::to_string(w + 1) +
                              " is a blank run without its count; it gives no blanks");

    for (int fileNo = 1; fileNo <= LoadedDataFiles; ++fileNo) {
        LoadedFile& file = c.Files[static_cast<size_t>(fileNo)];
        // Codes mean nothing without their words, so each file counts as not loaded and its checks
        // fall away.
        if (!haveWords)
            file.Loaded = false;
        if (!file.Loaded)
            continue;
        for (size_t r = 0; r < file.Codes.size(); ++r) {
            int recordNo = static_cast<int>(r) + 1;
            ReportDamagedCodes(c, fileNo, recordNo, file.Codes[r], words);
            // The lenient expansion is used on purpose: a bad word comes out as nothing, and the
            // rest of the record can still be checked.
            file.Records.push_back(ExpandReadable(file.Codes[r], words));
        }
    }
    // What start-up takes, when it gets that far: every data file and the logo.
    int logoNo = OpenedMember(directory, LogoMember);
    c.SizesKnown = haveWords && logoNo != 0;
    for (int fileNo = 1; fileNo <= LoadedDataFiles; ++fileNo)
        c.SizesKnown = c.SizesKnown && (fileNo == DataFile::Dictionary || Loaded(c, fileNo));
    if (c.SizesKnown) {
        c.Sizes.DirectoryBytes = DirectoryEntryMemory * static_cast<int64_t>(directory.Entries.size());
        // The logo's size is read as a 16-bit number.
        c.Sizes.LogoBytes = static_cast<uint16_t>(directory.Entries[static_cast<size_t>(logoNo - 1)].Size);
        for (const std::string& line : c.Files[DataFile::DeviceTable].Records)
            c.Sizes.DeviceLineLengths.push_back(static_cast<int64_t>(line.size()));
    }
    // Too many table lines do not unload the file: its lines are still checked. LoadCatalogFile
    // repeats this test to decide whether the program would stop.
    if (Loaded(c, DataFile::DeviceTable) && Count(c, DataFile::DeviceTable) > Limit::DeviceLines)
        Report(c, DataFile::DeviceTable, 0,
               std::to_string(Count(c, DataFile::DeviceTable)) +
                   " records; the program stops at start-up with more than " +
                   std::to_string(Limit::DeviceLines));
    if (Loaded(c, DataFile::Messages) && Count(c, DataFile::Messages) < Limit::MessagesUsed)
        Report(c, DataFile::Messages, 0,
               std::to_string(Count(c, DataFile::Messages)) + " records; the program uses messages 1 to " +
                   std::to_string(Limit::MessagesUsed));
}

// ---------------------------------------------------------------- pages

// Adds the document after record `after` to the page as the viewer does, checking
// the width of every line it puts there. True when an end marker ended it.
bool AppendDocument(Checker& c, Page& page, int fileNo, int after, int headingLines) {
    DocumentLines document = LayOutDocument(Records(c, fileNo), after, headingLines, page.Shape);
    page.Lines.insert(page.Lines.end(), document.Texts.begin(), document.Texts.end());
    // Taken after each append, so a page made of several documents counts with its full text.
    // CheckMemory relies on this maximum.
    c.LargestPage = std::max(c.LargestPage, PageNeed(page.Lines));
    for (size_t i = 0; i < document.Texts.size(); ++i) {
        size_t width = Visible(document.Texts[i]);
        page.Width = std::max(page.Width, width);
        if (width > PageTextWidth)
            ReportOnce(c, fileNo, document.Records[i],
                       std::to_string(width) + " visible characters; a page line shows at most " +
                           std::to_string(PageTextWidth));
    }
    // EndRecord 0 means that the file ended before an end marker; whether that is a fault is for
    // the caller to say.
    if (document.EndRecord == 0)
        return false;
    if (!EndsPrintout(Text(c, document.EndRecord, fileNo)))
        ReportOnce(c, fileNo, document.EndRecord,
                   "the end marker holds more than {19}; printing the document runs on past it");
    return true;
}

// Call it after the last document was appended, since Shape.Lines counts the whole page.
void CheckPageLength(Checker& c, const Page& page, int fileNo, int recordNo, const std::string& what) {
    if (page.Shape.Lines > Limit::PageLines)
        Report(c, fileNo, recordNo,
               what + " makes " + std::to_string(page.Shape.Lines) + " page lines; a page holds " +
                   std::to_string(Limit::PageLines));
}

void CheckDocument(Checker& c, int fileNo, int first, int headingLines) {
    if (!Loaded(c, fileNo))
        return;
    Page page;
    // The function takes the record before the document, hence first - 1.
    AppendDocument(c, page, fileNo, first - 1, headingLines);
    CheckPageLength(c, page, fileNo, first, "the document from here");
}

void CheckDocuments(Checker& c) {
    for (const MenuDocument& document : MenuDocuments)
        CheckDocument(c, document.File, document.FirstRecord, document.HeadingLines);
    for (const FamilyDocument& document : FamilyDocuments)
        CheckDocument(c, document.File, 1, document.HeadingLines);
}

// ---------------------------------------------------------------- menus

void CheckMenuText(Checker& c, int messageNo, const std::string& role, std::set<int>& seen) {
    if (messageNo > Count(c, DataFile::Messages) || !seen.insert(messageNo).second)
        return;
    const std::string& text = Text(c, messageNo, DataFile::Messages);
    if (text.empty())
        Report(c, DataFile::Messages, messageNo, "empty, but it is " + role);
    else if (text.size() > MenuTextWidth)
        Report(c, DataFile::Messages, messageNo,
               std::to_string(text.size()) + " characters (" + role +
                   "); a menu box fits the screen only for " + std::to_string(MenuTextWidth));
}

// The device page's fifth item, message 60, is checked as item 2 of menu 2.
void CheckMenus(Checker& c, std::set<int>& seen) {
    if (!Loaded(c, DataFile::Messages))
        return;
    // Menu 0 is skipped, so the number in the messages is the index itself. A title of 0 means a
    // menu without one.
    for (size_t m = 1; m < FixedMenus.size(); ++m) {
        std::string of = " of menu " + std::to_string(m);
        if (FixedMenus[m].Title != 0)
            CheckMenuText(c, FixedMenus[m].Title, "the title" + of, seen);
        std::span<const uint16_t> items = FixedMenuItems(FixedMenus[m]);
        for (size_t k = 0; k < items.size(); ++k)
            CheckMenuText(c, items[k], "item " + std::to_string(k + 1) + of, seen);
    }
}

// ---------------------------------------------------------------- device table

// The 0-based positions of the first character of column k and of its "~".
size_t ColumnFirst(const Table& table, size_t column) {
    return static_cast<size_t>(table.Layout.ColumnStart[column] - 1);
}

// The next column starts right after the "~", so its 1-based start less 2 is the 0-based "~". With
// starts 1 and 11, column 1 covers indexes 0 to 9 and its "~" is at 9.
size_t ColumnEnd(const Table& table, size_t column) {
    return static_cast<size_t>(table.Layout.ColumnStart[column + 1] - 2);
}

std::string ColumnText(const Table& table, std::string_view row, size_t column) {
    // A row may be shorter than the heading: a column it does not reach is empty, and one it
    // reaches in part gives what is there. The position of the "~" belongs to the cell.
    size_t first = ColumnFirst(table, column);
    if (first >= row.size())
        return std::string();
    return std::string(row.substr(first, ColumnEnd(table, column) - first + 1));
}

std::string Field(const Table& table, std::string_view row, size_t column) {
    return GetField(table.Layout.ColumnStart, row, static_cast<int>(column));
}

// The specifications rows of a device line, as its page shows them.
std::vector<SpecRow> SpecRowsOfLine(const Table& table, std::string_view row) {
    return SpecRowsOf(table.Layout.ColumnStart, table.Layout.Heading1, table.Heading2, row);
}

// The letter of the first "~" in a cell, as the screens collect it; 0 for none.
char MarkLetter(std::string_view cell) {
    size_t p = cell.find('~');
    // A "~" at the very end of the cell has no letter and counts as none. Other characters are
    // returned as they stand, so the result need not be a small letter.
    return p != std::string_view::npos && p + 1 < cell.size() ? cell[p + 1] : '\0';
}

// The footnote texts are the first records of the disk-copy instructions, letter
// "a" record 1.
void CheckFootnoteText(Checker& c, int recordNo, char letter, std::set<char>& checked) {
    // One set serves the whole table, so a letter without a text is reported at the first line
    // that uses it and not again.
    if (!checked.insert(letter).second || !Loaded(c, DataFile::CopyNote))
        return;
    // "a" is 97 and gives record 1, "z" gives record 26. The caller passes nothing outside that
    // range.
    int noteNo = static_cast<uint8_t>(letter) - 96;
    std::string mark = "footnote ~" + std::string(1, letter);
    if (noteNo > Count(c, DataFile::CopyNote))
        Report(c, DataFile::DeviceTable, recordNo,
               mark + " has no text: " + Member(c, DataFile::CopyNote) + " has no record " +
                   std::to_string(noteNo));
    else if (Text(c, noteNo, DataFile::CopyNote).empty())
        Report(c, DataFile::DeviceTable, recordNo,
               mark + " has no text: " + Member(c, DataFile::CopyNote) + " record " + std::to_string(noteNo) +
                   " is empty");
}

// The values of a row against the columns: nothing at a column's "~", nothing
// after the last column, footnote marks that have a text.
void CheckRowColumns(Checker& c, const Table& table, int recordNo, const std::string& row,
                     std::set<char>& notes) {
    // The heading's "~" has to lie over a blank in each row: a character there means that the
    // value is too long for its column.
    for (size_t k = 1; k <= table.Columns; ++k) {
        size_t end = ColumnEnd(table, k);
        if (end < row.size() && row[end] != ' ')
            Report(c, DataFile::DeviceTable, recordNo,
                   "the value of column " + std::to_string(k) + " runs past the column's end: position " +
                       std::to_string(end + 1) + ", where the heading has its \"~\", holds " +
                       Quoted(row.substr(end, 1)));
    }
    // The search starts behind the last column's "~"; on a row that ends before that point it
    // finds nothing.
    size_t past = row.find_first_not_of(' ', ColumnEnd(table, table.Columns) + 1);
    if (past != std::string::npos)
        Report(c, DataFile::DeviceTable, recordNo,
               "text at position " + std::to_string(past + 1) + " lies past the last column (column " +
                   std::to_string(table.Columns) + ") and is never shown in the specifications");
    for (size_t k = 1; k <= table.Columns; ++k) {
        std::string cell = ColumnText(table, row, k);
        size_t p = cell.find('~');
        if (p == std::string::npos)
            continue;
        std::string where = "column " + std::to_string(k) + ": ";
        // Two cases meet here: the row ends with the "~", or the "~" stands on the column's last
        // position.
        if (p + 1 >= cell.size()) {
            // A "~" on the column's last position has been reported above.
            if (ColumnFirst(table, k) + p != ColumnEnd(table, k))
                Report(c, DataFile::DeviceTable, recordNo, where + "footnote mark \"~\" without a letter");
        } else if (cell[p + 1] < 'a' || cell[p + 1] > 'z') {
            Report(c, DataFile::DeviceTable, recordNo,
                   where + "footnote mark " + Quoted(cell.substr(p, 2)) +
                       ": a footnote letter is a small letter");
        } else {
            CheckFootnoteText(c, recordNo, cell[p + 1], notes);
        }
        // The search goes on behind the first mark, which is the one MarkLetter reads.
        if (cell.find('~', p + 1) != std::string::npos)
            Report(c, DataFile::DeviceTable, recordNo, where + "a second \"~\", which is shown as it is");
    }
}

// Looks at the line as its own page shows it, caption and value side by side. The text is the one
// with the category mark blanked, so that mark is not counted as a footnote.
void CheckSpecifications(Checker& c, const Table& table, int recordNo, const std::string& row) {
    std::set<char> letters;
    std::vector<SpecRow> rows = SpecRowsOfLine(table, row);
    for (size_t k = 1; k <= rows.size(); ++k) {
        const std::string& label = rows[k - 1].Caption;
        const std::string& value = rows[k - 1].Value;
        if (label.size() + value.size() > SpecRowWidth)
            Report(c, DataFile::DeviceTable, recordNo,
                   "specifications row " + std::to_string(k) + " (" + Shown(label) + ") takes " +
                       std::to_string(label.size() + value.size()) +
                       " characters with its caption; the box fits the screen for " +
                       std::to_string(SpecRowWidth));
        // A set, because a letter used in several rows takes one footnote. MarkLetter's 0 is
        // skipped by the condition.
        if (char letter = MarkLetter(value))
            letters.insert(letter);
    }
    if (letters.size() > FootnoteLimit)
        Report(c, DataFile::DeviceTable, recordNo,
               std::to_string(letters.size()) + " footnote letters; the specifications list at most " +
                   std::to_string(FootnoteLimit));
}

// Judges the first "~" of the line as its category mark, then passes the row on to the column and
// specification checks. A line with a bad mark still goes through both.
void CheckDeviceLine(Checker& c, const Table& table, int recordNo, std::set<char>& notes) {
    const std::string& raw = Text(c, recordNo, DataFile::DeviceTable);
    size_t p = raw.find('~');
    std::string row = raw;
    if (p == std::string::npos) {
        Report(c, DataFile::DeviceTable, recordNo, "no category mark: the line is in no category list");
    } else {
        char digit = p + 1 < raw.size() ? raw[p + 1] : '\0';
        // Digits 0 and 9 are marks in form but name no category, so they get a message of their
        // own.
        if (digit >= '0' && digit <= '9' && (digit < '1' || digit > '8'))
            Report(c, DataFile::DeviceTable, recordNo,
                   "category mark ~" + std::string(1, digit) + " outside 1 to 8");
        else if (digit == '\0')
            Report(c, DataFile::DeviceTable, recordNo,
                   "no category mark: the line ends with its first \"~\"");
        else if (digit < '1' || digit > '8')
            Report(c, DataFile::DeviceTable, recordNo,
                   "no category mark: the first \"~\" is followed by " + Quoted(raw.substr(p + 1, 1)));
        else if (p + 1 > ColumnEnd(table, 1))
            Report(c, DataFile::DeviceTable, recordNo,
                   "the category mark at position " + std::to_string(p + 1) +
                       " lies past column 1 (positions 1 to " + std::to_string(ColumnEnd(table, 1) + 1) +
                       ")");
        // With a digit after it the "~" is a category mark and is blanked. Otherwise it stays, and
        // CheckRowColumns treats it as a footnote mark.
        if (digit >= '0' && digit <= '9')
            row = Blanked(raw, p);
    }
    CheckRowColumns(c, table, recordNo, row, notes);
    CheckSpecifications(c, table, recordNo, row);
}

// Fills the table and tells whether it can be used. On false CheckAll leaves out the table,
// category and device checks, which would index columns that do not exist.
bool ReadTableLayout(Checker& c, Table& table) {
    if (!Loaded(c, DataFile::DeviceTable))
        return false;
    if (Count(c, DataFile::DeviceTable) < 2) {
        Report(c, DataFile::DeviceTable, 0,
               std::to_string(Count(c, DataFile::DeviceTable)) +
                   " records; the table needs its two heading rows");
        return false;
    }
    table.Layout = LayOutTable(Text(c, HeadingRow1, DataFile::DeviceTable));
    table.Heading2 = Text(c, HeadingRow2, DataFile::DeviceTable);
    table.Columns = static_cast<size_t>(ColumnCount(table.Layout.ColumnStart));
    // Not fatal: the checks go on with the columns the layout kept.
    if (static_cast<size_t>(table.Layout.Marks) > ColumnLimit)
        Report(c, DataFile::DeviceTable, 1,
               std::to_string(table.Layout.Marks) + " \"~\" in the heading; the table holds at most " +
                   std::to_string(ColumnLimit) + " columns");
    if (table.Columns == 0) {
        Report(c, DataFile::DeviceTable, 1, "no \"~\" in the heading: the table has no columns");
        return false;
    }
    // An empty row still yields a specification row per captioned column, up to the first column
    // without a caption. With 9 columns and 5 rows, column 6 is the one that ends the list.
    size_t rows = SpecRowsOfLine(table, "").size();
    if (rows < table.Columns)
        Report(c, DataFile::DeviceTable, 1,
               "column " + std::to_string(rows + 1) +
                   " has neither caption: the specifications end there and never show the columns after it");
    table.LastLine = Count(c, DataFile::DeviceTable) - 1;
    return true;
}

void CheckTable(Checker& c, const Table& table) {
    std::set<char> notes;
    // The second heading row is tested like a device line, since its cells can carry footnote
    // marks and must fit the columns too.
    CheckRowColumns(c, table, 2, table.Heading2, notes);
    for (int r = FirstDeviceRecord; r <= table.LastLine; ++r)
        CheckDeviceLine(c, table, r, notes);
    // From 2 on there is a record after the headings. It is the one the loop above left out, and
    // it may not be a device line.
    if (table.LastLine >= 2) {
        const std::string& last = Text(c, table.LastLine + 1, DataFile::DeviceTable);
        size_t p = last.find('~');
        if (p != std::string::npos && p + 1 < last.size() && last[p + 1] >= '1' && last[p + 1] <= '8')
            Report(c, DataFile::DeviceTable, table.LastLine + 1,
                   "a device line, but the category lists never show the table's last record: end the table "
                   "with a trailer");
    }
}

// ---------------------------------------------------------------- category lists

struct ListRow {
    int Record;
    std::string Text;   // the category mark blanked
};

// The columns the list shows with each column group: the first, then the group's.
// With one group the text after the last column is a column too.
std::vector<std::vector<size_t>> ShownColumns(const Table& table) {
    std::vector<int> ends = GroupEnds(table.Layout.ColumnStart);
    std::vector<std::vector<size_t>> groups;
    for (size_t g = 1; g < ends.size(); ++g) {
        std::vector<size_t> shown{1};
        for (int k = ends[g - 1] + 1; k <= ends[g]; ++k)
            shown.push_back(static_cast<size_t>(k));
        groups.push_back(shown);
    }
    return groups;
}

std::string ListCell(const Table& table, std::string_view row, size_t column) {
    // A number past the last column asks for the text behind that column's "~"; it is empty when
    // the row ends earlier.
    if (column <= table.Columns)
        return ColumnText(table, row, column);
    size_t first = ColumnEnd(table, table.Columns) + 1;
    return first < row.size() ? std::string(row.substr(first)) : std::string();
}

// Rows are taken in steps of ListPageRows, and for each page the column group with the most
// different footnote letters counts. One line per page is enough, set at the page's first record.
void CheckListPages(Checker& c, const Table& table, int category, const std::vector<ListRow>& rows) {
    auto groups = ShownColumns(table);
    for (size_t first = 0; first < rows.size(); first += ListPageRows) {
        size_t most = 0;
        for (const auto& shown : groups) {
            std::set<char> letters;
            for (size_t k : shown) {
                // The heading is on each page, so its letters take room beside those of the rows.
                if (char letter = MarkLetter(ListCell(table, table.Heading2, k)))
                    letters.insert(letter);
                for (size_t r = first; r < rows.size() && r < first + ListPageRows; ++r)
                    if (char letter = MarkLetter(ListCell(table, rows[r].Text, k)))
                        letters.insert(letter);
            }
            most = std::max(most, letters.size());
        }
        if (most > FootnoteLimit)
            Report(c, DataFile::DeviceTable, rows[first].Record,
                   "the page of category " + std::to_string(category) + " that begins here shows " +
                       std::to_string(most) + " footnote letters; a list page lists at most " +
                       std::to_string(FootnoteLimit));
    }
}

void CheckCategories(Checker& c, const Table& table) {
    for (int category = 1; category <= 8; ++category) {
        std::string mark = "~" + std::to_string(category);
        std::vector<ListRow> rows;
        for (int r = FirstDeviceRecord; r <= table.LastLine; ++r) {
            const std::string& t = Text(c, r, DataFile::DeviceTable);
            // The mark is looked for in the whole line and not just at the first "~": a line that
            // holds both "~4" and "~5" is in both lists.
            size_t p = t.find(mark);
            if (p != std::string::npos)
                rows.push_back({r, Blanked(t, p)});
        }
        // Index ListRowLimit is the first row too many, as rows count from 0. One message covers
        // all that follow it.
        if (rows.size() > ListRowLimit)
            Report(c, DataFile::DeviceTable, rows[ListRowLimit].Record,
                   "line " + std::to_string(ListRowLimit + 1) + " of category " + std::to_string(category) +
                       " (" + Shown(Text(c, Msg::CategoryName(category), DataFile::Messages)) +
                       "); a device list holds at most " + std::to_string(ListRowLimit));
        CheckListPages(c, table, category, rows);
    }
}

// ---------------------------------------------------------------- devices

struct Device {
    std::string Name;
    std::vector<int> Records;   // its own lines
};

// The devices in the order of their first line. A line beginning with a blank
// has no name of its own; one without a category mark has been reported.
std::vector<Device> DevicesOf(const Checker& c, const Table& table) {
    std::vector<Device> devices;
    std::map<std::string, size_t> known;
    for (int r = FirstDeviceRecord; r <= table.LastLine; ++r) {
        const std::string& raw = Text(c, r, DataFile::DeviceTable);
        size_t p = raw.find('~');
        if (p == std::string::npos || p + 1 >= raw.size() || raw[p + 1] < '0' || raw[p + 1] > '9' ||
            raw[0] == ' ')
            continue;
        // The mark is blanked before the field is read, or it would become part of the name.
        std::string name = Field(table, Blanked(raw, p), 1);
        if (name.empty())
            continue;
        // The index stored for a new name is the place the push below gives it; for a known name,
        // emplace changes nothing and returns the old index.
        auto [at, added] = known.emplace(name, devices.size());
        if (added)
            devices.push_back({name, {}});
        devices[at->second].Records.push_back(r);
    }
    return devices;
}

void CheckSearchName(Checker& c, const Table& table, const Device& device) {
    int recordNo = device.Records.front();
    const std::string& raw = Text(c, recordNo, DataFile::DeviceTable);
    size_t p = raw.find('~');
    // The first of the two faults is enough. The comparison below needs a mark inside column 1,
    // for otherwise the text before it would take in other columns.
    if (std::any_of(device.Name.begin(), device.Name.end(), [](char ch) { return ch >= 'a' && ch <= 'z'; }))
        Report(c, DataFile::DeviceTable, recordNo,
               "device name " + Quoted(device.Name) +
                   " holds small letters; the device search never finds it");
    else if (p + 1 <= ColumnEnd(table, 1) && raw.substr(0, p) != device.Name)
        Report(c, DataFile::DeviceTable, recordNo,
               "device name " + Quoted(raw.substr(0, p)) +
                   " ends in blanks; the device search finds it only with them");
}

// Shared by all devices of a run, as many of them can lead to the same sections.
struct RelatedState {
    std::set<std::string> MissingKeys;
    std::set<int> CheckedSections;
    // Pairs of section records: the category's, then the type's.
    std::set<std::pair<int, int>> CheckedPages;
};

// The key's section, or 0 (with a line, once per key) when there is none.
int SectionFor(Checker& c, RelatedState& state, int recordNo, const std::string& key,
               const std::string& what) {
    if (key.empty()) {
        // With an empty key, what stands in for it, so each kind of missing key is reported once,
        // at the first line that lacks it.
        if (state.MissingKeys.insert(what + key).second)
            Report(c, DataFile::DeviceTable, recordNo,
                   "no " + what + " after the category mark: the related page has no section");
        return 0;
    }
    int section = FindSection(Records(c, DataFile::Related), key);
    if (section == 0 && state.MissingKeys.insert(key).second)
        Report(c, DataFile::DeviceTable, recordNo,
               "related key " + Quoted(key) + " (" + what + ") has no section in " +
                   Member(c, DataFile::Related));
    return section;
}

// Enter on a row of a related page opens the device line that begins with the
// row's first word; a row shows a device when it begins with a digit or a capital.
void CheckPointedDevices(Checker& c, int section) {
    // Starts behind the section's key record and stops at the first end marker or at the end of
    // the file.
    for (int r = section + 1; r <= Count(c, DataFile::Related); ++r) {
        std::string shown = ShownCells(Text(c, r, DataFile::Related));
        if (!shown.empty() && shown[0] == EndMarkerByte)
            break;
        if (shown.empty() || !((shown[0] >= '0' && shown[0] <= '9') || (shown[0] >= 'A' && shown[0] <= 'Z')))
            continue;
        // Without a blank in it the whole row is the word.
        std::string word = shown.substr(0, shown.find(' '));
        bool found = false;
        // This runs over all lines from record 3 to the last, unlike the category lists, which
        // leave the last record out. It is enough that a line begins with the word.
        for (int d = 3; d <= Count(c, DataFile::DeviceTable) && !found; ++d)
            found = BeginsWith(Text(c, d, DataFile::DeviceTable), word);
        if (!found)
            Report(c, DataFile::Related, r,
                   Quoted(word) + " begins no line of " + Member(c, DataFile::DeviceTable) +
                       ": Enter on it opens nothing");
    }
}

void CheckRelatedPage(Checker& c, RelatedState& state, int recordNo, std::string_view name) {
    if (!Loaded(c, DataFile::Related))
        return;
    RelatedKeys keys = RelatedKeysOf(Text(c, recordNo, DataFile::DeviceTable));
    // A mark that is no category has been reported with the line.
    if (keys.Category.size() != 1 || keys.Category[0] < '1' || keys.Category[0] > '8')
        return;
    // Both keys are looked up before either result is tested, so a line can report a missing
    // category section and a missing type section.
    int first1 = SectionFor(c, state, recordNo, keys.Category, "category digit");
    int first2 = SectionFor(c, state, recordNo, keys.Type, "type word");
    if (first1 == 0 || first2 == 0 || !state.CheckedPages.emplace(first1, first2).second)
        return;
    Page page;
    // The two sections share one page, the category's on top. Both are laid out even if seen
    // before, because the page's length and width depend on the pair.
    for (int section : {first1, first2}) {
        bool ended = AppendDocument(c, page, DataFile::Related, section, 3);
        // What concerns a section alone is reported on its first page.
        if (!state.CheckedSections.insert(section).second)
            continue;
        if (!ended)
            Report(c, DataFile::Related, section,
                   "the section " + Quoted(Text(c, section, DataFile::Related)) +
                       " has no end marker; its page runs on to the end of the file");
        CheckPointedDevices(c, section);
    }
    std::string sections =
        "the related page of the sections " + Quoted(keys.Category) + " and " + Quoted(keys.Type);
    CheckPageLength(c, page, DataFile::Related, first1, sections);
    // The pointer stands in screen column 5 and reads the device name from column
    // 6: there the page's text begins only when the page is 70 or 71 wide.
    size_t title = std::min<size_t>(22 + name.size(), Limit::PageTitleLength) + 2;
    size_t width = std::max(page.Width, title);
    if (width != 70 && width != 71)
        Report(c, DataFile::Related, first1,
               sections + " is " + std::to_string(width) +
                   " characters wide; its device pointer needs a width of 70 or 71");
}

// The related-solutions menu is made of the device's run.
void CheckRun(Checker& c, const Device& device, RelatedState& state) {
    DeviceRun run = FindRun(Records(c, DataFile::DeviceTable), device.Name);
    int first = run.First;
    // A run from record 10 with length 3 ends at record 12; a line of the same name behind that is
    // cut off from it.
    int last = run.First + run.Length - 1;
    std::string span = "records " + std::to_string(first) + " to " + std::to_string(last);
    for (int r : device.Records)
        if (r > last)
            Report(c, DataFile::DeviceTable, r,
                   "a line of " + Shown(device.Name) + " that does not follow its other lines (" + span +
                       "): the related solutions never reach it");
    if (run.Length > run.Items)
        Report(c, DataFile::DeviceTable, first,
               std::to_string(run.Length) + " lines in a row hold " + Shown(device.Name) + " (" + span +
                   "); the related-solutions menu holds at most " + std::to_string(MenuItemLimit));
    // Just the lines that fit on the menu can be chosen, so the related pages of the others are
    // not checked.
    for (int r = first; r < first + run.Items; ++r)
        CheckRelatedPage(c, state, r, device.Name);
}

// Follows a chain: the device's record number in the first file picks the record of the same
// number in the marker file, and the number written there tells where the overview begins in a
// third file. Each link is tested before it is followed, and a broken one ends the check.
void CheckOverview(Checker& c, const Device& device, std::set<std::pair<int, int>>& checked) {
    if (!Loaded(c, DataFile::Devices))
        return;
    int recordNo = device.Records.front();
    int entry = FindOverviewEntry(Records(c, DataFile::Devices), device.Name);
    if (entry == 0) {
        // Sets a name that is nowhere in the file apart from one that stands just inside other
        // text.
        if (FirstHolding(c, DataFile::Devices, device.Name) == 0)
            Report(c, DataFile::DeviceTable, recordNo,
                   "device " + Shown(device.Name) + " has no entry in " + Member(c, DataFile::Devices));
        else
            Report(c, DataFile::DeviceTable, recordNo,
                   "device " + Shown(device.Name) + " has no overview: no record of " +
                       Member(c, DataFile::Devices) + " begins with its name");
        return;
    }
    if (!Loaded(c, DataFile::Markers))
        return;
    std::string of = "the overview of " + Shown(device.Name);
    if (entry > Count(c, DataFile::Markers)) {
        Report(c, DataFile::Markers, 0,
               "no record " + std::to_string(entry) + " for " + of + " (" + Member(c, DataFile::Devices) +
                   " record " + std::to_string(entry) + ")");
        return;
    }
    std::string marker = Trimmed(Text(c, entry, DataFile::Markers));
    // The order matters: digits and at most five of them first, so that std::stoi cannot throw or
    // overflow; then 16 bits, so 65535 passes and 65536 does not.
    if (!AllDigits(marker) || marker.size() > 5 || std::stoi(marker) > 0xFFFF) {
        Report(c, DataFile::Markers, entry,
               Quoted(Text(c, entry, DataFile::Markers)) + " is not a record number (" + of + ")");
        return;
    }
    int start = std::stoi(marker);
    int fileNo = OverviewFile(device.Name);
    if (!Loaded(c, fileNo))
        return;
    // The marker names the record before the text: 40 means that the overview begins at record 41,
    // and 0 that it begins at record 1.
    std::string where = Member(c, fileNo) + " record " + std::to_string(start + 1);
    if (start >= Count(c, fileNo)) {
        Report(c, DataFile::Markers, entry,
               of + " would begin at " + where + ", past the file's last record " +
                   std::to_string(Count(c, fileNo)));
        return;
    }
    // The record before an overview should close the one before it. With a start of 0 there is no
    // such record.
    if (start > 0 && (Text(c, start, fileNo).empty() || Text(c, start, fileNo)[0] != EndMarkerByte))
        Report(c, DataFile::Markers, entry,
               of + " begins at " + where + ", which does not follow an end marker");
    // Several devices may share an overview. The tests of the marker above run for each device,
    // the page itself is laid out once.
    if (!checked.emplace(fileNo, start).second)
        return;
    Page page;
    bool ended = AppendDocument(c, page, fileNo, start, 0);
    if (!ended)
        Report(c, fileNo, start + 1,
               of + " that begins here has no end marker; it runs on to the end of the file");
    else if (page.Shape.Lines == 0)
        Report(c, fileNo, start + 1, of + " that begins here is empty");
    CheckPageLength(c, page, fileNo, start + 1, of);
}

// Reads the device's list of literature numbers, then looks up a title for each. A device that no
// cross-reference record mentions is passed over without a message.
void CheckLiterature(Checker& c, const Device& device, std::set<int>& checked) {
    if (!Loaded(c, DataFile::LiteratureXref) || !Loaded(c, DataFile::LiteratureList))
        return;
    int entry = FirstHolding(c, DataFile::LiteratureXref, device.Name);
    // One record can serve several device names; its list is checked for the first of them.
    if (entry == 0 || !checked.insert(entry).second)
        return;
    const std::string& record = Text(c, entry, DataFile::LiteratureXref);
    if (!BeginsWith(record, device.Name)) {
        Report(c, DataFile::LiteratureXref, entry,
               "the first record holding " + Shown(device.Name) +
                   " does not begin with it, so its list is read from the wrong place");
        return;
    }
    std::string list = AfterKey(record, device.Name.size());
    std::vector<std::string> items;
    // Cuts the list at its commas; what follows the last one is added after the loop. "1,2,"
    // therefore gives "1", "2" and an empty item.
    for (size_t p = list.find(','); p != std::string::npos; p = list.find(',')) {
        items.push_back(list.substr(0, p));
        list.erase(0, p + 1);
    }
    items.push_back(list);
    if (items.size() > LiteratureLimit)
        Report(c, DataFile::LiteratureXref, entry,
               std::to_string(items.size()) + " literature items for " + Shown(device.Name) +
                   "; the literature page holds at most " + std::to_string(LiteratureLimit));
    for (const std::string& item : items) {
        // An empty item (a comma at the end) is an empty line on the page.
        if (item.empty())
            continue;
        int found = FirstHolding(c, DataFile::LiteratureList, item);
        std::string shown = item == "Note:" ? "the note item Note:" : "literature number " + Quoted(item);
        if (found == 0) {
            Report(c, DataFile::LiteratureXref, entry,
                   shown + " has no title: no record of " + Member(c, DataFile::LiteratureList) +
                       " holds it");
            continue;
        }
        // Since the key may match anywhere, "12" can be found first inside a record that begins
        // with "112", and the title would come from there.
        if (!BeginsWith(Text(c, found, DataFile::LiteratureList), item)) {
            Report(c, DataFile::LiteratureXref, entry,
                   shown + " is first found inside " + Member(c, DataFile::LiteratureList) + " record " +
                       std::to_string(found) + ", which does not begin with it");
            continue;
        }
        std::string title = AfterKey(Text(c, found, DataFile::LiteratureList), item.size());
        if (Trimmed(title).empty()) {
            Report(c, DataFile::LiteratureXref, entry,
                   shown + " has no title in " + Member(c, DataFile::LiteratureList) + " record " +
                       std::to_string(found));
            continue;
        }
        // A numbered line shows number, two separators and title: a two-digit number with a title
        // of 70 takes 2 + 2 + 70 = 74. For the note item the text counts alone.
        size_t width = item == "Note:" ? Visible(title) : Visible(item) + 2 + Visible(title);
        if (width > PageTextWidth)
            ReportOnce(c, DataFile::LiteratureList, found,
                       "the literature line of " + Shown(item) + " takes " + std::to_string(width) +
                           " visible characters; a page line shows at most " + std::to_string(PageTextWidth));
    }
}

// The three sets live across all devices, so a page, overview or list that several devices share
// is checked once.
void CheckDevices(Checker& c, const Table& table) {
    RelatedState related;
    std::set<std::pair<int, int>> overviews;
    std::set<int> literature;
    for (const Device& device : DevicesOf(c, table)) {
        CheckSearchName(c, table, device);
        CheckRun(c, device, related);
        CheckOverview(c, device, overviews);
        CheckLiterature(c, device, literature);
    }
}

// ---------------------------------------------------------------- families

const FamilyDocument* FamilyDocumentOf(const Checker& c, std::string_view text) {
    for (const FamilyDocument& document : FamilyDocuments)
        if (Text(c, document.MsgNo, DataFile::Messages) == text)
            return &document;
    return nullptr;
}

void CheckFamilies(Checker& c, std::set<int>& seenMessages) {
    if (!Loaded(c, DataFile::Devices) || !Loaded(c, DataFile::Messages))
        return;
    // Each pair is compared once, later against earlier, and the later document is the one
    // reported.
    for (size_t i = 0; i < std::size(FamilyDocuments); ++i)
        for (size_t j = 0; j < i; ++j) {
            const std::string& text = Text(c, FamilyDocuments[i].MsgNo, DataFile::Messages);
            if (!text.empty() && text == Text(c, FamilyDocuments[j].MsgNo, DataFile::Messages)) {
                Report(c, DataFile::Messages, FamilyDocuments[i].MsgNo,
                       "the same text as message " + std::to_string(FamilyDocuments[j].MsgNo) + ", so " +
                           Member(c, FamilyDocuments[i].File) + " is never shown");
                break;
            }
        }
    size_t entries = 0;
    for (int m = 1; m <= Count(c, DataFile::Devices); ++m) {
        const std::string& record = Text(c, m, DataFile::Devices);
        size_t mark = record.find('~');
        if (mark == std::string::npos)
            continue;
        // Equality and not "greater", so that one message appears, at the first entry too many.
        if (++entries == MenuItemLimit + 1)
            Report(c, DataFile::Devices, m,
                   "family entry " + std::to_string(entries) + "; the family menu holds at most " +
                       std::to_string(MenuItemLimit));
        std::string name = record.substr(0, mark);
        if (name.empty())
            Report(c, DataFile::Devices, m, "a family entry without a name before its \"~\"");
        else if (name.size() > MenuTextWidth)
            Report(c, DataFile::Devices, m,
                   "family name of " + std::to_string(name.size()) +
                       " characters; a menu box fits the screen only for " + std::to_string(MenuTextWidth));
        std::string rest = record.substr(mark + 1);
        std::vector<std::string> elements;
        // A do loop, so an entry with nothing after its "~" still gives one empty element, which
        // fails the digit test below. A comma at the very end adds no element.
        do {
            size_t comma = rest.find(',');
            std::string whole = rest.substr(0, comma);
            if (whole.size() > 2)
                Report(c, DataFile::Devices, m,
                       "list element " + Quoted(whole) + ": only its first two characters count");
            // At most two characters, and the comma itself can be one of them: "12,34" gives "12",
            // but "5,12" gives "5,", which is then reported as no two-digit number. A last "5"
            // without a comma stays "5".
            elements.push_back(
                rest.substr(0, std::min<size_t>(2, comma == std::string::npos ? rest.size() : comma + 1)));
            rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
        } while (!rest.empty());
        if (elements.size() > MenuItemLimit)
            Report(c, DataFile::Devices, m,
                   std::to_string(elements.size()) + " family documents listed; a menu holds at most " +
                       std::to_string(MenuItemLimit));
        for (const std::string& element : elements) {
            if (!AllDigits(element)) {
                Report(c, DataFile::Devices, m,
                       "list element " + Quoted(element) + " is not a two-digit message number");
                continue;
            }
            // Two digits at most, so the conversion cannot fail. A number beyond the messages
            // reads as an empty text and is reported below.
            int messageNo = std::stoi(element);
            const std::string& text = Text(c, messageNo, DataFile::Messages);
            if (text.empty() || !FamilyDocumentOf(c, text))
                Report(c, DataFile::Devices, m,
                       "list element " + Shown(element) + " names message " + std::to_string(messageNo) + " (" +
                           Quoted(text) + "), which is no family document");
            else
                CheckMenuText(c, messageNo, "an item of the family menu", seenMessages);
        }
    }
}

// ---------------------------------------------------------------- memory

// Room for this many saved screens besides the largest page: more than the screens
// ever nest (a menu, a list, a device page, its sub-page, the printer's boxes).
constexpr int64_t RunningScreens = 8;

// Start-up and running are two separate demands, and the need is the larger one. LargestPage is
// filled by the page checks, so a figure taken before them would be too low.
std::optional<CatalogMemory> MemoryOf(const Checker& c) {
    if (!c.SizesKnown)
        return std::nullopt;
    CatalogMemory memory{StartUpNeed(c.Sizes), c.LargestPage, 0};
    int64_t running = memory.StartUp.Resident + memory.LargestPage +
                      RunningScreens * (MemoryRule::SavedScreenEntry + MemoryRule::SavedScreenCopy);
    memory.Need = std::max(memory.StartUp.Peak, running);
    return memory;
}

// Mended: a catalogue that needs more memory than the default budget is reported
// with what it needs and the --memory that serves it, instead of passing as clean.
void CheckMemory(Checker& c, std::string_view archiveName) {
    std::optional<CatalogMemory> memory = MemoryOf(c);
    if (!memory || memory->Need <= DefaultMemory)
        return;
    constexpr int64_t Step = 10000;
    // Rounds up to the next multiple of 10000: a need of 523401 gives 530000, and 520000 stays as
    // it is.
    int64_t works = (memory->Need + Step - 1) / Step * Step;
    c.Lines.push_back(std::string(archiveName) + ": the catalogue needs " + std::to_string(memory->Need) +
                      " bytes of memory (" + std::to_string(memory->StartUp.Peak) + " to start), more than the " +
                      "program's default budget of " + std::to_string(DefaultMemory) +
                      ": start km3 with --memory=" + std::to_string(works));
}

// ---------------------------------------------------------------- request form and logo

void CheckRequestForm(Checker& c) {
    if (!Loaded(c, DataFile::LiteratureRequest))
        return;
    std::string stamp = std::string("Version ") + ToolVersion;
    if (Count(c, DataFile::LiteratureRequest) < VersionStampRecord)
        Report(c, DataFile::LiteratureRequest, 0,
               std::to_string(Count(c, DataFile::LiteratureRequest)) +
                   " records; the program prints its version into record " +
                   std::to_string(VersionStampRecord));
    else if (Text(c, VersionStampRecord, DataFile::LiteratureRequest).size() < stamp.size())
        Report(c, DataFile::LiteratureRequest, VersionStampRecord,
               std::to_string(Text(c, VersionStampRecord, DataFile::LiteratureRequest).size()) +
                   " characters; the stamp " + Quoted(stamp) + " needs " + std::to_string(stamp.size()));
}

// Decodes the codes as the program does, into a buffer of the video memory's size.
void CheckLogoCodes(Checker& c, std::span<const uint8_t> member) {
    const std::string name(LogoMember);
    const size_t counted = member[0] | (member[1] << 8);
    // A count of 0 stands for 65536 in the comparisons and messages below; the decoder gets the
    // stored 16-bit value.
    const size_t codeBytes = counted == 0 ? 65536 : counted;
    std::vector<uint8_t> video(LogoFormat::VideoBytes);
    LogoDecoding decoding = DrawLogoCodes(member, static_cast<uint16_t>(counted), video);
    // The program goes on decoding with a count gone round; what it draws then is
    // not what the head meant.
    if (decoding.CountWrapped) {
        c.Lines.push_back(name + ": its count of code bytes ends inside a long run");
        return;
    }
    if (decoding.End == LogoEnd::MemberEnd) {
        c.Lines.push_back(name + ": its head counts " + std::to_string(codeBytes) +
                          " code bytes, but it holds " +
                          std::to_string(member.size() - LogoFormat::HeadSize) + ": the picture is cut");
        return;
    }
    // Pixels are counted in eights to compare them with the picture's size in bytes.
    if (decoding.Pixels / 8 > RawLogoSize)
        c.Lines.push_back(name + ": its codes draw " + Counted(decoding.Pixels / 8 - RawLogoSize, "byte") +
                          " past the picture's last row");
    // Two endings are left here: a run that stops the decoding, or the count used up. After the
    // first, counted codes may be left over; after the second, bytes behind the counted ones.
    bool stoppedByRun = decoding.End == LogoEnd::RunStop;
    if (stoppedByRun && decoding.CodeBytes < codeBytes)
        c.Lines.push_back(name + ": a run ends the decoding in row " +
                          std::to_string(decoding.Pixels / LogoWidth + 1) + " and leaves " +
                          Counted(codeBytes - decoding.CodeBytes, "code byte") + " unread");
    else if (!stoppedByRun && decoding.Pos < member.size())
        c.Lines.push_back(name + ": its head counts " + Counted(codeBytes, "code byte") + " and leaves " +
                          Counted(member.size() - decoding.Pos, "byte") + " after them unread");
}

void CheckLogo(Checker& c, std::span<const uint8_t> archive, std::string_view archiveName) {
    ArchiveDirectory directory;
    try {
        directory = ReadArchiveDirectory(archive, archiveName);
    } catch (const ToolFailure&) {
        return;   // reported with the members
    }
    auto member =
        MemberBytes(c, archive, directory, LogoMember, "the program stops at start-up on a colour display");
    const std::string name(LogoMember);
    if (!member || !FitsLoader(c, name, member->size()))
        return;
    // Guards the reads of bytes 2 and 3 below and of the count in CheckLogoCodes.
    if (member->size() < 4) {
        c.Lines.push_back(name + ": " + std::to_string(member->size()) + " bytes, too few for its head");
        return;
    }
    if (((*member)[2] | ((*member)[3] << 8)) != LogoFormat::Signature) {
        c.Lines.push_back(name + ": its signature is not 04h CBh: the program leaves the screen dark");
        return;
    }
    CheckLogoCodes(c, *member);
    LogoPicture picture = DecodeLogo(*member);
    // A lit pixel has the value 1; without a single one the picture shows nothing.
    if (std::find(picture.begin(), picture.end(), 1) == picture.end())
        c.Lines.push_back(name + ": the picture is all dark");
}

// Every check, in the order the lines come.
Checker CheckAll(std::span<const uint8_t> archive, std::string_view archiveName) {
    Checker c;
    LoadMembers(c, archive, archiveName);
    std::set<int> seenMessages;
    CheckMenus(c, seenMessages);
    Table table;
    if (ReadTableLayout(c, table)) {
        CheckTable(c, table);
        CheckCategories(c, table);
        CheckDevices(c, table);
    }
    CheckFamilies(c, seenMessages);
    CheckDocuments(c);
    CheckRequestForm(c);
    CheckLogo(c, archive, archiveName);
    CheckMemory(c, archiveName);
    return c;
}

}   // namespace

std::vector<std::string> CheckCatalog(std::span<const uint8_t> archive, std::string_view archiveName) {
    return CheckAll(archive, archiveName).Lines;
}

std::optional<CatalogMemory> CheckedMemory(std::span<const uint8_t> archive, std::string_view archiveName) {
    // Runs every check and drops the lines, because the largest page is known only after the pages
    // were laid out.
    return MemoryOf(CheckAll(archive, archiveName));
}

std::vector<std::vector<std::string>> CheckedRecords(std::span<const uint8_t> archive,
                                                     std::string_view archiveName) {
    Checker c;
    LoadMembers(c, archive, archiveName);
    std::vector<std::vector<std::string>> records;
    // Unloaded files give an empty list instead of being left out, so the index remains the
    // data-file number; index 0 is empty.
    for (const LoadedFile& file : c.Files)
        records.push_back(file.Loaded ? file.Records : std::vector<std::string>{});
    return records;
}

// Gives either Records or Faults: where the program would stop at start-up the faults are
// returned, otherwise the records, even if LoadMembers had smaller things to report.
LoadedCatalog LoadCatalogFile(const std::string& archivePath) {
    LoadedCatalog catalog;
    std::vector<uint8_t> archive;
    try {
        archive = ReadWholeFile(archivePath);
    } catch (const ToolFailure& failure) {
        catalog.Faults.push_back(failure.Text);
        return catalog;
    }
    Checker c;
    LoadMembers(c, archive, archivePath);
    bool stops = Loaded(c, DataFile::DeviceTable) && Count(c, DataFile::DeviceTable) > Limit::DeviceLines;
    for (int fileNo = 1; fileNo <= LoadedDataFiles; ++fileNo)
        stops = stops || (fileNo != DataFile::Dictionary && !Loaded(c, fileNo));
    try {
        ArchiveDirectory directory = ReadArchiveDirectory(archive, archivePath);
        stops = stops || directory.Entries.size() > static_cast<size_t>(MaxMembers);
        // A missing logo does not count as a stop here; Logo is then empty.
        if (int logo = OpenedMember(directory, LogoMember); logo != 0) {
            auto bytes = MemberData(archive, directory.Entries[static_cast<size_t>(logo - 1)]);
            // A copy, because the bytes are a view into the archive buffer, which ends with this
            // function.
            catalog.Logo.assign(bytes.begin(), bytes.end());
        }
    } catch (const ToolFailure&) {
        stops = true;   // reported with the members
    }
    if (stops) {
        // All lines of the loading are handed over, including those that would not stop the
        // program by themselves.
        catalog.Faults = c.Lines;
        return catalog;
    }
    // Entry 0 goes along, so Records[n] belongs to data file n.
    for (const LoadedFile& file : c.Files)
        catalog.Records.push_back(file.Records);
    return catalog;
}

int RunCheck(const std::string& archivePath, std::ostream& out) {
    std::vector<std::string> problems;
    try {
        std::vector<uint8_t> archive = ReadWholeFile(archivePath);
        problems = CheckCatalog({archive.data(), archive.size()}, QuotedPath(archivePath));
    } catch (const ToolFailure& failure) {
        // An archive that cannot be read counts as a problem like the others, so it is printed to
        // out and gives the result 1.
        problems.push_back(failure.Text);
    }
    for (const std::string& line : problems)
        out << line << "\n";
    if (problems.empty())
        out << QuotedPath(archivePath) << ": no problems found\n";
    return problems.empty() ? 0 : 1;
}

}   // namespace km3

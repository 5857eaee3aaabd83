#include "check.h"

#include "archivefile.h"
#include "km3tool.h"
#include "logocodec.h"
#include "sourcetext.h"
#include "wordcoder.h"

#include "texts/texts.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>

namespace km3 {

namespace {

// What the program's screens hold
constexpr size_t MenuTextWidth = 67;   // a wider text puts the menu box off the screen
constexpr size_t MenuItemLimit = 13;
constexpr size_t PageTextWidth = 76;   // visible characters of a page line
constexpr int PageLineLimit = 500;
constexpr size_t ListRowLimit = 98;   // device rows of one list
constexpr size_t ListPageRows = 10;
constexpr size_t FootnoteLimit = 10;     // distinct letters one screen can list
constexpr size_t LiteratureLimit = 18;   // lines of the one-screen literature page
constexpr size_t ColumnLimit = 14;
constexpr int GroupWidth = 60;
constexpr size_t PageTitleLength = 70;   // what a page keeps of its title
constexpr size_t SpecRowWidth = 65;      // caption and value together, or the box leaves the screen
constexpr int MessagesUsed = 67;
constexpr int VersionRecord = 47;   // the request form's record that gets the version stamp

constexpr char EndMarkerByte = 19;
constexpr char BlockToggleByte = 17;

constexpr int MessagesFile = 1;
constexpr int View1File = 2;
constexpr int View2File = 3;
constexpr int TableFile = 7;
constexpr int RequestFormFile = 8;
constexpr int FamilyFile = 9;
constexpr int MarkersFile = 11;
constexpr int FootnoteFile = 13;   // the device table's footnote texts, letter "a" = record 1
constexpr int RelatedFile = 14;
constexpr int XrefFile = 15;
constexpr int LiteratureFile = 16;
constexpr std::string_view OverviewSplit = "KM40A17";

struct MenuDef {
    int Menu;
    int Title;   // 0: the menu's title is not a message
    std::vector<int> Items;
};

const MenuDef FixedMenus[] = {
    {1, 1, {2, 64, 3, 4, 5}},
    {2, 6, {7, 60, 8, 9, 10, 11, 12, 13, 14}},
    {3, 19, {20, 21, 22, 23, 24, 25, 26, 27, 28, 29}},
    {4, 30, {31, 32, 33}},
    {5, 0, {15, 16, 17, 18, 60}},
    {6, 34, {35, 36, 37, 38, 39, 40, 41, 42}},
    {10, 8, {61, 62, 63}},
};

struct FamilyDocument {
    int Message;   // a family menu item showing this text opens the document
    int File;
    int HeadingLines;
};

const FamilyDocument FamilyDocuments[] = {
    {50, 19, 1}, {51, 20, 1}, {52, 21, 1}, {53, 12, 2}, {54, 10, 2}, {65, 22, 1}, {67, 26, 1},
};

struct DocumentDef {
    int File;
    int First;
    int HeadingLines;
};

// The documents the menus open, and the family documents.
const DocumentDef Documents[] = {
    {4, 1, 0},  {24, 1, 0}, {13, 1, 0}, {16, 2, 1}, {17, 1, 0}, {18, 1, 0}, {6, 1, 1},  {5, 1, 1},
    {23, 1, 1}, {19, 1, 1}, {20, 1, 1}, {21, 1, 1}, {12, 1, 2}, {10, 1, 2}, {22, 1, 1}, {26, 1, 1},
};

// Records
struct DataFile {
    std::string Member;    // the name the program opens, e.g. KMDAT3.PRO
    bool Loaded = false;   // its records could be read and expanded
    std::vector<RecordCodes> Codes;
    std::vector<std::string> Records;   // record 1 first, as GetText gives them
};

struct Checker {
    std::vector<std::string> Lines;
    std::array<DataFile, LoadedDataFiles + 1> Files;
    std::set<std::string> Reported;   // lines of ReportOnce, for records met on several pages
};

// The device table's layout, from its first heading row.
struct TableLayout {
    std::vector<size_t> Ends;   // 0-based position of each column's "~", at most 14
    std::string Heading1;       // every "~" blanked, as the program keeps it
    std::string Heading2;
    int LastLine = 0;   // the last device line: the table's last record is a trailer
};

struct Page {
    int Height = 13;
    int Lines = 0;
    size_t Width = 0;   // of the widest line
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
    if (!c.Reported.insert(c.Lines.back()).second)
        c.Lines.pop_back();
}

bool Loaded(const Checker& c, int fileNo) {
    return c.Files[static_cast<size_t>(fileNo)].Loaded;
}

int Count(const Checker& c, int fileNo) {
    return static_cast<int>(c.Files[static_cast<size_t>(fileNo)].Records.size());
}

const std::string& Text(const Checker& c, int recordNo, int fileNo) {
    static const std::string None;
    const auto& records = c.Files[static_cast<size_t>(fileNo)].Records;
    if (recordNo < 1 || recordNo > static_cast<int>(records.size()))
        return None;
    return records[static_cast<size_t>(recordNo - 1)];
}

const std::string& Member(const Checker& c, int fileNo) {
    return c.Files[static_cast<size_t>(fileNo)].Member;
}

std::string Counted(size_t count, std::string_view what) {
    return std::to_string(count) + " " + std::string(what) + (count == 1 ? "" : "s");
}

std::string Quoted(std::string_view text) {
    return "\"" + FormatSourceLine(text) + "\"";
}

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

bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

// Bytes 0 to 15 take no column on a page.
size_t VisibleLength(std::string_view text) {
    return static_cast<size_t>(
        std::count_if(text.begin(), text.end(), [](char ch) { return static_cast<uint8_t>(ch) > 15; }));
}

// The "~" at pos and the character after it become blanks, as the lists show a line.
std::string Blanked(std::string text, size_t pos) {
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
    if (record.size() <= keyLength + 2)
        return std::string();
    std::string rest(record.substr(keyLength + 2));
    return rest.substr(std::min(rest.find_first_not_of(' '), rest.size()));
}

// ---------------------------------------------------------------- loading

// As the program opens a member: the last entry whose stored name, cut to 13
// characters, is the name asked for in capitals.
int OpenedMember(const ArchiveDirectory& directory, std::string_view name) {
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

// A code whose word the program cannot give (beyond the dictionary, or a blank
// run without its count) gives the empty word, as in the program.
RecordCodes ReadableCodes(Checker& c, int fileNo, int recordNo, const RecordCodes& codes,
                          const std::vector<std::string>& words) {
    RecordCodes readable = codes;
    bool reported = false;
    for (uint16_t& code : readable) {
        size_t wordNo = code & 0x3FFF;
        if (wordNo > words.size()) {
            if (!reported)
                Report(c, fileNo, recordNo,
                       "damaged: word number " + std::to_string(wordNo) + " lies beyond the dictionary's " +
                           std::to_string(words.size()) + " words");
            reported = true;
            code &= 0xC000;
        } else if (wordNo != 0 && words[wordNo - 1].size() < 2 &&
                   words[wordNo - 1].find(static_cast<char>(GraveAccent)) != std::string::npos) {
            code &= 0xC000;
        }
    }
    return readable;
}

void LoadMembers(Checker& c, std::span<const uint8_t> archive, std::string_view archiveName) {
    for (int fileNo = 1; fileNo <= LoadedDataFiles; ++fileNo)
        c.Files[static_cast<size_t>(fileNo)].Member = UpperName(DataFileNames[fileNo]);

    ArchiveDirectory directory;
    try {
        directory = ReadArchiveDirectory(archive, archiveName);
    } catch (const ToolFailure& failure) {
        c.Lines.push_back(failure.Text);
        return;
    }
    if (directory.Entries.size() > static_cast<size_t>(MaxMembers))
        c.Lines.push_back(std::string(archiveName) + ": " + std::to_string(directory.Entries.size()) +
                          " members; the program refuses a directory of more than " +
                          std::to_string(MaxMembers));

    for (int fileNo = 1; fileNo <= LoadedDataFiles; ++fileNo) {
        if (fileNo == DictionaryFile)
            continue;
        DataFile& file = c.Files[static_cast<size_t>(fileNo)];
        auto bytes = MemberBytes(c, archive, directory, file.Member, "the program stops at start-up");
        if (!bytes || !FitsLoader(c, file.Member, bytes->size()))
            continue;
        try {
            file.Codes = UnpackDataFile(*bytes, file.Member + ": damaged");
            file.Loaded = true;
        } catch (const ToolFailure& failure) {
            c.Lines.push_back(failure.Text);
        }
    }

    std::vector<std::string> words;
    bool haveWords = false;
    auto dictionary = MemberBytes(c, archive, directory, DictionaryMember, "the program stops at start-up");
    if (dictionary && FitsLoader(c, DictionaryMember, dictionary->size())) {
        try {
            words = UnpackDictionary(*dictionary, std::string(DictionaryMember) + ": damaged");
            haveWords = true;
        } catch (const ToolFailure& failure) {
            c.Lines.push_back(failure.Text);
        }
    }
    for (size_t w = 0; w < words.size(); ++w)
        if (words[w].size() < 2 && words[w].find(static_cast<char>(GraveAccent)) != std::string::npos)
            c.Lines.push_back(std::string(DictionaryMember) + ": word " + std::to_string(w + 1) +
                              " is a blank run without its count; it gives no blanks");

    for (int fileNo = 1; fileNo <= LoadedDataFiles; ++fileNo) {
        DataFile& file = c.Files[static_cast<size_t>(fileNo)];
        if (!haveWords)
            file.Loaded = false;
        if (!file.Loaded)
            continue;
        for (size_t r = 0; r < file.Codes.size(); ++r) {
            int recordNo = static_cast<int>(r) + 1;
            RecordCodes codes = ReadableCodes(c, fileNo, recordNo, file.Codes[r], words);
            file.Records.push_back(ExpandCodes(codes, words, file.Member, recordNo));
        }
    }
    if (Loaded(c, TableFile) && Count(c, TableFile) > TextListSize)
        Report(c, TableFile, 0,
               std::to_string(Count(c, TableFile)) +
                   " records; the program stops at start-up with more than " + std::to_string(TextListSize));
    if (Loaded(c, MessagesFile) && Count(c, MessagesFile) < MessagesUsed)
        Report(c, MessagesFile, 0,
               std::to_string(Count(c, MessagesFile)) + " records; the program uses messages 1 to " +
                   std::to_string(MessagesUsed));
}

// ---------------------------------------------------------------- pages

void AddPageLine(Checker& c, Page& page, int fileNo, int recordNo) {
    ++page.Lines;
    size_t width = VisibleLength(Text(c, recordNo, fileNo));
    page.Width = std::max(page.Width, width);
    if (width > PageTextWidth)
        ReportOnce(c, fileNo, recordNo,
                   std::to_string(width) + " visible characters; a page line shows at most " +
                       std::to_string(PageTextWidth));
}

// Adds the document after record `after` to the page as the viewer does, the
// heading block repeated on every further screen page. True when an end marker
// ended it.
bool AppendDocument(Checker& c, Page& page, int fileNo, int after, int headingLines) {
    if (Count(c, fileNo) > 15)
        page.Height = 18;
    int sinceHeading = 0;
    int heading = headingLines;
    int saved = 0;
    bool ended = false;
    for (int r = after + 1; r <= Count(c, fileNo); ++r) {
        const std::string& t = Text(c, r, fileNo);
        if (!t.empty() && t[0] == EndMarkerByte) {
            if (t.size() > 1)
                ReportOnce(c, fileNo, r,
                           "the end marker holds more than {19}; printing the document runs on past it");
            ended = true;
            break;
        }
        if (!t.empty() && t[0] == BlockToggleByte) {
            std::swap(heading, saved);
            continue;
        }
        if (sinceHeading == page.Height) {
            sinceHeading = 0;
            for (int j = 1; j <= heading; ++j, ++sinceHeading)
                AddPageLine(c, page, fileNo, after + j);
        }
        AddPageLine(c, page, fileNo, r);
        ++sinceHeading;
    }
    if (page.Height + 1 == page.Lines && fileNo != View1File && fileNo != View2File)
        ++page.Height;
    return ended;
}

void CheckPageLength(Checker& c, const Page& page, int fileNo, int recordNo, const std::string& what) {
    if (page.Lines > PageLineLimit)
        Report(c, fileNo, recordNo,
               what + " makes " + std::to_string(page.Lines) + " page lines; a page holds " +
                   std::to_string(PageLineLimit));
}

void CheckDocuments(Checker& c) {
    for (const DocumentDef& document : Documents) {
        if (!Loaded(c, document.File))
            continue;
        Page page;
        AppendDocument(c, page, document.File, document.First - 1, document.HeadingLines);
        CheckPageLength(c, page, document.File, document.First, "the document from here");
    }
}

// ---------------------------------------------------------------- menus

void CheckMenuText(Checker& c, int messageNo, const std::string& role, std::set<int>& seen) {
    if (messageNo > Count(c, MessagesFile) || !seen.insert(messageNo).second)
        return;
    const std::string& text = Text(c, messageNo, MessagesFile);
    if (text.empty())
        Report(c, MessagesFile, messageNo, "empty, but it is " + role);
    else if (text.size() > MenuTextWidth)
        Report(c, MessagesFile, messageNo,
               std::to_string(text.size()) + " characters (" + role +
                   "); a menu box fits the screen only for " + std::to_string(MenuTextWidth));
}

void CheckMenus(Checker& c, std::set<int>& seen) {
    if (!Loaded(c, MessagesFile))
        return;
    for (const MenuDef& menu : FixedMenus) {
        std::string of = " of menu " + std::to_string(menu.Menu);
        if (menu.Title != 0)
            CheckMenuText(c, menu.Title, "the title" + of, seen);
        for (size_t k = 0; k < menu.Items.size(); ++k)
            CheckMenuText(c, menu.Items[k], "item " + std::to_string(k + 1) + of, seen);
    }
}

// ---------------------------------------------------------------- device table

size_t ColumnFirst(const TableLayout& table, size_t column) {
    return column == 1 ? 0 : table.Ends[column - 2] + 1;
}

std::string ColumnText(const TableLayout& table, std::string_view row, size_t column) {
    size_t first = ColumnFirst(table, column);
    if (first >= row.size())
        return std::string();
    return std::string(row.substr(first, table.Ends[column - 1] - first + 1));
}

std::string Field(const TableLayout& table, std::string_view row, size_t column) {
    return Trimmed(ColumnText(table, row, column));
}

// A specifications row's caption: both heading rows, without a last blank.
std::string Caption(const TableLayout& table, size_t column) {
    std::string label = Field(table, table.Heading1, column) + " " + Field(table, table.Heading2, column);
    if (label.back() == ' ')
        label.pop_back();
    return label;
}

size_t SpecRows(const TableLayout& table) {
    size_t rows = 0;
    while (rows < table.Ends.size() && !Caption(table, rows + 1).empty())
        ++rows;
    return rows;
}

// The letter of the first "~" in a cell, as the screens collect it; 0 for none.
char MarkLetter(std::string_view cell) {
    size_t p = cell.find('~');
    return p != std::string_view::npos && p + 1 < cell.size() ? cell[p + 1] : '\0';
}

void CheckFootnoteText(Checker& c, int recordNo, char letter, std::set<char>& checked) {
    if (!checked.insert(letter).second || !Loaded(c, FootnoteFile))
        return;
    int noteNo = static_cast<uint8_t>(letter) - 96;
    std::string mark = "footnote ~" + std::string(1, letter);
    if (noteNo > Count(c, FootnoteFile))
        Report(c, TableFile, recordNo,
               mark + " has no text: " + Member(c, FootnoteFile) + " has no record " +
                   std::to_string(noteNo));
    else if (Text(c, noteNo, FootnoteFile).empty())
        Report(c, TableFile, recordNo,
               mark + " has no text: " + Member(c, FootnoteFile) + " record " + std::to_string(noteNo) +
                   " is empty");
}

// The values of a row against the columns: nothing at a column's "~", nothing
// after the last column, footnote marks that have a text.
void CheckRowColumns(Checker& c, const TableLayout& table, int recordNo, const std::string& row,
                     std::set<char>& notes) {
    for (size_t k = 1; k <= table.Ends.size(); ++k) {
        size_t end = table.Ends[k - 1];
        if (end < row.size() && row[end] != ' ')
            Report(c, TableFile, recordNo,
                   "the value of column " + std::to_string(k) + " runs past the column's end: position " +
                       std::to_string(end + 1) + ", where the heading has its \"~\", holds " +
                       Quoted(row.substr(end, 1)));
    }
    size_t past = row.find_first_not_of(' ', table.Ends.back() + 1);
    if (past != std::string::npos)
        Report(c, TableFile, recordNo,
               "text at position " + std::to_string(past + 1) + " lies past the last column (column " +
                   std::to_string(table.Ends.size()) + ") and is never shown in the specifications");
    for (size_t k = 1; k <= table.Ends.size(); ++k) {
        std::string cell = ColumnText(table, row, k);
        size_t p = cell.find('~');
        if (p == std::string::npos)
            continue;
        std::string where = "column " + std::to_string(k) + ": ";
        if (p + 1 >= cell.size()) {
            // A "~" on the column's last position has been reported above.
            if (ColumnFirst(table, k) + p != table.Ends[k - 1])
                Report(c, TableFile, recordNo, where + "footnote mark \"~\" without a letter");
        } else if (cell[p + 1] < 'a' || cell[p + 1] > 'z') {
            Report(c, TableFile, recordNo,
                   where + "footnote mark " + Quoted(cell.substr(p, 2)) +
                       ": a footnote letter is a small letter");
        } else {
            CheckFootnoteText(c, recordNo, cell[p + 1], notes);
        }
        if (cell.find('~', p + 1) != std::string::npos)
            Report(c, TableFile, recordNo, where + "a second \"~\", which is shown as it is");
    }
}

void CheckSpecifications(Checker& c, const TableLayout& table, int recordNo, const std::string& row) {
    std::set<char> letters;
    for (size_t k = 1; k <= SpecRows(table); ++k) {
        std::string label = Caption(table, k);
        std::string value = Field(table, row, k);
        if (label.size() + value.size() > SpecRowWidth)
            Report(c, TableFile, recordNo,
                   "specifications row " + std::to_string(k) + " (" + label + ") takes " +
                       std::to_string(label.size() + value.size()) +
                       " characters with its caption; the box fits the screen for " +
                       std::to_string(SpecRowWidth));
        if (char letter = MarkLetter(value))
            letters.insert(letter);
    }
    if (letters.size() > FootnoteLimit)
        Report(c, TableFile, recordNo,
               std::to_string(letters.size()) + " footnote letters; the specifications list at most " +
                   std::to_string(FootnoteLimit));
}

void CheckDeviceLine(Checker& c, const TableLayout& table, int recordNo, std::set<char>& notes) {
    const std::string& raw = Text(c, recordNo, TableFile);
    size_t p = raw.find('~');
    std::string row = raw;
    if (p == std::string::npos) {
        Report(c, TableFile, recordNo, "no category mark: the line is in no category list");
    } else {
        char digit = p + 1 < raw.size() ? raw[p + 1] : '\0';
        if (digit >= '0' && digit <= '9' && (digit < '1' || digit > '8'))
            Report(c, TableFile, recordNo, "category mark ~" + std::string(1, digit) + " outside 1 to 8");
        else if (digit == '\0')
            Report(c, TableFile, recordNo, "no category mark: the line ends with its first \"~\"");
        else if (digit < '1' || digit > '8')
            Report(c, TableFile, recordNo,
                   "no category mark: the first \"~\" is followed by " + Quoted(raw.substr(p + 1, 1)));
        else if (p + 1 > table.Ends[0])
            Report(c, TableFile, recordNo,
                   "the category mark at position " + std::to_string(p + 1) +
                       " lies past column 1 (positions 1 to " + std::to_string(table.Ends[0] + 1) + ")");
        if (digit >= '0' && digit <= '9')
            row = Blanked(raw, p);
    }
    CheckRowColumns(c, table, recordNo, row, notes);
    CheckSpecifications(c, table, recordNo, row);
}

bool ReadTableLayout(Checker& c, TableLayout& table) {
    if (!Loaded(c, TableFile))
        return false;
    if (Count(c, TableFile) < 2) {
        Report(c, TableFile, 0,
               std::to_string(Count(c, TableFile)) + " records; the table needs its two heading rows");
        return false;
    }
    table.Heading1 = Text(c, 1, TableFile);
    table.Heading2 = Text(c, 2, TableFile);
    size_t marks = 0;
    for (size_t p = table.Heading1.find('~'); p != std::string::npos; p = table.Heading1.find('~', p + 1)) {
        table.Heading1[p] = ' ';
        if (++marks <= ColumnLimit)
            table.Ends.push_back(p);
    }
    if (marks > ColumnLimit)
        Report(c, TableFile, 1,
               std::to_string(marks) + " \"~\" in the heading; the table holds at most " +
                   std::to_string(ColumnLimit) + " columns");
    if (table.Ends.empty()) {
        Report(c, TableFile, 1, "no \"~\" in the heading: the table has no columns");
        return false;
    }
    size_t rows = SpecRows(table);
    if (rows < table.Ends.size())
        Report(c, TableFile, 1,
               "column " + std::to_string(rows + 1) +
                   " has neither caption: the specifications end there and never show the columns after it");
    table.LastLine = Count(c, TableFile) - 1;
    return true;
}

void CheckTable(Checker& c, const TableLayout& table) {
    std::set<char> notes;
    CheckRowColumns(c, table, 2, table.Heading2, notes);
    for (int r = 3; r <= table.LastLine; ++r)
        CheckDeviceLine(c, table, r, notes);
    if (table.LastLine >= 2) {
        const std::string& last = Text(c, table.LastLine + 1, TableFile);
        size_t p = last.find('~');
        if (p != std::string::npos && p + 1 < last.size() && last[p + 1] >= '1' && last[p + 1] <= '8')
            Report(c, TableFile, table.LastLine + 1,
                   "a device line, but the category lists never show the table's last record: end the table "
                   "with a trailer");
    }
}

// ---------------------------------------------------------------- category lists

struct ListRow {
    int Record;
    std::string Text;   // the category mark blanked
};

// The column groups the list flips through: the columns after the first, about
// 60 characters with the first one. With one group the text after the last
// column is a column too, as wide as the longest row makes it.
std::vector<std::vector<size_t>> ColumnGroups(const TableLayout& table, size_t longest) {
    size_t columns = table.Ends.size();
    auto exists = [&](size_t k) { return k >= 1 && k <= columns + 1; };
    auto width = [&](size_t k) {
        if (k <= columns)
            return static_cast<int>(table.Ends[k - 1] - ColumnFirst(table, k) + 1);
        size_t first = table.Ends[columns - 1] + 1;
        return k == columns + 1 && longest > first ? static_cast<int>(longest - first) : 0;
    };
    std::vector<size_t> ends{1};
    size_t i = 1;
    while (exists(i + 1)) {
        ++i;
        int w = width(1);
        int d = width(i);
        while (w + d <= GroupWidth && exists(i + 1)) {
            w += d;
            ++i;
            d = width(i);
        }
        ends.push_back(i);
    }
    if (ends.size() == 1)
        ends.push_back(1);
    else if (ends.size() > 2)
        --ends.back();
    std::vector<std::vector<size_t>> groups;
    for (size_t g = 1; g < ends.size(); ++g) {
        std::vector<size_t> group;
        for (size_t k = ends[g - 1] + 1; k <= ends[g]; ++k)
            group.push_back(k);
        groups.push_back(group);
    }
    return groups;
}

std::string ListCell(const TableLayout& table, std::string_view row, size_t column) {
    if (column <= table.Ends.size())
        return ColumnText(table, row, column);
    size_t first = table.Ends.back() + 1;
    return first < row.size() ? std::string(row.substr(first)) : std::string();
}

void CheckListPages(Checker& c, const TableLayout& table, int category, const std::vector<ListRow>& rows) {
    size_t longest = std::max(table.Heading1.size(), table.Heading2.size());
    for (const ListRow& row : rows)
        longest = std::max(longest, row.Text.size());
    auto groups = ColumnGroups(table, longest);
    for (size_t first = 0; first < rows.size(); first += ListPageRows) {
        size_t most = 0;
        for (const auto& group : groups) {
            std::vector<size_t> shown{1};
            shown.insert(shown.end(), group.begin(), group.end());
            std::set<char> letters;
            for (size_t k : shown) {
                if (char letter = MarkLetter(ListCell(table, table.Heading2, k)))
                    letters.insert(letter);
                for (size_t r = first; r < rows.size() && r < first + ListPageRows; ++r)
                    if (char letter = MarkLetter(ListCell(table, rows[r].Text, k)))
                        letters.insert(letter);
            }
            most = std::max(most, letters.size());
        }
        if (most > FootnoteLimit)
            Report(c, TableFile, rows[first].Record,
                   "the page of category " + std::to_string(category) + " that begins here shows " +
                       std::to_string(most) + " footnote letters; a list page lists at most " +
                       std::to_string(FootnoteLimit));
    }
}

void CheckCategories(Checker& c, const TableLayout& table) {
    for (int category = 1; category <= 8; ++category) {
        std::string mark = "~" + std::to_string(category);
        std::vector<ListRow> rows;
        for (int r = 3; r <= table.LastLine; ++r) {
            const std::string& t = Text(c, r, TableFile);
            size_t p = t.find(mark);
            if (p != std::string::npos)
                rows.push_back({r, Blanked(t, p)});
        }
        if (rows.size() > ListRowLimit)
            Report(c, TableFile, rows[ListRowLimit].Record,
                   "line " + std::to_string(ListRowLimit + 1) + " of category " + std::to_string(category) +
                       " (" + Text(c, 34 + category, MessagesFile) + "); a device list holds at most " +
                       std::to_string(ListRowLimit));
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
std::vector<Device> DevicesOf(const Checker& c, const TableLayout& table) {
    std::vector<Device> devices;
    std::map<std::string, size_t> known;
    for (int r = 3; r <= table.LastLine; ++r) {
        const std::string& raw = Text(c, r, TableFile);
        size_t p = raw.find('~');
        if (p == std::string::npos || p + 1 >= raw.size() || raw[p + 1] < '0' || raw[p + 1] > '9' ||
            raw[0] == ' ')
            continue;
        std::string name = Field(table, Blanked(raw, p), 1);
        if (name.empty())
            continue;
        auto [at, added] = known.emplace(name, devices.size());
        if (added)
            devices.push_back({name, {}});
        devices[at->second].Records.push_back(r);
    }
    return devices;
}

void CheckSearchName(Checker& c, const TableLayout& table, const Device& device) {
    int recordNo = device.Records.front();
    const std::string& raw = Text(c, recordNo, TableFile);
    size_t p = raw.find('~');
    if (std::any_of(device.Name.begin(), device.Name.end(), [](char ch) { return ch >= 'a' && ch <= 'z'; }))
        Report(c, TableFile, recordNo,
               "device name " + Quoted(device.Name) +
                   " holds small letters; the device search never finds it");
    else if (p + 1 <= table.Ends[0] && raw.substr(0, p) != device.Name)
        Report(c, TableFile, recordNo,
               "device name " + Quoted(raw.substr(0, p)) +
                   " ends in blanks; the device search finds it only with them");
}

int FindSection(const Checker& c, std::string_view key) {
    for (int r = 1; r <= Count(c, RelatedFile); ++r)
        if (Text(c, r, RelatedFile) == key)
            return r;
    return 0;
}

struct RelatedKeys {
    std::string Category;
    std::string Type;
};

RelatedKeys KeysOf(std::string_view line) {
    RelatedKeys keys;
    size_t p = line.find('~');
    if (p == std::string_view::npos || p + 1 >= line.size())
        return keys;
    keys.Category = std::string(line.substr(p + 1, 1));
    size_t start = line.find_first_not_of(' ', p + 2);
    if (start != std::string_view::npos)
        keys.Type = std::string(line.substr(start, line.find(' ', start) - start));
    return keys;
}

struct RelatedState {
    std::set<std::string> MissingKeys;
    std::set<int> CheckedSections;
    std::set<std::pair<int, int>> CheckedPages;
};

// The key's section, or 0 (with a line, once per key) when there is none.
int SectionFor(Checker& c, RelatedState& state, int recordNo, const std::string& key,
               const std::string& what) {
    if (key.empty()) {
        if (state.MissingKeys.insert(what + key).second)
            Report(c, TableFile, recordNo,
                   "no " + what + " after the category mark: the related page has no section");
        return 0;
    }
    int section = FindSection(c, key);
    if (section == 0 && state.MissingKeys.insert(key).second)
        Report(c, TableFile, recordNo,
               "related key " + Quoted(key) + " (" + what + ") has no section in " + Member(c, RelatedFile));
    return section;
}

// What a related page shows of a line, without its colour switches.
std::string Shown(std::string_view line) {
    std::string shown;
    for (char ch : line)
        if (ch != 2 && ch != 4 && ch != 6 && ch != 8 && ch != 15)
            shown += ch;
    return shown;
}

// Enter on a row of a related page opens the device line that begins with the
// row's first word; a row shows a device when it begins with a digit or a capital.
void CheckPointedDevices(Checker& c, int section) {
    for (int r = section + 1; r <= Count(c, RelatedFile); ++r) {
        std::string shown = Shown(Text(c, r, RelatedFile));
        if (!shown.empty() && shown[0] == EndMarkerByte)
            break;
        if (shown.empty() || !((shown[0] >= '0' && shown[0] <= '9') || (shown[0] >= 'A' && shown[0] <= 'Z')))
            continue;
        std::string word = shown.substr(0, shown.find(' '));
        bool found = false;
        for (int d = 3; d <= Count(c, TableFile) && !found; ++d)
            found = BeginsWith(Text(c, d, TableFile), word);
        if (!found)
            Report(c, RelatedFile, r,
                   Quoted(word) + " begins no line of " + Member(c, TableFile) +
                       ": Enter on it opens nothing");
    }
}

void CheckRelatedPage(Checker& c, RelatedState& state, int recordNo, std::string_view name) {
    if (!Loaded(c, RelatedFile))
        return;
    RelatedKeys keys = KeysOf(Text(c, recordNo, TableFile));
    // A mark that is no category has been reported with the line.
    if (keys.Category.size() != 1 || keys.Category[0] < '1' || keys.Category[0] > '8')
        return;
    int first1 = SectionFor(c, state, recordNo, keys.Category, "category digit");
    int first2 = SectionFor(c, state, recordNo, keys.Type, "type word");
    if (first1 == 0 || first2 == 0 || !state.CheckedPages.emplace(first1, first2).second)
        return;
    Page page;
    for (int section : {first1, first2}) {
        bool ended = AppendDocument(c, page, RelatedFile, section, 3);
        if (!state.CheckedSections.insert(section).second)
            continue;
        if (!ended)
            Report(c, RelatedFile, section,
                   "the section " + Quoted(Text(c, section, RelatedFile)) +
                       " has no end marker; its page runs on to the end of the file");
        CheckPointedDevices(c, section);
    }
    std::string sections =
        "the related page of the sections " + Quoted(keys.Category) + " and " + Quoted(keys.Type);
    CheckPageLength(c, page, RelatedFile, first1, sections);
    // The pointer stands in screen column 5 and reads the device name from column
    // 6: there the page's text begins only when the page is 70 or 71 wide.
    size_t title = std::min<size_t>(22 + name.size(), PageTitleLength) + 2;
    size_t width = std::max(page.Width, title);
    if (width != 70 && width != 71)
        Report(c, RelatedFile, first1,
               sections + " is " + std::to_string(width) +
                   " characters wide; its device pointer needs a width of 70 or 71");
}

// The run: the lines from the first one holding the name on, as long as they
// hold it; the related-solutions menu is made of them.
void CheckRun(Checker& c, const Device& device, RelatedState& state) {
    int count = Count(c, TableFile);
    int first = 3;
    while (first <= count && Text(c, first, TableFile).find(device.Name) == std::string::npos)
        ++first;
    int last = first;
    while (last + 1 <= count && Text(c, last + 1, TableFile).find(device.Name) != std::string::npos)
        ++last;
    std::string span = "records " + std::to_string(first) + " to " + std::to_string(last);
    for (int r : device.Records)
        if (r > last)
            Report(c, TableFile, r,
                   "a line of " + device.Name + " that does not follow its other lines (" + span +
                       "): the related solutions never reach it");
    int length = last - first + 1;
    if (static_cast<size_t>(length) > MenuItemLimit)
        Report(c, TableFile, first,
               std::to_string(length) + " lines in a row hold " + device.Name + " (" + span +
                   "); the related-solutions menu holds at most " + std::to_string(MenuItemLimit));
    for (int r = first; r <= last && r < first + static_cast<int>(MenuItemLimit); ++r)
        CheckRelatedPage(c, state, r, device.Name);
}

void CheckOverview(Checker& c, const Device& device, std::set<std::pair<int, int>>& checked) {
    if (!Loaded(c, FamilyFile))
        return;
    int recordNo = device.Records.front();
    int entry = 0;
    for (int m = 1; m <= Count(c, FamilyFile) && entry == 0; ++m)
        if (BeginsWith(Text(c, m, FamilyFile), device.Name))
            entry = m;
    if (entry == 0) {
        if (FirstHolding(c, FamilyFile, device.Name) == 0)
            Report(c, TableFile, recordNo,
                   "device " + device.Name + " has no entry in " + Member(c, FamilyFile));
        else
            Report(c, TableFile, recordNo,
                   "device " + device.Name + " has no overview: no record of " + Member(c, FamilyFile) +
                       " begins with its name");
        return;
    }
    if (!Loaded(c, MarkersFile))
        return;
    std::string of = "the overview of " + device.Name;
    if (entry > Count(c, MarkersFile)) {
        Report(c, MarkersFile, 0,
               "no record " + std::to_string(entry) + " for " + of + " (" + Member(c, FamilyFile) +
                   " record " + std::to_string(entry) + ")");
        return;
    }
    std::string marker = Trimmed(Text(c, entry, MarkersFile));
    if (!AllDigits(marker) || marker.size() > 5 || std::stoi(marker) > 0xFFFF) {
        Report(c, MarkersFile, entry,
               Quoted(Text(c, entry, MarkersFile)) + " is not a record number (" + of + ")");
        return;
    }
    int start = std::stoi(marker);
    int fileNo = device.Name > OverviewSplit ? View2File : View1File;
    if (!Loaded(c, fileNo))
        return;
    std::string where = Member(c, fileNo) + " record " + std::to_string(start + 1);
    if (start >= Count(c, fileNo)) {
        Report(c, MarkersFile, entry,
               of + " would begin at " + where + ", past the file's last record " +
                   std::to_string(Count(c, fileNo)));
        return;
    }
    if (start > 0 && (Text(c, start, fileNo).empty() || Text(c, start, fileNo)[0] != EndMarkerByte))
        Report(c, MarkersFile, entry, of + " begins at " + where + ", which does not follow an end marker");
    if (!checked.emplace(fileNo, start).second)
        return;
    Page page;
    bool ended = AppendDocument(c, page, fileNo, start, 0);
    if (!ended)
        Report(c, fileNo, start + 1,
               of + " that begins here has no end marker; it runs on to the end of the file");
    else if (page.Lines == 0)
        Report(c, fileNo, start + 1, of + " that begins here is empty");
    CheckPageLength(c, page, fileNo, start + 1, of);
}

void CheckLiterature(Checker& c, const Device& device, std::set<int>& checked) {
    if (!Loaded(c, XrefFile) || !Loaded(c, LiteratureFile))
        return;
    int entry = FirstHolding(c, XrefFile, device.Name);
    if (entry == 0 || !checked.insert(entry).second)
        return;
    const std::string& record = Text(c, entry, XrefFile);
    if (!BeginsWith(record, device.Name)) {
        Report(c, XrefFile, entry,
               "the first record holding " + device.Name +
                   " does not begin with it, so its list is read from the wrong place");
        return;
    }
    std::string list = AfterKey(record, device.Name.size());
    std::vector<std::string> items;
    for (size_t p = list.find(','); p != std::string::npos; p = list.find(',')) {
        items.push_back(list.substr(0, p));
        list.erase(0, p + 1);
    }
    items.push_back(list);
    if (items.size() > LiteratureLimit)
        Report(c, XrefFile, entry,
               std::to_string(items.size()) + " literature items for " + device.Name +
                   "; the literature page holds at most " + std::to_string(LiteratureLimit));
    for (const std::string& item : items) {
        // An empty item (a comma at the end) is an empty line on the page.
        if (item.empty())
            continue;
        int found = FirstHolding(c, LiteratureFile, item);
        std::string shown = item == "Note:" ? "the note item Note:" : "literature number " + Quoted(item);
        if (found == 0) {
            Report(c, XrefFile, entry,
                   shown + " has no title: no record of " + Member(c, LiteratureFile) + " holds it");
            continue;
        }
        if (!BeginsWith(Text(c, found, LiteratureFile), item)) {
            Report(c, XrefFile, entry,
                   shown + " is first found inside " + Member(c, LiteratureFile) + " record " +
                       std::to_string(found) + ", which does not begin with it");
            continue;
        }
        std::string title = AfterKey(Text(c, found, LiteratureFile), item.size());
        if (Trimmed(title).empty()) {
            Report(c, XrefFile, entry,
                   shown + " has no title in " + Member(c, LiteratureFile) + " record " +
                       std::to_string(found));
            continue;
        }
        size_t width =
            item == "Note:" ? VisibleLength(title) : VisibleLength(item) + 2 + VisibleLength(title);
        if (width > PageTextWidth)
            ReportOnce(c, LiteratureFile, found,
                       "the literature line of " + item + " takes " + std::to_string(width) +
                           " visible characters; a page line shows at most " + std::to_string(PageTextWidth));
    }
}

void CheckDevices(Checker& c, const TableLayout& table) {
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
        if (Text(c, document.Message, MessagesFile) == text)
            return &document;
    return nullptr;
}

void CheckFamilies(Checker& c, std::set<int>& seenMessages) {
    if (!Loaded(c, FamilyFile) || !Loaded(c, MessagesFile))
        return;
    for (size_t i = 0; i < std::size(FamilyDocuments); ++i)
        for (size_t j = 0; j < i; ++j) {
            const std::string& text = Text(c, FamilyDocuments[i].Message, MessagesFile);
            if (!text.empty() && text == Text(c, FamilyDocuments[j].Message, MessagesFile)) {
                Report(c, MessagesFile, FamilyDocuments[i].Message,
                       "the same text as message " + std::to_string(FamilyDocuments[j].Message) + ", so " +
                           Member(c, FamilyDocuments[i].File) + " is never shown");
                break;
            }
        }
    size_t entries = 0;
    for (int m = 1; m <= Count(c, FamilyFile); ++m) {
        const std::string& record = Text(c, m, FamilyFile);
        size_t mark = record.find('~');
        if (mark == std::string::npos)
            continue;
        if (++entries == MenuItemLimit + 1)
            Report(c, FamilyFile, m,
                   "family entry " + std::to_string(entries) + "; the family menu holds at most " +
                       std::to_string(MenuItemLimit));
        std::string name = record.substr(0, mark);
        if (name.empty())
            Report(c, FamilyFile, m, "a family entry without a name before its \"~\"");
        else if (name.size() > MenuTextWidth)
            Report(c, FamilyFile, m,
                   "family name of " + std::to_string(name.size()) +
                       " characters; a menu box fits the screen only for " + std::to_string(MenuTextWidth));
        std::string rest = record.substr(mark + 1);
        std::vector<std::string> elements;
        do {
            size_t comma = rest.find(',');
            std::string whole = rest.substr(0, comma);
            if (whole.size() > 2)
                Report(c, FamilyFile, m,
                       "list element " + Quoted(whole) + ": only its first two characters count");
            elements.push_back(
                rest.substr(0, std::min<size_t>(2, comma == std::string::npos ? rest.size() : comma + 1)));
            rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
        } while (!rest.empty());
        if (elements.size() > MenuItemLimit)
            Report(c, FamilyFile, m,
                   std::to_string(elements.size()) + " family documents listed; a menu holds at most " +
                       std::to_string(MenuItemLimit));
        for (const std::string& element : elements) {
            if (!AllDigits(element)) {
                Report(c, FamilyFile, m,
                       "list element " + Quoted(element) + " is not a two-digit message number");
                continue;
            }
            int messageNo = std::stoi(element);
            const std::string& text = Text(c, messageNo, MessagesFile);
            if (text.empty() || !FamilyDocumentOf(c, text))
                Report(c, FamilyFile, m,
                       "list element " + element + " names message " + std::to_string(messageNo) + " (" +
                           Quoted(text) + "), which is no family document");
            else
                CheckMenuText(c, messageNo, "an item of the family menu", seenMessages);
        }
    }
}

// ---------------------------------------------------------------- request form and logo

void CheckRequestForm(Checker& c) {
    if (!Loaded(c, RequestFormFile))
        return;
    std::string stamp = std::string("Version ") + ToolVersion;
    if (Count(c, RequestFormFile) < VersionRecord)
        Report(c, RequestFormFile, 0,
               std::to_string(Count(c, RequestFormFile)) +
                   " records; the program prints its version into record " + std::to_string(VersionRecord));
    else if (Text(c, VersionRecord, RequestFormFile).size() < stamp.size())
        Report(c, RequestFormFile, VersionRecord,
               std::to_string(Text(c, VersionRecord, RequestFormFile).size()) + " characters; the stamp " +
                   Quoted(stamp) + " needs " + std::to_string(stamp.size()));
}

// Where the next byte goes in the interlaced video memory once `written` bytes
// of the picture have been written.
size_t NextVideoOffset(size_t written) {
    size_t row = written / (LogoWidth / 8);
    return 0x2000 * (row % 2) + (LogoWidth / 8) * (row / 2) + written % (LogoWidth / 8);
}

// Follows the codes as the program's decoder does, counting pixels instead of
// drawing them.
void CheckLogoCodes(Checker& c, std::span<const uint8_t> member) {
    const std::string name(LogoMember);
    const size_t counted = member[0] | (member[1] << 8);
    const size_t codeBytes = counted == 0 ? 65536 : counted;
    constexpr size_t RunStopOffset = 16000;
    size_t pos = 4;
    size_t used = 0;
    size_t pixels = 0;
    bool ended = false;
    bool stoppedByRun = false;
    while (!ended) {
        if (pos >= member.size()) {
            c.Lines.push_back(name + ": its head counts " + std::to_string(codeBytes) +
                              " code bytes, but it holds " + std::to_string(member.size() - 4) +
                              ": the picture is cut");
            return;
        }
        uint8_t code = member[pos++];
        ++used;
        if (code & 0x80) {
            pixels += 7;
        } else {
            size_t length = code & 0x1F;
            if (code & 0x20) {
                if (used == codeBytes) {
                    c.Lines.push_back(name + ": its count of code bytes ends inside a long run");
                    return;
                }
                if (pos >= member.size())
                    continue;
                length = (length << 8) | member[pos++];
                ++used;
            }
            if (length == 0)
                length = 65536;
            // A run ends the decoding once a byte it completes moves the offset to 16,000.
            for (size_t byte = pixels / 8 + 1; byte * 8 <= pixels + length; ++byte)
                if (NextVideoOffset(byte) >= RunStopOffset) {
                    length = byte * 8 - pixels;
                    ended = stoppedByRun = true;
                    break;
                }
            pixels += length;
        }
        if (used == codeBytes)
            ended = true;
    }
    if (pixels / 8 > RawLogoSize)
        c.Lines.push_back(name + ": its codes draw " + Counted(pixels / 8 - RawLogoSize, "byte") +
                          " past the picture's last row");
    if (stoppedByRun && used < codeBytes)
        c.Lines.push_back(name + ": a run ends the decoding in row " +
                          std::to_string(pixels / LogoWidth + 1) + " and leaves " +
                          Counted(codeBytes - used, "code byte") + " unread");
    else if (!stoppedByRun && pos < member.size())
        c.Lines.push_back(name + ": its head counts " + Counted(codeBytes, "code byte") + " and leaves " +
                          Counted(member.size() - pos, "byte") + " after them unread");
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
    if (member->size() < 4) {
        c.Lines.push_back(name + ": " + std::to_string(member->size()) + " bytes, too few for its head");
        return;
    }
    if ((*member)[2] != 0x04 || (*member)[3] != 0xCB) {
        c.Lines.push_back(name + ": its signature is not 04h CBh: the program leaves the screen dark");
        return;
    }
    CheckLogoCodes(c, *member);
    LogoPicture picture = DecodeLogo(*member);
    if (std::find(picture.begin(), picture.end(), 1) == picture.end())
        c.Lines.push_back(name + ": the picture is all dark");
}

}   // namespace

std::vector<std::string> CheckCatalog(std::span<const uint8_t> archive, std::string_view archiveName) {
    Checker c;
    LoadMembers(c, archive, archiveName);
    std::set<int> seenMessages;
    CheckMenus(c, seenMessages);
    TableLayout table;
    if (ReadTableLayout(c, table)) {
        CheckTable(c, table);
        CheckCategories(c, table);
        CheckDevices(c, table);
    }
    CheckFamilies(c, seenMessages);
    CheckDocuments(c);
    CheckRequestForm(c);
    CheckLogo(c, archive, archiveName);
    return c.Lines;
}

int RunCheck(const std::string& archivePath, std::ostream& out) {
    std::vector<std::string> problems;
    try {
        std::vector<uint8_t> archive = ReadWholeFile(archivePath);
        problems = CheckCatalog({archive.data(), archive.size()}, archivePath);
    } catch (const ToolFailure& failure) {
        problems.push_back(failure.Text);
    }
    for (const std::string& line : problems)
        out << line << "\n";
    if (problems.empty())
        out << archivePath << ": no problems found\n";
    return problems.empty() ? 0 : 1;
}

}   // namespace km3

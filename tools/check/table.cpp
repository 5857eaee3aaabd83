// The device table and its lists: the columns its heading makes, every device line
// against them (its category mark, its values, its footnote marks, its
// specifications), and the category lists' rows and pages.

#include "tools/check/checker.h"

#include "catalog/ids.h"
#include "catalog/marks.h"
#include "catalog/specs.h"

#include <algorithm>

namespace km3::check {

namespace {

// The 0-based position of the first character of column k.
size_t ColumnFirst(const Table& table, size_t column) {
    // ColumnStart counts positions from 1: a column that starts at position 1 begins at index 0.
    return static_cast<size_t>(table.Layout.ColumnStart[column] - 1);
}

// Cuts a column out of a row, including the position where the heading has its "~". A row that
// stops inside the column gives the shorter piece, and one that stops before it gives an empty
// string.
std::string ColumnText(const Table& table, std::string_view row, size_t column) {
    size_t first = ColumnFirst(table, column);
    // Needed before substr, which throws when the start lies beyond the row's end.
    if (first >= row.size())
        return std::string();
    return std::string(row.substr(first, ColumnEnd(table, column) - first + 1));
}

// The specifications rows of a device line, as its page shows them.
std::vector<SpecRow> SpecRowsOfLine(const Table& table, std::string_view row) {
    return SpecRowsOf(table.Layout.ColumnStart, table.Layout.Heading1, table.Heading2, row);
}

// The footnote texts are the first records of the disk-copy instructions, letter
// "a" record 1.
void CheckFootnoteText(Checker& c, int recordNo, char letter, std::set<char>& checked) {
    // The letter is entered before anything else is tested, so each letter is handled once for a
    // given set, and a report names the first record that uses it.
    if (!checked.insert(letter).second || !Loaded(c, DataFile::CopyNote))
        return;
    int noteNo = FootnoteRecord(letter);
    std::string mark = "footnote ~" + std::string(1, letter);
    // The count comes first so that the text is only read for a record that exists.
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
    for (size_t k = 1; k <= table.Columns; ++k) {
        size_t end = ColumnEnd(table, k);
        // The heading's "~" position must be blank in the rows, or the value would run into the
        // next column. A row that ends before it is fine.
        if (end < row.size() && row[end] != ' ')
            Report(c, DataFile::DeviceTable, recordNo,
                   "the value of column " + std::to_string(k) + " runs past the column's end: position " +
                       std::to_string(end + 1) + ", where the heading has its \"~\", holds " +
                       Quoted(row.substr(end, 1)));
    }
    // A row shorter than this start gives npos, so short rows pass.
    size_t past = row.find_first_not_of(' ', ColumnEnd(table, table.Columns) + 1);
    if (past != std::string::npos)
        Report(c, DataFile::DeviceTable, recordNo,
               "text at position " + std::to_string(past + 1) + " lies past the last column (column " +
                   std::to_string(table.Columns) + ") and is never shown in the specifications");
    // A second pass over the columns, now for footnote marks. In a device line with a category
    // digit that mark is blanked beforehand, so it is not read here as a footnote.
    for (size_t k = 1; k <= table.Columns; ++k) {
        std::string cell = ColumnText(table, row, k);
        size_t p = cell.find('~');
        if (p == std::string::npos)
            continue;
        std::string where = "column " + std::to_string(k) + ": ";
        // The cell ends with its "~" either because the column ends there or because the row stops
        // short. Only the second case still needs a report.
        if (p + 1 >= cell.size()) {
            // A "~" on the column's last position has been reported above.
            if (ColumnFirst(table, k) + p != ColumnEnd(table, k))
                Report(c, DataFile::DeviceTable, recordNo, where + "footnote mark \"~\" without a letter");
        } else if (!IsFootnoteLetter(cell[p + 1])) {
            Report(c, DataFile::DeviceTable, recordNo,
                   where + "footnote mark " + Quoted(cell.substr(p, 2)) +
                       ": a footnote letter is a small letter");
        } else {
            // The set outlives this row, so a letter used on many lines has its text looked up
            // once.
            CheckFootnoteText(c, recordNo, cell[p + 1], notes);
        }
        // Searched from behind the first mark, since one mark is what a cell can have.
        if (cell.find('~', p + 1) != std::string::npos)
            Report(c, DataFile::DeviceTable, recordNo, where + "a second \"~\", which is shown as it is");
    }
}

// Checks a line as its specifications box shows it: the width of each caption with its value, and
// how many footnotes the box must list. Widths can only be judged here, because a caption and its
// value share one row.
void CheckSpecifications(Checker& c, const Table& table, int recordNo, const std::string& row) {
    std::set<char> letters;
    std::vector<SpecRow> rows = SpecRowsOfLine(table, row);
    for (size_t k = 1; k <= rows.size(); ++k) {
        const std::string& label = rows[k - 1].Caption;
        const std::string& value = rows[k - 1].Value;
        if (label.size() + value.size() > Limit::SpecRowWidth)
            Report(c, DataFile::DeviceTable, recordNo,
                   "specifications row " + std::to_string(k) + " (" + Shown(label) + ") takes " +
                       std::to_string(label.size() + value.size()) +
                       " characters with its caption; the box fits the screen for " +
                       std::to_string(Limit::SpecRowWidth));
        // A letter of zero means that the value has no footnote mark. The set counts a letter
        // once, however many rows use it.
        if (char letter = FootnoteLetterOf(value))
            letters.insert(letter);
    }
    if (letters.size() > static_cast<size_t>(Limit::Footnotes))
        Report(c, DataFile::DeviceTable, recordNo,
               std::to_string(letters.size()) + " footnote letters; the specifications list at most " +
                   std::to_string(Limit::Footnotes));
}

// Judges the category mark first, then passes the line on to the column and specification checks.
// The text raw stays as stored for the messages about the mark; row is the copy those later checks
// read.
void CheckDeviceLine(Checker& c, const Table& table, int recordNo, std::set<char>& notes) {
    const std::string& raw = Text(c, recordNo, DataFile::DeviceTable);
    size_t p = raw.find('~');
    std::string row = raw;
    if (p == std::string::npos) {
        Report(c, DataFile::DeviceTable, recordNo, "no category mark: the line is in no category list");
    } else {
        // The zero character stands for a line that ends with its "~", which the branches below
        // tell apart from a wrong character.
        char next = p + 1 < raw.size() ? raw[p + 1] : '\0';
        int digit = CategoryDigit(raw);
        // The order of the branches matters. A digit outside the categories, such as 0 or 9, is
        // caught here, so the last branch only sees valid digits that stand in the wrong place.
        if (digit >= 0 && (digit < 1 || digit > CategoryCount))
            Report(c, DataFile::DeviceTable, recordNo,
                   "category mark ~" + std::string(1, next) + " outside 1 to 8");
        else if (next == '\0')
            Report(c, DataFile::DeviceTable, recordNo,
                   "no category mark: the line ends with its first \"~\"");
        else if (digit < 0)
            Report(c, DataFile::DeviceTable, recordNo,
                   "no category mark: the first \"~\" is followed by " + Quoted(raw.substr(p + 1, 1)));
        else if (p + 1 > ColumnEnd(table, 1))
            Report(c, DataFile::DeviceTable, recordNo,
                   "the category mark at position " + std::to_string(p + 1) +
                       " lies past column 1 (positions 1 to " + std::to_string(ColumnEnd(table, 1) + 1) +
                       ")");
        // The lists show a line whose mark is a digit; the checks read it so.
        if (digit >= 0)
            row = BlankedAt(raw, p);
    }
    // Runs for lines with a bad mark too. If no digit follows the first "~", the mark is still in
    // the row and is read as a footnote mark.
    CheckRowColumns(c, table, recordNo, row, notes);
    CheckSpecifications(c, table, recordNo, row);
}

// The columns the list shows with each column group: the first, then the group's.
// With one group the text after the last column is a column too.
std::vector<std::vector<size_t>> ShownColumns(const Table& table) {
    std::vector<int> ends = GroupEnds(table.Layout.ColumnStart);
    std::vector<std::vector<size_t>> groups;
    for (size_t g = 1; g < ends.size(); ++g) {
        std::vector<size_t> shown{1};
        // Consecutive ends bound a group: ends of 1, 4 and 7 would give the columns 1, 2, 3, 4 and
        // then 1, 5, 6, 7.
        for (int k = ends[g - 1] + 1; k <= ends[g]; ++k)
            shown.push_back(static_cast<size_t>(k));
        groups.push_back(shown);
    }
    return groups;
}

// Like ColumnText, but also takes the number after the last column, which ShownColumns can give.
// That cell is all the text behind the last column, or empty if the row is too short.
std::string ListCell(const Table& table, std::string_view row, size_t column) {
    if (column <= table.Columns)
        return ColumnText(table, row, column);
    size_t first = ColumnEnd(table, table.Columns) + 1;
    return first < row.size() ? std::string(row.substr(first)) : std::string();
}

// Walks a category's rows page by page and finds the column group that needs the most footnotes.
// Groups are counted apart because they are shown one at a time: with letters a and b in one group
// and b, c and d in another, the page needs 3, not 4.
void CheckListPages(Checker& c, const Table& table, int category, const std::vector<CategoryRow>& rows) {
    const auto pageRows = static_cast<size_t>(Limit::ListPageRows);
    auto groups = ShownColumns(table);
    for (size_t first = 0; first < rows.size(); first += pageRows) {
        size_t most = 0;
        for (const auto& shown : groups) {
            std::set<char> letters;
            for (size_t k : shown) {
                // The second heading row stands on each page, so its footnotes count along with
                // those of the rows.
                if (char letter = FootnoteLetterOf(ListCell(table, table.Heading2, k)))
                    letters.insert(letter);
                // The last page may hold fewer rows, hence the test against rows.size() as well.
                for (size_t r = first; r < rows.size() && r < first + pageRows; ++r)
                    if (char letter = FootnoteLetterOf(ListCell(table, rows[r].Row, k)))
                        letters.insert(letter);
            }
            most = std::max(most, letters.size());
        }
        // One report for a page, placed at the record of its first row.
        if (most > static_cast<size_t>(Limit::Footnotes))
            Report(c, DataFile::DeviceTable, rows[first].Record,
                   "the page of category " + std::to_string(category) + " that begins here shows " +
                       std::to_string(most) + " footnote letters; a list page lists at most " +
                       std::to_string(Limit::Footnotes));
    }
}

}  // namespace

// The 0-based index of a column's last position, where the heading has its "~". If column 2 starts
// at position 11, column 1 ends at index 9, which is position 10. It reads the start of the
// following column, so ColumnStart must have an entry beyond the last column.
size_t ColumnEnd(const Table& table, size_t column) {
    return static_cast<size_t>(table.Layout.ColumnStart[column + 1] - 2);
}

std::string Field(const Table& table, std::string_view row, size_t column) {
    return GetField(table.Layout.ColumnStart, row, static_cast<int>(column));
}

// Fills the table that CheckTable and CheckCategories work on, so they must run only after this
// has returned true. False means that there is no usable heading. Too many marks or a column
// without captions is reported but still gives true.
bool ReadTableLayout(Checker& c, Table& table) {
    if (!Loaded(c, DataFile::DeviceTable))
        return false;
    if (Count(c, DataFile::DeviceTable) < 2) {
        Report(c, DataFile::DeviceTable, 0,
               std::to_string(Count(c, DataFile::DeviceTable)) +
                   " records; the table needs its two heading rows");
        return false;
    }
    // The first heading row alone makes the columns; the second only adds text to them.
    table.Layout = LayOutTable(Text(c, HeadingRow1, DataFile::DeviceTable));
    table.Heading2 = Text(c, HeadingRow2, DataFile::DeviceTable);
    table.Columns = static_cast<size_t>(ColumnCount(table.Layout.ColumnStart));
    if (table.Layout.Marks > Limit::TableColumns)
        Report(c, DataFile::DeviceTable, 1,
               std::to_string(table.Layout.Marks) + " \"~\" in the heading; the table holds at most " +
                   std::to_string(Limit::TableColumns) + " columns");
    // The row checks ask for the end of the last column, so a table without columns must not get
    // that far.
    if (table.Columns == 0) {
        Report(c, DataFile::DeviceTable, 1, "no \"~\" in the heading: the table has no columns");
        return false;
    }
    // An empty row leaves just the captions to decide how many rows come out. Fewer rows than
    // columns means that a column without captions ended them: 7 rows for 12 columns point to
    // column 8.
    size_t rows = SpecRowsOfLine(table, "").size();
    if (rows < table.Columns)
        Report(c, DataFile::DeviceTable, 1,
               "column " + std::to_string(rows + 1) +
                   " has neither caption: the specifications end there and never show the columns after it");
    table.LastLine = LastDeviceRecord(Records(c, DataFile::DeviceTable));
    return true;
}

// Checks the second heading row by its columns only, since it has no category mark, and then each
// device line. One set of footnote letters serves them all.
void CheckTable(Checker& c, const Table& table) {
    std::set<char> notes;
    CheckRowColumns(c, table, HeadingRow2, table.Heading2, notes);
    for (int r = FirstDeviceRecord; r <= table.LastLine; ++r)
        CheckDeviceLine(c, table, r, notes);
    if (table.LastLine >= 2) {
        // The record after the last device line is expected to be a trailer. A category digit
        // there shows that it is a device line instead.
        int digit = CategoryDigit(Text(c, table.LastLine + 1, DataFile::DeviceTable));
        if (digit >= 1 && digit <= CategoryCount)
            Report(c, DataFile::DeviceTable, table.LastLine + 1,
                   "a device line, but the category lists never show the table's last record: end the table "
                   "with a trailer");
    }
}

// Selects the rows of each category as its list does, and checks their number and then their
// pages.
void CheckCategories(Checker& c, const Table& table) {
    const FileRecords records = Records(c, DataFile::DeviceTable);
    const auto listRows = static_cast<size_t>(Limit::ListRows);
    for (int category = 1; category <= CategoryCount; ++category) {
        std::vector<CategoryRow> rows = SelectCategoryRows(records, category);
        // Index listRows is the first row beyond the limit: with a limit of 100, rows[100] is the
        // 101st, and its record is the one reported.
        if (rows.size() > listRows)
            Report(c, DataFile::DeviceTable, rows[listRows].Record,
                   "line " + std::to_string(listRows + 1) + " of category " + std::to_string(category) +
                       " (" + Shown(Text(c, Msg::CategoryName(category), DataFile::Messages)) +
                       "); a device list holds at most " + std::to_string(listRows));
        CheckListPages(c, table, category, rows);
    }
}

}  // namespace km3::check

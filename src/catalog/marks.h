#pragma once
// Marks in the device table's lines. A device line's first "~" ends its name, and
// with the digit after it is the line's category mark: the related-solutions menu
// names the line by that digit. The list of category c holds every line from record
// 3 up to the table's last record (a trailer, never a device line) in which "~c"
// stands anywhere, that mark blanked. In a value, the first "~" and the character
// after it are a footnote mark: the letter stands for a footnote text, "a" for the
// first record of the footnote file. Nothing here fails.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/records.h"

namespace km3 {

constexpr int CategoryCount = 8;   // categories 1 to 8, each a device list

// Records
struct CategoryRow {
    int Record = 0;    // the device line's record
    std::string Row;   // its text, the category's mark blanked
};

// Operations
// "~3" for category 3: what puts a line in the category's list.
std::string CategoryMark(int category);
// The digit after the line's first "~", 0 to 9; -1 when the line has no "~", when
// it ends the line, or when no digit follows it.
int CategoryDigit(std::string_view line);
// The "~" at pos and the character after it become blanks, as the lists and the
// device page show a line. Faithful: asked for the mark of a line that has none
// (pos npos), the blanking goes round to the line's first character.
std::string BlankedAt(std::string line, size_t pos);
// The line with its first "~" blanked, as a device page shows it.
std::string WithMarkBlanked(std::string line);
// The last record a category list looks at: the one before the trailer.
int LastDeviceRecord(const FileRecords& table);
// The rows of a category's list; the mark form is how the category menu asks for it.
std::vector<CategoryRow> SelectCategoryRows(const FileRecords& table, std::string_view mark);
std::vector<CategoryRow> SelectCategoryRows(const FileRecords& table, int category);

// The letter of a value's footnote mark: the character after its first "~"; 0 when
// the value has no "~" or ends with it.
char FootnoteLetterOf(std::string_view value);
// A small letter: the letters whose footnote texts are records 1 to 26.
bool IsFootnoteLetter(char letter);
// The footnote file's record of a letter: "a" is record 1; 0 and below, for a letter
// before "a", name none.
int FootnoteRecord(char letter);
// The footnote text of a letter; empty for a letter that names no record.
std::string FootnoteText(const FileRecords& notes, char letter);

}  // namespace km3

/*
 * Finds the "~" marks of device lines and values and blanks them in place, so a line keeps its
 * length and columns. Both list selections end in the mark form, which walks the table from its
 * first device record and hands each hit to BlankedAt. Footnote letters go the other way, from a
 * letter to a record number to its text.
 */
#include "catalog/marks.h"

#include "catalog/table.h"

namespace km3 {

std::string CategoryMark(int category) { return "~" + std::to_string(category); }

int CategoryDigit(std::string_view line) {
    size_t tilde = line.find('~');
    if (tilde == std::string_view::npos || tilde + 1 >= line.size())
        return -1;
    char digit = line[tilde + 1];
    return digit >= '0' && digit <= '9' ? digit - '0' : -1;
}

std::string BlankedAt(std::string line, size_t pos) {
    if (pos < line.size())
        line[pos] = ' ';
    // pos + 1 is 0 for npos.
    if (pos + 1 < line.size())
        line[pos + 1] = ' ';
    return line;
}

std::string WithMarkBlanked(std::string line) {
    size_t pos = line.find('~');
    return BlankedAt(std::move(line), pos);
}

int LastDeviceRecord(const FileRecords& table) { return table.Count - 1; }

std::vector<CategoryRow> SelectCategoryRows(const FileRecords& table, int category) {
    return SelectCategoryRows(table, CategoryMark(category));
}

std::vector<CategoryRow> SelectCategoryRows(const FileRecords& table, std::string_view mark) {
    std::vector<CategoryRow> rows;
    for (int r = FirstDeviceRecord; r <= LastDeviceRecord(table); ++r) {
        std::string text = table.Text(r);
        // The search is for the whole mark, not the first "~", so a line holding "~2" and later
        // "~5" is listed under both categories, each time with only that mark blanked.
        size_t p = text.find(mark);
        if (p != std::string::npos)
            rows.push_back({r, BlankedAt(std::move(text), p)});
    }
    return rows;
}

char FootnoteLetterOf(std::string_view value) {
    size_t p = value.find('~');
    return p != std::string_view::npos && p + 1 < value.size() ? value[p + 1] : '\0';
}

bool IsFootnoteLetter(char letter) { return letter >= 'a' && letter <= 'z'; }

// "c" is 97 + 2 = 99, so record 3. The cast keeps bytes from 128 up positive where char is signed.
int FootnoteRecord(char letter) { return static_cast<unsigned char>(letter) - 96; }

std::string FootnoteText(const FileRecords& notes, char letter) {
    int recordNo = FootnoteRecord(letter);
    return recordNo >= 1 ? notes.Text(recordNo) : std::string();
}

}  // namespace km3

#include "catalog/table.h"

#include <algorithm>

namespace km3 {

namespace {

int StartOf(const ColumnStarts& starts, int column) {
    return column >= 1 && column <= LastColumnEntry ? starts[static_cast<size_t>(column)] : 0;
}

}  // namespace

TableLayout LayOutTable(std::string_view headingRow1) {
    TableLayout table;
    table.ColumnStart[1] = 1;
    table.Heading1 = std::string(headingRow1);
    int k = 2;
    for (size_t p = table.Heading1.find('~'); p != std::string::npos; p = table.Heading1.find('~', p + 1)) {
        table.Heading1[p] = ' ';
        ++table.Marks;
        // A heading with more columns than the table can hold keeps the first ones.
        if (k <= LastColumnEntry)
            table.ColumnStart[static_cast<size_t>(k++)] = static_cast<int>(p) + 2;
    }
    return table;
}

int ColumnCount(const ColumnStarts& starts) {
    int columns = 0;
    while (StartOf(starts, columns + 2) != 0)
        ++columns;
    return columns;
}

int ColumnWidth(const ColumnStarts& starts, int column, std::span<const std::string> rows) {
    int start = StartOf(starts, column);
    if (start == 0)
        return 0;
    int next = StartOf(starts, column + 1);
    if (next != 0)
        return next - start;
    // Mended: the text after the last "~" ends where the longest row ends, instead
    // of running 256 positions on.
    size_t longest = 0;
    for (const std::string& row : rows)
        longest = std::max(longest, row.size());
    return std::max(static_cast<int>(longest) - start + 1, 0);
}

std::string GetField(const ColumnStarts& starts, std::string_view text, int column) {
    int start = StartOf(starts, column);
    if (start == 0)
        return std::string();
    int count = StartOf(starts, column + 1) - start;   // the text after the last "~" is no column
    if (count <= 0 || static_cast<size_t>(start) > text.size())
        return std::string();
    std::string_view field = text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(count));
    size_t begin = field.find_first_not_of(' ');
    if (begin == std::string_view::npos)
        return std::string();
    size_t end = field.find_last_not_of(' ');
    return std::string(field.substr(begin, end - begin + 1));
}

// Mended: a heading may need any number of column groups.
std::vector<int> GroupEnds(const ColumnStarts& starts) {
    // Only columns that end in a "~" are ever measured.
    auto width = [&](int column) { return StartOf(starts, column + 1) - StartOf(starts, column); };
    std::vector<int> ends{1};
    int i = 1;
    while (StartOf(starts, i + 1) != 0) {
        ++i;
        int w = width(1);
        while (StartOf(starts, i + 1) != 0 && w + width(i) <= Limit::GroupWidth) {
            w += width(i);
            ++i;
        }
        ends.push_back(i);
    }
    if (ends.size() == 1) {
        // A heading without any "~": column 1 alone.
        ends.push_back(1);
    } else if (ends.size() > 2) {
        // With two groups or more the text after the last "~" is left out.
        --ends.back();
    }
    return ends;
}

}  // namespace km3

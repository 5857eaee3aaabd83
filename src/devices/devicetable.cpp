#include "devices/devicetable.h"

#include <algorithm>

#include "texts/texts.h"

namespace km3 {

std::vector<std::string> DeviceRows(3);
uint16_t RowCount = 0;
std::array<int, 16> ColumnStart{};
DeviceRecord CurrentDevice;
bool InDeviceList = false;
bool HasFamilyMenu = false;

namespace {

const std::string NoRow;

// The longest text among the heading rows and the list's rows: where the text
// after the last column's "~" ends.
int LongestRow() {
    size_t longest = 0;
    for (size_t i = 1; i < DeviceRows.size(); ++i)
        longest = std::max(longest, DeviceRows[i].size());
    return static_cast<int>(longest);
}

}  // namespace

const std::string& DeviceRow(size_t index) { return index < DeviceRows.size() ? DeviceRows[index] : NoRow; }

void SetDeviceRow(size_t index, std::string text) {
    if (index == 0)
        return;
    if (DeviceRows.size() <= index)
        DeviceRows.resize(index + 1);
    DeviceRows[index] = std::move(text);
}

void BuildColumns(uint8_t file) {
    ColumnStart.fill(0);
    ColumnStart[1] = 1;
    std::string first = GetText(1, file);
    int k = 2;
    for (size_t p = first.find('~'); p != std::string::npos; p = first.find('~', p + 1)) {
        first[p] = ' ';
        // A heading with more columns than the table can hold keeps the first ones.
        if (k <= MaxColumns + 1)
            ColumnStart[static_cast<size_t>(k++)] = static_cast<int>(p) + 2;
    }
    SetDeviceRow(1, first);
    SetDeviceRow(2, GetText(2, file));
}

int ColumnWidth(int column) {
    if (column < 1 || column > 15 || ColumnStart[static_cast<size_t>(column)] == 0)
        return 0;
    int next = column < 15 ? ColumnStart[static_cast<size_t>(column + 1)] : 0;
    if (next != 0)
        return next - ColumnStart[static_cast<size_t>(column)];
    // Mended: the text after the last "~" ends where the longest row ends, instead
    // of running 256 positions on.
    return std::max(LongestRow() - ColumnStart[static_cast<size_t>(column)] + 1, 0);
}

std::string GetField(std::string_view text, int column) {
    if (column < 1 || column > 15 || ColumnStart[static_cast<size_t>(column)] == 0)
        return std::string();
    int start = ColumnStart[static_cast<size_t>(column)];
    int next = column < 15 ? ColumnStart[static_cast<size_t>(column + 1)] : 0;
    int count = next - start;   // the text after the last "~" is no column
    if (count <= 0 || static_cast<size_t>(start) > text.size())
        return std::string();
    std::string field(text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(count)));
    size_t begin = field.find_first_not_of(' ');
    if (begin == std::string::npos)
        return std::string();
    size_t end = field.find_last_not_of(' ');
    return field.substr(begin, end - begin + 1);
}

std::string DeviceName(std::string_view line) {
    size_t p = line.find('~');
    return std::string(line.substr(0, p));
}

void BlankMark(std::string& line, size_t pos) {
    if (pos < line.size())
        line[pos] = ' ';
    if (pos + 1 < line.size())
        line[pos + 1] = ' ';
}

}  // namespace km3

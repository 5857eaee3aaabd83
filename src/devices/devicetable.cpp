/*
 * Keeps the rows and column layout that the device list and the device page share. BuildColumns
 * takes the layout from a file's first heading row, so it has to run before ColumnWidth or
 * GetField is asked about that file's lines.
 */
#include "devices/devicetable.h"

#include <utility>

#include "texts/texts.h"

namespace km3 {

std::vector<std::string> DeviceRows(3);
uint16_t RowCount = 0;
ColumnStarts ColumnStart{};
DeviceRecord CurrentDevice;
bool InDeviceList = false;
bool HasFamilyMenu = false;

namespace {

// DeviceRow returns a reference, so its empty answer needs an object that outlives the call.
const std::string NoRow;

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
    TableLayout table = LayOutTable(GetText(HeadingRow1, file));
    ColumnStart = table.ColumnStart;
    SetDeviceRow(HeadingRow1, std::move(table.Heading1));
    SetDeviceRow(HeadingRow2, GetText(HeadingRow2, file));
}

// The heading rows and the list's rows: DeviceRows from entry 1 on.
int ColumnWidth(int column) {
    return ColumnWidth(ColumnStart, column, std::span<const std::string>(DeviceRows).subspan(1));
}

std::string GetField(std::string_view text, int column) { return GetField(ColumnStart, text, column); }

std::string DeviceName(std::string_view line) {
    size_t p = line.find('~');
    return std::string(line.substr(0, p));
}

// Blanks in place instead of erasing, so the text behind the mark stays in its column.
void BlankMark(std::string& line, size_t pos) {
    if (pos < line.size())
        line[pos] = ' ';
    if (pos + 1 < line.size())
        line[pos + 1] = ' ';
}

}  // namespace km3

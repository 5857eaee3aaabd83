/*
 * Fills and reads a table's rows by entry number. BuildColumns takes the column starts from the
 * first heading record and stores both headings below the data, while AddRow appends from entry 3
 * on, so the headings may be set before or after the rows.
 */
#include "devices/devicetable.h"

#include <utility>

#include "texts/texts.h"

namespace km3 {

namespace {

// DeviceRow returns a reference, so its empty answer must outlive the call.
const std::string NoRow;

}  // namespace

const std::string& DeviceRow(const TableView& table, size_t index) {
    return index < table.DeviceRows.size() ? table.DeviceRows[index] : NoRow;
}

void SetDeviceRow(TableView& table, size_t index, std::string text) {
    if (index == 0)
        return;
    if (table.DeviceRows.size() <= index)
        table.DeviceRows.resize(index + 1);
    table.DeviceRows[index] = std::move(text);
}

void AddRow(TableView& table, std::string text) {
    ++table.RowCount;
    // RowCount is already raised: the first row goes to entry 1 + 2 = 3.
    SetDeviceRow(table, table.RowCount + 2u, std::move(text));
}

void BuildColumns(TableView& table, uint8_t file) {
    TableLayout layout = LayOutTable(GetText(HeadingRow1, file));
    table.ColumnStart = layout.ColumnStart;
    SetDeviceRow(table, HeadingRow1, std::move(layout.Heading1));
    SetDeviceRow(table, HeadingRow2, GetText(HeadingRow2, file));
}

// The heading rows and the list's rows: DeviceRows from entry 1 on.
int ColumnWidth(const TableView& table, int column) {
    return ColumnWidth(table.ColumnStart, column, std::span<const std::string>(table.DeviceRows).subspan(1));
}

std::string GetField(const TableView& table, std::string_view text, int column) {
    return GetField(table.ColumnStart, text, column);
}

}  // namespace km3

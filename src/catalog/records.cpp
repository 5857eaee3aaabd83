/*
 * Puts records held in memory behind the Text callback, and searches and reads numbers from record
 * texts. Searches go through Text alone, so they work the same on any source of records and stop
 * expanding at the first hit.
 */
#include "catalog/records.h"

namespace km3 {

FileRecords RecordsOf(uint8_t fileNo, std::span<const std::string> records) {
    FileRecords file;
    file.FileNo = fileNo;
    file.Count = static_cast<int>(records.size());
    file.Text = [records](int recordNo) {
        if (recordNo < 1 || static_cast<size_t>(recordNo) > records.size())
            return std::string();
        return records[static_cast<size_t>(recordNo - 1)];
    };
    return file;
}

int FirstRecordHolding(const FileRecords& file, std::string_view key) {
    if (key.empty())
        return 0;
    for (int r = 1; r <= file.Count; ++r)
        if (file.Text(r).find(key) != std::string::npos)
            return r;
    return 0;
}

int DecimalValue(std::string_view text) {
    size_t pos = text.find_first_not_of(' ');
    if (pos == std::string_view::npos)
        return 0;
    bool negative = false;
    if (text[pos] == '+' || text[pos] == '-') {
        negative = text[pos] == '-';
        ++pos;
    }
    if (pos >= text.size())
        return 0;
    // The limit is tested after each digit, so value never passes 327679 and cannot overflow,
    // however long the text. It is tested before the sign: "-32768" gives 0, "-32767" is kept. A
    // blank after the digits also gives 0.
    long value = 0;
    for (; pos < text.size(); ++pos) {
        if (text[pos] < '0' || text[pos] > '9')
            return 0;
        value = value * 10 + (text[pos] - '0');
        if (value > 32767)
            return 0;
    }
    return static_cast<int>(negative ? -value : value);
}

}  // namespace km3

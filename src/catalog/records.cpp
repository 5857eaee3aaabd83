/*
 * Puts a numbered, bounds-checked reader over records already in memory.
 */
#include "catalog/records.h"

namespace km3 {

FileRecords RecordsOf(uint8_t fileNo, std::span<const std::string> records) {
    FileRecords file;
    file.FileNo = fileNo;
    file.Count = static_cast<int>(records.size());
    // The capture copies the span, not the strings; each call returns its own copy of the text.
    file.Text = [records](int recordNo) {
        if (recordNo < 1 || static_cast<size_t>(recordNo) > records.size())
            return std::string();
        return records[static_cast<size_t>(recordNo - 1)];
    };
    return file;
}

}  // namespace km3

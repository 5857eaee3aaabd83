#pragma once
// One data file's records as the catalogue's rules read them. The program reads
// them through GetText, which expands a record only when asked, so that opening a
// document never expands a whole file; km3tool reads the records it expanded once.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace km3 {

// Records
struct FileRecords {
    uint8_t FileNo = 0;   // its DataFileNo; 0 for records of no data file
    int Count = 0;        // records 1 to Count
    // The text of a record, trailing blanks removed; empty outside 1 to Count.
    std::function<std::string(int recordNo)> Text;
};

// Operations
// records[0] is record 1; the span must outlive the result.
FileRecords RecordsOf(uint8_t fileNo, std::span<const std::string> records);
// The first record, from 1 on, whose text holds key anywhere; 0 when none does, and
// for an empty key.
int FirstRecordHolding(const FileRecords& file, std::string_view key);
// The number a record holds, as the program reads its numbers: leading blanks
// skipped, an optional sign, 0 unless the rest is a whole number up to 32767.
int DecimalValue(std::string_view text);

}  // namespace km3

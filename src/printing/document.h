#pragma once
// Printing a document of a data file: a short header, one line per record, a form
// feed. The outcome is left in PrintAborted and PrintFailed.

#include <cstdint>
#include <string>
#include <string_view>

namespace km3 {

void PrintDocument(uint8_t file, uint16_t firstRecord, std::string_view title);
void StampVersion(std::string& text);

}

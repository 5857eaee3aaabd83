#pragma once
// Printing a document of a data file: a short header, one line per record, a form
// feed. The outcome is left in PrintAborted and PrintFailed.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace km3 {

void PrintDocument(uint8_t file, uint16_t firstRecord, std::string_view title);
// Several documents, one after the other, in one printout under one title.
void PrintDocuments(const std::vector<std::pair<uint8_t, uint16_t>>& parts, std::string_view title);
// A page filled line by line: its title and its lines, as a document prints.
void PrintPageText(std::string_view title, const std::vector<std::string>& lines);
void StampVersion(std::string& text);

}

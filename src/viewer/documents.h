#pragma once
// Documents: runs of records of a data file shown as pages, with a heading block
// repeated at the top of every page, read page by page and printed with F2.

#include <cstdint>
#include <string_view>

#include "catalog/limits.h"
#include "viewer/textpage.h"

namespace km3 {

constexpr char EndMarker = EndMarkerByte;
constexpr char BlockToggle = BlockToggleByte;

// Shared state
extern uint8_t DocFile;     // the document most recently appended, for printing
extern uint16_t DocFirst;

// Operations
void AppendDocument(TextPage& page, uint8_t file, uint16_t& nextSlot, uint16_t after, uint8_t headingLines);
void OpenDocument(uint8_t file, std::string_view title);
void OpenDocumentAt(uint8_t file, std::string_view title, uint16_t firstRecord, uint8_t headingLines);
void ViewPage(TextPage& page);
void ShowPageHelp(const TextPage& page);
void PageKeyLoop(TextPage& page);

}

#pragma once
// Documents: runs of records of a data file shown as pages, with a heading block
// repeated at the top of every page, read page by page and printed with F2.

#include <cstdint>
#include <functional>
#include <string_view>

#include "catalog/limits.h"
#include "catalog/pagetext.h"
#include "menus/menus.h"
#include "viewer/textpage.h"

namespace km3 {

constexpr char EndMarker = EndMarkerByte;
constexpr char BlockToggle = BlockToggleByte;

// Operations
void AppendDocument(TextPage& page, uint8_t file, uint16_t& nextSlot, uint16_t after, uint8_t headingLines);
// Each shows its page until ESC (Back) or a global key, and says which ended it.
Leave OpenDocument(uint8_t file, std::string_view title);
// printAfter: what F2 prints after the document (the page's PrintAfter).
Leave OpenDocumentAt(uint8_t file, std::string_view title, uint16_t firstRecord, uint8_t headingLines,
                     std::function<void()> printAfter = nullptr);
Leave ViewPage(TextPage& page);
// A placed page whose box reaches into the header box's rows (HeaderBottomRow)
// leaves fragments of its frame there.
bool CoversHeader(const TextPage& page);
void ShowPageHelp(const TextPage& page);
Leave PageKeyLoop(TextPage& page);

}

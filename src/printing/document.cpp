/*
 * Prints documents as a header, their lines and a closing form feed. The public functions share
 * PrintHeader, which resets the outcome flags, and then test PrintingStopped between steps, so an
 * abort or a failure ends the printout without a form feed.
 */
#include "printing/document.h"

#include "catalog/documents.h"
#include "catalog/ids.h"
#include "catalog/specs.h"
#include "printing/printer.h"
#include "texts/texts.h"

namespace km3 {

namespace {

constexpr std::string_view VersionStamp = "Version " KM3_VERSION;

}  // namespace

// Overwrites the start of text in place and never lengthens it: a text of four characters becomes
// "Vers".
void StampVersion(std::string& text) {
    for (size_t i = 0; i < VersionStamp.size() && i < text.size(); ++i)
        text[i] = VersionStamp[i];
}

namespace {

void PrintHeader(std::string_view title) {
    ShowCheckingPrinter();
    // Flags left set by a stopped printout would silence the lines below, so they are cleared
    // before the first one.
    PrintAborted = false;
    PrintFailed = false;
    PrintLine("");
    PrintLine("");
    if (!title.empty()) {
        PrintLine(title);
        PrintLine("");
        PrintLine("");
    }
}

void PrintRecords(uint8_t file, uint16_t firstRecord) {
    // The counter is wider than a record number, so it can pass 65535 and end the loop.
    for (uint32_t r = firstRecord; r <= TextCount(file) && !PrintingStopped(); ++r) {
        std::string t = GetText(static_cast<uint16_t>(r), file);
        if (file == DataFile::LiteratureRequest && r == VersionStampRecord)
            StampVersion(t);
        // The record that ends the printout is not printed itself.
        if (EndsPrintout(t))
            break;
        PrintLine(t);
    }
}

}  // namespace

void PrintDocument(uint8_t file, uint16_t firstRecord, std::string_view title) {
    PrintDocuments({{file, firstRecord}}, title);
}

void PrintDocuments(const std::vector<std::pair<uint8_t, uint16_t>>& parts, std::string_view title) {
    PrintHeader(title);
    for (const auto& [file, first] : parts)
        PrintRecords(file, first);
    // An overview leaves the paper to the device's table of values that follows it.
    uint8_t lastFile = parts.empty() ? 0 : parts.back().first;
    if (!PrintingStopped() && !IsOverviewFile(lastFile))
        PrintFormFeed();
}

void PrintPageText(std::string_view title, const std::vector<std::string>& lines) {
    PrintHeader(title);
    for (const auto& line : lines) {
        if (PrintingStopped())
            break;
        PrintLine(line);
    }
    if (!PrintingStopped())
        PrintFormFeed();
}

}  // namespace km3

#include "printing/document.h"

#include "printing/printer.h"
#include "texts/texts.h"

namespace km3 {

namespace {

constexpr std::string_view VersionStamp = "Version " KM3_VERSION;
constexpr uint8_t RequestForm = 8;
constexpr uint16_t StampRecord = 47;

}  // namespace

void StampVersion(std::string& text) {
    for (size_t i = 0; i < VersionStamp.size() && i < text.size(); ++i)
        text[i] = VersionStamp[i];
}

void PrintDocument(uint8_t file, uint16_t firstRecord, std::string_view title) {
    ShowCheckingPrinter();
    PrintAborted = false;
    PrintFailed = false;
    PrintLine("");
    PrintLine("");
    if (!title.empty()) {
        PrintLine(title);
        PrintLine("");
        PrintLine("");
    }
    for (uint32_t r = firstRecord; r <= TextCount(file) && !PrintingStopped(); ++r) {
        std::string t = GetText(static_cast<uint16_t>(r), file);
        if (file == RequestForm && r == StampRecord)
            StampVersion(t);
        if (t == "\x13")
            break;
        PrintLine(t);
    }
    if (!PrintingStopped() && file != 2 && file != 3)
        PrintFormFeed();
}

}  // namespace km3

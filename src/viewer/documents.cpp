#include "viewer/documents.h"

#include <string>
#include <utility>

#include "catalog/ids.h"
#include "platform/keys.h"
#include "printing/document.h"
#include "screen/colors.h"
#include "texts/texts.h"

namespace km3 {

namespace {

bool IsOverviewFile(uint8_t file) { return file == DataFile::View1 || file == DataFile::View2; }

}  // namespace

void AppendDocument(TextPage& page, uint8_t file, uint16_t& nextSlot, uint16_t after, uint8_t headingLines) {
    if (TextCount(file) > 15)
        page.PageHeight = 18;
    page.Documents.emplace_back(file, static_cast<uint16_t>(after + 1));
    uint16_t sinceHeading = 0;
    uint8_t saved = 0;
    uint8_t h = headingLines;
    // Mended: a document that starts beyond the file's last record is empty, instead
    // of reading on past the records.
    for (uint32_t r = static_cast<uint32_t>(after) + 1; r <= TextCount(file); ++r) {
        std::string t = GetText(static_cast<uint16_t>(r), file);
        if (!t.empty() && t[0] == EndMarker)
            break;
        if (!t.empty() && t[0] == BlockToggle) {
            std::swap(h, saved);
            continue;
        }
        if (sinceHeading == page.PageHeight) {
            sinceHeading = 0;
            for (uint8_t j = 1; j <= h; ++j) {
                AddLine(page, nextSlot, GetText(static_cast<uint16_t>(after + j), file));
                ++sinceHeading;
            }
        }
        AddLine(page, nextSlot, t);
        ++sinceHeading;
    }
    page.LineCount = static_cast<uint16_t>(nextSlot - 1);
    if (page.PageHeight + 1 == page.LineCount && !IsOverviewFile(file))
        ++page.PageHeight;
}

Leave OpenDocument(uint8_t file, std::string_view title) {
    uint16_t nextSlot = 1;
    TextPage page = CreatePage(title);
    AppendDocument(page, file, nextSlot, 0, 0);
    Leave how = ViewPage(page);
    bool tall = page.LineCount > page.PageHeight;
    // Mended: a one-page document whose box covered the header box (a page of more
    // than 15 lines fills rows 1 to 21) redraws the background too, so that the
    // header does not stay broken under the next menu.
    bool overHeader = page.BoxTop < 5;
    ReleasePage(page);
    if (tall || overHeader)
        ShowBackground();
    return how;
}

Leave OpenDocumentAt(uint8_t file, std::string_view title, uint16_t firstRecord, uint8_t headingLines,
                     void (*printAfter)()) {
    uint16_t nextSlot = 1;
    TextPage page = CreatePage(title);
    AppendDocument(page, file, nextSlot, static_cast<uint16_t>(firstRecord - 1), headingLines);
    page.PrintAfter = printAfter;
    Leave how = ViewPage(page);
    ReleasePage(page);
    ShowBackground();
    return how;
}

Leave ViewPage(TextPage& page) {
    ShowPageHelp(page);
    ShowPage(page);
    return PageKeyLoop(page);
}

void ShowPageHelp(const TextPage& page) {
    if (page.PageHeight > 15)
        StatusBox(Msg::KeysPages, Msg::KeysPrevious, 0);
    else
        StatusBox(Msg::KeysPrevious, 0, 0);
}

namespace {

void PrintPage(const TextPage& page) {
    if (PrintCancel) {
        PrintCancel = false;
    } else if (page.PrintsLines) {
        PrintPageText(page.Title, page.Lines);
    } else {
        // Mended: a page made of several documents prints all of them.
        PrintDocuments(page.Documents, page.Title);
        if (page.PrintAfter != nullptr)
            page.PrintAfter();
    }
}

}  // namespace

Leave PageKeyLoop(TextPage& page) {
    for (;;) {
        KeyPress key = GetKey();
        if (Unwinds(key.Global))
            return key.Global;
        if (!key.Extended) {
            if (key.Code == KeyEsc)
                return Leave::Back;
            Beep();
            continue;
        }
        switch (key.Code) {
        case Scan::F2: PrintPage(page); break;
        case Scan::Home: FirstPage(page); break;
        case Scan::End: LastPage(page); break;
        case Scan::PgUp:
        case Scan::Up: PrevPage(page); break;
        case Scan::PgDn:
        case Scan::Down: NextPage(page); break;
        default: Beep(); break;
        }
    }
}

}  // namespace km3

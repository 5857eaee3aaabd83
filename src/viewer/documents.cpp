#include "viewer/documents.h"

#include <string>
#include <utility>

#include "catalog/documents.h"
#include "devices/devicepage.h"
#include "menus/menus.h"
#include "printing/document.h"
#include "screen/colors.h"
#include "texts/texts.h"

namespace km3 {

uint8_t DocFile = 0;
uint16_t DocFirst = 0;

namespace {

constexpr uint8_t ScanF2 = 60, ScanHome = 71, ScanEnd = 79, ScanPgUp = 73, ScanUp = 72, ScanPgDn = 81, ScanDown = 80;

bool IsOverviewFile(uint8_t file) { return file == 2 || file == 3; }

}  // namespace

void AppendDocument(TextPage& page, uint8_t file, uint16_t& nextSlot, uint16_t after, uint8_t headingLines) {
    PageShape shape{page.PageHeight, nextSlot - 1};
    DocumentLines document = LayOutDocument(LoadedRecords(file), after, headingLines, shape);
    DocFile = file;
    DocFirst = static_cast<uint16_t>(after + 1);
    page.Documents.emplace_back(DocFile, DocFirst);
    for (const std::string& line : document.Texts)
        AddLine(page, nextSlot, line);
    page.LineCount = static_cast<uint16_t>(nextSlot - 1);
    page.PageHeight = static_cast<uint8_t>(shape.Height);
}

void OpenDocument(uint8_t file, std::string_view title) {
    uint16_t nextSlot = 1;
    TextPage page = CreatePage(title);
    AppendDocument(page, file, nextSlot, 0, 0);
    ViewPage(page);
    bool tall = page.LineCount > page.PageHeight;
    // Mended: a one-page document whose box covered the header box (a page of more
    // than 15 lines fills rows 1 to 21) redraws the background too, so that the
    // header does not stay broken under the next menu.
    bool overHeader = page.BoxTop < 5;
    ReleasePage(page);
    if (tall || overHeader)
        ShowBackground();
}

void OpenDocumentAt(uint8_t file, std::string_view title, uint16_t firstRecord, uint8_t headingLines) {
    uint16_t nextSlot = 1;
    TextPage page = CreatePage(title);
    AppendDocument(page, file, nextSlot, static_cast<uint16_t>(firstRecord - 1), headingLines);
    ViewPage(page);
    ReleasePage(page);
    ShowBackground();
}

void ViewPage(TextPage& page) {
    ShowPageHelp(page);
    ShowPage(page);
    PageKeyLoop(page);
}

void ShowPageHelp(const TextPage& page) {
    if (page.PageHeight > 15)
        StatusBox(48, 45, 0);
    else
        StatusBox(45, 0, 0);
}

void PageKeyLoop(TextPage& page) {
    for (;;) {
        uint8_t key = 0;
        bool extended = GetKey(key);
        if (F1Pressed || F4Pressed)
            return;
        if (!extended) {
            if (key == 27)
                return;
            Beep();
            continue;
        }
        switch (key) {
        case ScanF2:
            if (PrintCancel) {
                PrintCancel = false;
            } else if (page.PrintsLines) {
                PrintPageText(page.Title, page.Lines);
            } else if (page.Documents.size() > 1) {
                // Mended: a page made of several documents prints all of them.
                PrintDocuments(page.Documents, page.Title);
            } else {
                PrintDocument(DocFile, DocFirst, page.Title);
                if (IsOverviewFile(DocFile))
                    PrintSpecifications();
            }
            break;
        case ScanHome: FirstPage(page); break;
        case ScanEnd: LastPage(page); break;
        case ScanPgUp:
        case ScanUp: PrevPage(page); break;
        case ScanPgDn:
        case ScanDown: NextPage(page); break;
        default: Beep(); break;
        }
    }
}

}  // namespace km3

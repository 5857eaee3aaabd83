/*
 * Lays out runs of data-file records on a TextPage, shows them and serves the keys until the
 * reader leaves. AppendDocument fills the page and notes where its text came from, for printing;
 * ViewPage draws the help and the page, then hands over to PageKeyLoop. The Leave value that ends
 * the loop travels back through the opener, which has released the page by then.
 */
#include "viewer/documents.h"

#include <string>
#include <utility>

#include "catalog/documents.h"
#include "catalog/ids.h"
#include "platform/keys.h"
#include "printing/document.h"
#include "printing/printerchoice.h"
#include "screen/beep.h"
#include "screen/textout.h"
#include "texts/texts.h"

namespace km3 {

// Several documents can share a page, since nextSlot carries on from call to call. The parameter
// after is the record before the first one wanted: 0 starts at record 1, the number kept in
// Documents. LineCount comes from nextSlot, so lines that a full page refused are not counted.
void AppendDocument(TextPage& page, uint8_t file, uint16_t& nextSlot, uint16_t after, uint8_t headingLines) {
    PageShape shape{page.PageHeight, nextSlot - 1};
    DocumentLines document = LayOutDocument(LoadedRecords(file), after, headingLines, shape);
    page.Documents.emplace_back(file, static_cast<uint16_t>(after + 1));
    for (const std::string& line : document.Texts)
        AddLine(page, nextSlot, line);
    page.LineCount = static_cast<uint16_t>(nextSlot - 1);
    page.PageHeight = static_cast<uint8_t>(shape.Height);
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
    bool overHeader = CoversHeader(page);
    ReleasePage(page);
    if (tall || overHeader)
        ShowBackground();
    return how;
}

Leave OpenDocumentAt(uint8_t file, std::string_view title, uint16_t firstRecord, uint8_t headingLines,
                     std::function<void()> printAfter) {
    uint16_t nextSlot = 1;
    TextPage page = CreatePage(title);
    AppendDocument(page, file, nextSlot, static_cast<uint16_t>(firstRecord - 1), headingLines);
    // Must be set before ViewPage, because F2 is served inside it.
    page.PrintAfter = std::move(printAfter);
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

// Meaningful only once ShowPage has placed the box; until then BoxTop holds its default of 1.
bool CoversHeader(const TextPage& page) { return page.BoxTop <= HeaderBottomRow; }

void ShowPageHelp(const TextPage& page) {
    if (page.PageHeight > 15)
        StatusBox(Msg::KeysPages, Msg::KeysPrevious, 0);
    else
        StatusBox(Msg::KeysPrevious, 0, 0);
}

namespace {

// A page that prints its own lines does not call PrintAfter.
void PrintPage(const TextPage& page) {
    if (page.PrintsLines) {
        PrintPageText(page.Title, page.Lines);
    } else {
        // Mended: a page made of several documents prints all of them.
        PrintDocuments(page.Documents, page.Title);
        if (page.PrintAfter)
            page.PrintAfter();
    }
}

}  // namespace

Leave PageKeyLoop(TextPage& page) {
    for (;;) {
        KeyPress key = GetKey();
        if (Unwinds(key.Global))
            return key.Global;
        // Ordinary and extended keys are told apart first, because scan codes overlap character
        // codes. The page moves beep by themselves when refused, so their results are ignored
        // here.
        if (!key.Extended) {
            if (key.Code == KeyEsc)
                return Leave::Back;
            Beep();
            continue;
        }
        switch (key.Code) {
        case Scan::F2:
            if (Leave how = AskAndPrint([&page] { PrintPage(page); }); Unwinds(how))
                return how;
            break;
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

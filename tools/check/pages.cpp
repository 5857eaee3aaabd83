// Pages and menus: every document the menus open, laid out as the viewer lays it
// out, the fixed menus' texts, and the request form's version stamp.

#include "tools/check/checker.h"

#include "catalog/documents.h"
#include "catalog/ids.h"
#include "catalog/menutable.h"

#include <algorithm>

namespace km3::check {

namespace {

// Lays out the documents that the menu and family tables name, and checks the resulting pages, the
// fixed menus' texts and the record that takes the version stamp. For a document, AppendDocument
// adds its lines to a Page and notes the widest one; only then can CheckPageLength and
// CheckPageBox judge the finished page. Laying out also raises c.LargestPage, which MemoryOf
// reads, so the memory check has to come after the pages. The menu checks share a set of message
// numbers, so that a text used in several places is checked once.
void CheckDocument(Checker& c, int fileNo, int first, int headingLines, const std::string& title,
                   const std::string& what) {
    if (!Loaded(c, fileNo))
        return;
    Page page;
    // AppendDocument takes the record before the document, so a document that begins at record 1
    // is passed as after 0.
    AppendDocument(c, page, fileNo, first - 1, headingLines);
    CheckPageLength(c, page, fileNo, first, "the document from here");
    CheckPageBox(c, page, title, what);
}

}  // namespace

// Adds one document to a page that may already hold others; page.Shape carries the layout on from
// one call to the next. Returns whether an end marker was found. A document without one is not
// reported here: that is left to the caller, who gets false.
bool AppendDocument(Checker& c, Page& page, int fileNo, int after, int headingLines) {
    DocumentLines document = LayOutDocument(Records(c, fileNo), after, headingLines, page.Shape);
    page.Lines.insert(page.Lines.end(), document.Texts.begin(), document.Texts.end());
    // Measured over all lines the page holds so far, not just the new ones, so a page built from
    // several documents counts with its full size.
    c.LargestPage = std::max(c.LargestPage, PageNeed(page.Lines));
    for (size_t i = 0; i < document.Texts.size(); ++i) {
        size_t width = Visible(document.Texts[i]);
        // Texts and Records run in parallel: Records[i] is the record that line i came from, and a
        // finding names it.
        WidenPage(page, width, fileNo, document.Records[i]);
        if (width > static_cast<size_t>(Limit::PageWidth))
            ReportOnce(c, fileNo, document.Records[i],
                       std::to_string(width) + " visible characters; a page line shows at most " +
                           std::to_string(Limit::PageWidth));
    }
    if (document.EndRecord == 0)
        return false;
    // The marker that ends the page need not end the printout, so it is tested apart from the
    // layout. The result is true either way.
    if (!EndsPrintout(Text(c, document.EndRecord, fileNo)))
        ReportOnce(c, fileNo, document.EndRecord,
                   "the end marker holds more than {19}; printing the document runs on past it");
    return true;
}

void CheckPageLength(Checker& c, const Page& page, int fileNo, int recordNo, const std::string& what) {
    if (page.Shape.Lines > Limit::PageLines)
        Report(c, fileNo, recordNo,
               what + " makes " + std::to_string(page.Shape.Lines) + " page lines; a page holds " +
                   std::to_string(Limit::PageLines));
}

// Keeps the widest line and where it came from. An equal width changes nothing, so the first of
// several widest lines is the one named later.
void WidenPage(Page& page, size_t width, int fileNo, int recordNo) {
    if (width <= page.Width)
        return;
    page.Width = width;
    page.WidestFile = fileNo;
    page.WidestRecord = recordNo;
}

// Places the box as wide as the widest line or the title asks, whichever is more. The title is cut
// to its limit and takes two characters more: a title of 30 within the limit asks for 32, even if
// the widest line has 20. The result is held to PageWidth, since longer lines are reported by
// AppendDocument.
void CheckPageBox(Checker& c, const Page& page, std::string_view title, const std::string& what) {
    size_t width = std::max(page.Width, std::min(title.size(), Limit::PageTitleLength) + 2);
    PageBox box = PlacePageBox(static_cast<int>(std::min<size_t>(width, Limit::PageWidth)), page.Shape.Height,
                               page.Shape.Lines);
    // Without a widest record there is no line to report the box against.
    if (!DoublesHeaderFrame(box) || page.WidestRecord == 0)
        return;
    ReportOnce(c, page.WidestFile, page.WidestRecord,
               std::to_string(page.Width) + " visible characters make the box of " + what +
                   " stand at columns " + std::to_string(box.Left) + " to " + std::to_string(box.Right) +
                   ", a side beside the header box's frame; its widest line fits at " +
                   std::to_string(Limit::ClearPageWidth) + " characters, or fills the widest box at " +
                   std::to_string(Limit::PageWidth));
}

void CheckDocuments(Checker& c) {
    for (const MenuDocument& document : MenuDocuments) {
        // A TitleMsg of 0 means that the document brings its own title instead of taking a
        // message's text.
        std::string title = document.TitleMsg != 0 ? Text(c, document.TitleMsg, DataFile::Messages)
                                                   : std::string(document.Title);
        CheckDocument(c, document.File, document.FirstRecord, document.HeadingLines, title,
                      "the document " + Quoted(title));
    }
    for (const FamilyDocument& document : FamilyDocuments) {
        const std::string& family = Text(c, document.MsgNo, DataFile::Messages);
        CheckDocument(c, document.File, 1, document.HeadingLines,
                      Text(c, Msg::FamilyTables, DataFile::Messages) + " for " + family,
                      "the family table " + Quoted(family));
    }
}

// Checks a message used as menu text, once for each set. The role named in a report is that of the
// first caller. A number beyond the last message is turned away before insert, so it is not marked
// as seen.
void CheckMenuText(Checker& c, int messageNo, const std::string& role, std::set<int>& seen) {
    if (messageNo > Count(c, DataFile::Messages) || !seen.insert(messageNo).second)
        return;
    const std::string& text = Text(c, messageNo, DataFile::Messages);
    if (text.empty())
        Report(c, DataFile::Messages, messageNo, "empty, but it is " + role);
    else if (text.size() > Limit::MenuTextWidth)
        Report(c, DataFile::Messages, messageNo,
               std::to_string(text.size()) + " characters (" + role +
                   "); a menu box fits the screen only for " + std::to_string(Limit::MenuTextWidth));
}

// The device page's fifth item, message 60, is checked as item 2 of menu 2.
void CheckMenus(Checker& c, std::set<int>& seen) {
    if (!Loaded(c, DataFile::Messages))
        return;
    // Entry 0 is passed over, so the index is also the menu number in the reports.
    for (size_t m = 1; m < FixedMenus.size(); ++m) {
        std::string of = " of menu " + std::to_string(m);
        // Title 0 marks a menu without a title message.
        if (FixedMenus[m].Title != 0)
            CheckMenuText(c, FixedMenus[m].Title, "the title" + of, seen);
        std::span<const uint16_t> items = FixedMenuItems(FixedMenus[m]);
        for (size_t k = 0; k < items.size(); ++k)
            CheckMenuText(c, items[k], "item " + std::to_string(k + 1) + of, seen);
    }
}

void CheckRequestForm(Checker& c) {
    if (!Loaded(c, DataFile::LiteratureRequest))
        return;
    std::string stamp = std::string("Version ") + ToolVersion;
    // The count is tested first, so the branch below reads a record that exists. There only the
    // length matters: a record exactly as long as the stamp passes.
    if (Count(c, DataFile::LiteratureRequest) < VersionStampRecord)
        Report(c, DataFile::LiteratureRequest, 0,
               std::to_string(Count(c, DataFile::LiteratureRequest)) +
                   " records; the program prints its version into record " +
                   std::to_string(VersionStampRecord));
    else if (Text(c, VersionStampRecord, DataFile::LiteratureRequest).size() < stamp.size())
        Report(c, DataFile::LiteratureRequest, VersionStampRecord,
               std::to_string(Text(c, VersionStampRecord, DataFile::LiteratureRequest).size()) +
                   " characters; the stamp " + Quoted(stamp) + " needs " + std::to_string(stamp.size()));
}

}  // namespace km3::check

// The site's document pages: a document's lines in screen pages.

#include "tools/web/sitepages.h"

#include <algorithm>

namespace km3::Web {

namespace {

// Whether a line is running text, which may reflow on a narrow screen: it starts near
// the left edge and holds no run of blanks, no frame or box character and no dot
// leader, which lay out tables of figures and forms.
constexpr size_t ShortLine = 50;   // visible characters

bool IsProse(std::string_view line) {
    std::string text = PlainUtf8(line);
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos || first > 3)
        return false;
    size_t last = text.find_last_not_of(' ');
    std::string_view inner = std::string_view(text).substr(first, last - first + 1);
    if (inner.find("  ") != std::string_view::npos || inner.find(". .") != std::string_view::npos ||
        inner.find("__") != std::string_view::npos)
        return false;
    for (unsigned char ch : line)
        if (ch >= 0xB0 && ch <= 0xDF)
            return false;
    return true;
}

}   // namespace

std::string PagedLines(const DocumentLines& lines, int pageHeight, int headingLines, int firstRecord) {
    std::string html;
    int pages = 0;
    bool inProse = false;     // a span of running text is open
    bool shortLine = false;   // the line before ends well before the right margin
    for (size_t i = 0; i < lines.Texts.size(); ++i) {
        bool starts = i % static_cast<size_t>(std::max(pageHeight, 1)) == 0;
        bool heading = lines.Records[i] < firstRecord + headingLines &&
                       (starts || (i > 0 && lines.Records[i - 1] < firstRecord + headingLines));
        bool prose = !heading && IsProse(lines.Texts[i]);
        // A run's last line end stays inside it: a reflowed run is a block of its own.
        // A short line ends its run, so that a heading or a paragraph's last line is
        // not joined to the text after it.
        if (inProse && (!prose || starts || shortLine)) {
            html += "</span>";
            inProse = false;
        }
        if (starts) {
            if (pages > 0)
                html += "</pre>\n</section>\n";
            ++pages;
            html += "<section class=\"screen-page\" id=\"page-" + std::to_string(pages) +
                    "\">\n<pre class=\"pc\">";
        }
        if (heading) {
            html += "</pre><h2 class=\"pc block\">" + SpansHtml(lines.Texts[i]) + "</h2><pre class=\"pc\">";
        } else {
            if (prose && !inProse) {
                html += "<span class=\"prose\">";
                inProse = true;
            }
            html += SpansHtml(lines.Texts[i]) + "\n";
            shortLine = PlainUtf8(lines.Texts[i]).find_last_not_of(' ') + 1 < ShortLine;
        }
    }
    if (inProse)
        html += "</span>";
    if (pages > 0)
        html += "</pre>\n</section>\n";
    return html;
}

void AddDocument(Site& site, const ShownDocument& document) {
    AddPage(site, PageFile(document.Slug), Shown(document.Title),
            PagedLines(document.Lines, document.PageHeight, document.HeadingLines, document.FirstRecord));
}

}   // namespace km3::Web

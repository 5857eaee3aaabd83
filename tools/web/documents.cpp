// The site's document pages: a document's lines in screen pages.

#include "tools/web/sitepages.h"

#include <algorithm>

namespace km3::Web {

std::string PagedLines(const DocumentLines& lines, int pageHeight, int headingLines, int firstRecord) {
    std::string html;
    int pages = 0;
    for (size_t i = 0; i < lines.Texts.size(); ++i) {
        bool starts = i % static_cast<size_t>(std::max(pageHeight, 1)) == 0;
        if (starts) {
            if (pages > 0)
                html += "</pre>\n</section>\n";
            ++pages;
            html += "<section class=\"screen-page\" id=\"page-" + std::to_string(pages) +
                    "\">\n<pre class=\"pc\">";
        }
        bool heading = lines.Records[i] < firstRecord + headingLines &&
                       (starts || (i > 0 && lines.Records[i - 1] < firstRecord + headingLines));
        if (heading)
            html += "</pre><h2 class=\"pc block\">" + SpansHtml(lines.Texts[i]) + "</h2><pre class=\"pc\">";
        else
            html += SpansHtml(lines.Texts[i]) + "\n";
    }
    if (pages > 0)
        html += "</pre>\n</section>\n";
    return html;
}

void AddDocument(Site& site, const ShownDocument& document) {
    AddPage(site, PageFile(document.Slug), Shown(document.Title),
            PagedLines(document.Lines, document.PageHeight, document.HeadingLines, document.FirstRecord));
}

}   // namespace km3::Web

// The HTML pieces of the site's pages: escaped catalogue texts, coloured spans,
// footnote marks and footnotes, menus, and the page round a body.

#include "tools/web/sitepages.h"

#include "platform/cp437.h"

#include <algorithm>

namespace km3::Web {

namespace {

// The names must match the style sheet's classes. A code without a class of its own falls back to
// c-normal.
std::string_view ColoursClass(PageCode code) {
    switch (code) {
    case PageCode::Highlight: return "c-highlight";
    case PageCode::Mark: return "c-mark";
    case PageCode::Band: return "c-band";
    default: return "c-normal";
    }
}

std::string SearchForm(const Catalogue& c) {
    // The three buttons share the name "mode", and a browser sends only the one pressed, so the
    // address carries q and a single mode. Enter in the field acts as the first submit button,
    // which makes "exact" the default; moving the buttons would change that.
    return "<form class=\"search\" action=\"search.html\" method=\"get\" role=\"search\">"
           "<label for=\"q\">" + Shown(MessageText(c, Msg::DeviceSearch)) + "</label> "
           "<input type=\"search\" id=\"q\" name=\"q\" maxlength=\"" + std::to_string(Limit::SearchKeyLength) + "\">"
           "<button type=\"submit\" name=\"mode\" value=\"exact\">" + Shown(MessageText(c, Msg::DeviceSearch)) +
           "</button><button type=\"submit\" name=\"mode\" value=\"partial\">" +
           Shown(MessageText(c, Msg::PartialSearch)) +
           "</button><button type=\"submit\" name=\"mode\" value=\"text\">Search</button></form>\n";
}

}   // namespace

// Expects UTF-8 or ASCII and is to be applied once: a second pass would turn &lt; into &amp;lt;.
// The double quote is replaced so that the result also fits in a double-quoted attribute; a single
// quote is left as it is.
std::string Escape(std::string_view text) {
    std::string out;
    for (char ch : text) {
        switch (ch) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += ch;
        }
    }
    return out;
}

// A catalogue text (code page 437, control bytes left out) for HTML.
std::string Shown(std::string_view text) { return Escape(PlainUtf8(text)); }

// Makes file names and link targets alike, so a page and the links to it agree. Nothing is
// escaped, so target has to be a plain name.
std::string PageFile(std::string_view target) { return std::string(target) + ".html"; }

std::string DeviceFile(const CatalogDevice& device) { return "device-" + device.Slug + ".html"; }

// Span texts are only escaped, not passed through Shown, which would convert them from code page
// 437.
std::string SpansHtml(std::string_view line) {
    std::string html;
    // The page's own colour needs no span of its own.
    for (const ShownSpan& span : SpansOf(line))
        html += span.Colours == PageCode::Normal
                    ? Escape(span.Text)
                    : "<span class=\"" + std::string(ColoursClass(span.Colours)) + "\">" + Escape(span.Text) + "</span>";
    return html;
}

// A text with its footnote marks as links to the footnotes of the page.
std::string MarkedHtml(std::string_view text) {
    // run collects raw bytes up to the next mark and is converted in one go. Marks have to be
    // found in the raw text, before PlainUtf8 changes it.
    std::string html, run;
    for (size_t p = 0; p < text.size(); ++p) {
        if (IsFootnoteMark(text, p)) {
            // The target fn- with the letter must match the id that FootnotesHtml gives the item,
            // so a page that shows marked text also needs that list.
            html += Shown(run) + " <a class=\"fn\" href=\"#fn-" + text[p + 1] + "\">" + text[p + 1] + "</a>";
            run.clear();
            // A mark takes two bytes, the second being its letter; this step and the loop's own
            // pass both.
            ++p;
        } else {
            run += text[p];
        }
    }
    return html + Shown(run);
}

// Each letter should come once, since it makes the id of a list item and a page can't hold the
// same id twice.
std::string FootnotesHtml(const Catalogue& c, std::string_view letters) {
    if (letters.empty())
        return std::string();
    // Sorts a copy, so the list runs by letter whatever the order in which the marks were met.
    std::string sorted(letters);
    std::sort(sorted.begin(), sorted.end());
    std::string html = "<div class=\"footnotes\"><p class=\"c-plain\">Footnotes:</p><ul>\n";
    for (char letter : sorted)
        html += "<li id=\"fn-" + std::string(1, letter) + "\"><span class=\"c-mark\">" + letter +
                "</span>=" + Shown(FootnoteText(c, letter)) + "</li>\n";
    return html + "</ul></div>\n";
}

// The id menu- with the menu's own id is a link target: the navigation in AddPage points to
// index.html#menu-services, so a change of this form breaks that link.
std::string MenuHtml(const ShownMenu& menu) {
    std::string html = "<section class=\"menu\" id=\"menu-" + menu.Id + "\" aria-labelledby=\"menu-" + menu.Id +
                       "-title\">\n<h2 id=\"menu-" + menu.Id + "-title\">" + Escape(menu.Title) + "</h2>\n";
    // A menu without items keeps its heading and gets no empty list.
    if (menu.Items.empty())
        return html + "</section>\n";
    html += "<ul>\n";
    for (const MenuLink& item : menu.Items) {
        html += "<li><span class=\"letter\">" + std::string(1, item.Letter) + "</span> ";
        // Only an item with a target becomes a link and carries data-letter; the others show their
        // letter and text alone.
        if (item.Target.empty())
            html += "<span class=\"inactive\">" + Escape(item.Text) + "</span>";
        else
            html += "<a href=\"" + PageFile(item.Target) + "\" data-letter=\"" + std::string(1, item.Letter) +
                    "\">" + Escape(item.Text) + "</a>";
        html += "</li>\n";
    }
    return html + "</ul>\n</section>\n";
}

// An unknown id gives the first menu, so c.Menus must not be empty. The reference points into c
// and lasts no longer than its menus do.
const ShownMenu& MenuOf(const Catalogue& c, std::string_view id) {
    for (const ShownMenu& menu : c.Menus)
        if (menu.Id == id)
            return menu;
    return c.Menus.front();
}

// title, body and scripts go into the page as they are, so callers pass finished HTML, as
// AddDocument does with Shown for the title.
void AddPage(Site& site, const std::string& file, const std::string& title, const std::string& body,
             const std::string& scripts) {
    const Catalogue& c = site.C;
    // Escaped like title, so the comparison below holds for the catalogue's own page, whose title
    // is then not written twice. pc-look.css is linked after style.css, so its rules win where
    // both are equally specific.
    std::string catalogueTitle = Shown(MessageText(c, Msg::CatalogueTitle));
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
        (title == catalogueTitle ? title : title + " - " + catalogueTitle) +
        "</title>\n<link rel=\"icon\" href=\"favicon.ico\">\n<link rel=\"stylesheet\" href=\"style.css\">\n" +
        (site.PcLook ? "<link rel=\"stylesheet\" href=\"pc-look.css\">\n" : "") + scripts +
        "<script src=\"site.js\" defer></script>\n</head>\n<body>\n<a class=\"skip\" href=\"#main\">Skip to the page</a>\n"
        "<header class=\"head\">\n<p class=\"head-line\">" + Shown(MessageText(c, Msg::HeaderLine1)) +
        "</p>\n<p class=\"head-line\">" + Shown(MessageText(c, Msg::HeaderLine2)) + "</p>\n</header>\n"
        "<nav class=\"top\" aria-label=\"Site\">\n<a href=\"index.html\">" + catalogueTitle +
        "</a>\n<a href=\"index.html#menu-services\">" + Shown(MessageText(c, Msg::ServicesTitle)) +
        "</a>\n<a href=\"keys.html\">Keys</a>\n" + SearchForm(c) + "</nav>\n<main id=\"main\" tabindex=\"-1\">\n<h1>" +
        title + "</h1>\n" + body + "</main>\n</body>\n</html>\n";
    // Files is keyed by name: a second page under the same name replaces the first.
    site.Files[file] = std::move(html);
}

}   // namespace km3::Web

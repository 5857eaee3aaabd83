// The documents: full pages of filler under their headings, each line as wide as
// the widest page box shows.

#include "tools/generate/parts.h"

#include "catalog/documents.h"
#include "catalog/pagetext.h"

#include <algorithm>

namespace km3::Generator {

namespace {

// The most records whose page stays within the page engine's 500 lines.
int RecordsForPage(int headingLines) {
    int records = Limit::PageLines;
    while (PageLines(records, headingLines) > Limit::PageLines)
        --records;
    return records;
}

}   // namespace

// How many page lines a document of records has when its first headingLines
// records are repeated at the top of every further screen page, as the viewer lays
// it out in a file of more than 15 records.
int PageLines(int records, int headingLines) {
    std::vector<std::string> texts(static_cast<size_t>(records), "line");
    texts.push_back(EndMarkerText);
    texts.resize(std::max<size_t>(texts.size(), Limit::ShortFileRecords + 1));
    PageShape shape;
    return static_cast<int>(LayOutDocument(RecordsOf(0, texts), 0, headingLines, shape).Texts.size());
}

std::string Title(std::string_view text) {
    return "\x08" + std::string(text) + "\x04";
}

// A document of the full page: its heading records, filler lines, the end marker.
std::vector<std::string> FullDocument(Filler& filler, const std::vector<std::string>& heading,
                                      int headingLines, const std::vector<RecordPlan>& more) {
    std::vector<RecordPlan> plan;
    for (const auto& line : heading)
        plan.push_back({line, 0});
    for (const auto& record : more)
        plan.push_back(record);
    int records = RecordsForPage(headingLines);
    while (static_cast<int>(plan.size()) < records)
        plan.push_back({"", Limit::PageWidth});
    plan.push_back({EndMarkerText, 0});
    return FillRecords(plan, filler, LimitFileSize);
}

// Lines with blank runs of every length from 2 to 74, so that the runs the
// device table's padding takes are words of the structure whatever its filler.
std::vector<RecordPlan> FormBoxes() {
    std::vector<RecordPlan> plan;
    for (int blanks = 2; blanks <= Limit::PageWidth - 2; ++blanks)
        plan.push_back({"|" + std::string(static_cast<size_t>(blanks), ' ') + "|", 0});
    return plan;
}

}   // namespace km3::Generator

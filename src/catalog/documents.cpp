#include "catalog/documents.h"

#include <utility>

#include "catalog/specs.h"

namespace km3 {

namespace {

void AddPageLine(DocumentLines& document, int recordNo, std::string text) {
    document.Texts.push_back(std::move(text));
    document.Records.push_back(recordNo);
}

}  // namespace

bool KeepsPageHeight(int fileNo) { return IsOverviewFile(fileNo); }

bool EndsPrintout(std::string_view record) { return record.size() == 1 && record[0] == EndMarkerByte; }

DocumentLines LayOutDocument(const FileRecords& file, int after, int headingLines, PageShape& page) {
    if (file.Count > Limit::ShortFileRecords)
        page.Height = Limit::TallPageHeight;
    DocumentLines document;
    int sinceHeading = 0;
    int saved = 0;
    int heading = headingLines;
    // Mended: a document that starts beyond the file's last record is empty, instead
    // of reading on past the records.
    for (int r = after + 1; r <= file.Count; ++r) {
        std::string t = file.Text(r);
        if (!t.empty() && t[0] == EndMarkerByte) {
            document.EndRecord = r;
            break;
        }
        if (!t.empty() && t[0] == BlockToggleByte) {
            std::swap(heading, saved);
            continue;
        }
        // The heading records are read again for every screen page and taken as they
        // are, without a look for markers.
        if (sinceHeading == page.Height) {
            sinceHeading = 0;
            for (int j = 1; j <= heading; ++j, ++sinceHeading)
                AddPageLine(document, after + j, file.Text(after + j));
        }
        AddPageLine(document, r, std::move(t));
        ++sinceHeading;
    }
    page.Lines += static_cast<int>(document.Texts.size());
    if (page.Height + 1 == page.Lines && !KeepsPageHeight(file.FileNo))
        ++page.Height;
    return document;
}

}  // namespace km3

#include "devices/footnotes.h"

#include <algorithm>

#include "catalog/ids.h"
#include "catalog/limits.h"
#include "catalog/marks.h"
#include "platform/machine.h"
#include "screen/colors.h"
#include "screen/textout.h"
#include "texts/texts.h"

namespace km3 {

namespace {

constexpr size_t FootnoteLineLength = 57;

}  // namespace

bool MarkerKnown(const std::vector<char>& markers, char letter) {
    return std::find(markers.begin(), markers.end(), letter) != markers.end();
}

void DrawMarker(std::vector<char>& markers, std::string_view text, int column, int row) {
    size_t p = text.find('~');
    if (p == std::string_view::npos)
        return;
    // Mended: a "~" that ends the value has no letter; it shows as a blank.
    bool hasLetter = p + 1 < text.size();
    char letter = hasLetter ? text[p + 1] : ' ';
    // Mended: letters beyond the ten the block can list are not collected.
    if (hasLetter && !MarkerKnown(markers, letter) && markers.size() < Limit::Footnotes)
        markers.push_back(letter);
    uint8_t kept = TextAttr();
    if (kept == 0x0F)
        SetColors(SlotMap[SlotEntry::HighlightFg], SlotMap[SlotEntry::HighlightBg]);
    else if (kept == 0x70)
        SetColors(SlotMap[SlotEntry::Text], SlotMap[SlotEntry::Background]);
    else
        SetTextColor(SchemeColor(SlotMap[SlotEntry::Marker]));
    PutAt(column + static_cast<int>(p), row, hasLetter ? std::string{' ', letter} : std::string(" "));
    SetTextAttr(kept);
}

void SortMarkers(std::vector<char>& markers) { std::sort(markers.begin(), markers.end()); }

void WriteColoredAt(int col, int row, std::string_view text) {
    for (char c : text)
        if (!ApplyColorByte(static_cast<uint8_t>(c)))
            PutAt(col++, row, std::string(1, c));
}

void WriteFootnotes(std::vector<char>& markers, uint8_t footnoteFile, int row, int lastRow) {
    SortMarkers(markers);
    FileRecords notes = LoadedRecords(footnoteFile);
    SetColors(SlotMap[SlotEntry::Plain], SlotMap[SlotEntry::Background]);
    PutAt(1, row, "Footnotes:");
    size_t k = 0;
    int r = row + 1;
    do {
        std::string line;
        while (line.size() <= FootnoteLineLength && k < markers.size()) {
            char letter = markers[k];
            std::string text = FootnoteText(notes, letter);
            line += ColorCode::Marker;
            line += letter;
            line += ColorCode::Text;
            line += '=';
            line += text;
            line += ' ';
            ++k;
        }
        // Mended: footnote lines stay above the rows of the status box.
        if (r <= lastRow)
            WriteColoredAt(1, r, line);
        ++r;
    } while (k < markers.size());
}

void ShowFootnotes(std::vector<char>& markers, uint8_t listFile, int firstRow, int lastRow) {
    if (firstRow == 19)
        for (int row = firstRow; row <= lastRow; ++row) {
            SetCursorPos(1, row);
            ClearToEndOfLine();
        }
    // Mended: a device page opened from a search or a related page has no list file;
    // its footnotes come from the device table's footnote file as in the list.
    uint8_t footnoteFile = listFile == 0 ? ListFile::TableNotes : ListFile::NotesFile(listFile);
    if (!markers.empty())
        WriteFootnotes(markers, footnoteFile, firstRow, lastRow);
}

}  // namespace km3

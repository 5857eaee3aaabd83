// The specifications of a device, shown as a dotted two-column box and printed
// after its overview, and the product overview itself.

#include <algorithm>

#include "catalog/ids.h"
#include "devices/devicepage.h"
#include "devices/devicetable.h"
#include "devices/family.h"
#include "devices/footnotes.h"
#include "menus/menus.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "printing/printer.h"
#include "screen/colors.h"
#include "texts/texts.h"
#include "viewer/documents.h"

namespace km3 {

std::string SpecLabels[MaxSpecRows + 1];
std::string SpecValues[MaxSpecRows + 1];

namespace {

constexpr std::string_view SplitName = "KM40A17";
constexpr size_t PrintedLabelColumns = 51;

int SpecRowCount() {
    int rows = 0;
    while (rows < MaxSpecRows && !SpecLabels[rows + 1].empty())
        ++rows;
    return rows;
}

}  // namespace

void BuildSpecTable() {
    for (int i = 0; i <= MaxSpecRows; ++i) {
        SpecLabels[i].clear();
        SpecValues[i].clear();
    }
    ClearFootnoteMarkers();
    for (int p = 1; p < 15 && ColumnStart[static_cast<size_t>(p + 1)] != 0; ++p) {
        std::string label = GetField(CurrentDevice.Heading1, p) + " " + GetField(CurrentDevice.Heading2, p);
        if (!label.empty() && label.back() == ' ')
            label.pop_back();
        SpecLabels[p] = label;
        SpecValues[p] = GetField(CurrentDevice.Line, p);
    }
}

Leave ShowSpecifications() {
    BuildSpecTable();
    int rows = SpecRowCount();
    int w = 0;
    for (int i = 1; i <= rows; ++i)
        w = std::max(w, static_cast<int>(SpecLabels[i].size() + SpecValues[i].size()) + 4);
    int n = rows + 1;
    int left = 35 - w / 2;
    int right = left + w + 4;
    int top = 11 - n / 2;
    if (top % 2 == 0)
        ++top;
    int bottom = top + n + 2;
    // Mended: a box wider than the screen is kept on it; its values are cut at
    // the frame.
    if (left < 1 || right + 2 > ScreenCols) {
        left = 1;
        right = ScreenCols - 2;
    }
    DoubleFrame(left, right, top, bottom);
    DrawTitle("Specifications", top);
    SetTextColor(SchemeColor(SlotMap[SlotEntry::Plain]));
    for (int row = top + 2; row <= bottom - 2; ++row)
        PutAt(left + 2, row, std::string(static_cast<size_t>(std::max(right - left - 1, 0)), '.'));
    int room = right - left - 1;
    for (int i = 1; i <= rows; ++i) {
        int row = top + 1 + i;
        SetTextColor(SchemeColor(SlotMap[i == 1 ? SlotEntry::Marker : SlotEntry::Text]));
        std::string label = SpecLabels[i].substr(0, static_cast<size_t>(std::max(room, 0)));
        PutAt(left + 2, row, label);
        std::string value = SpecValues[i].substr(0, static_cast<size_t>(std::max(room, 0)));
        int start = right - static_cast<int>(value.size()) + 1;
        PutAt(start, row, value);
        DrawMarker(value, start, row);
    }
    ShowFootnotes(CurrentDevice.ListFile, 21, 22);
    for (;;) {
        KeyPress key = GetKey();
        if (Unwinds(key.Global))
            return key.Global;
        if (key.Extended && key.Code == Scan::F2)
            PrintScreen();
        else if (!key.Extended && key.Code == KeyEsc)
            return Leave::Back;
        else
            Beep();
    }
}

void PrintSpecifications() {
    BuildSpecTable();
    PrintLine("");
    PrintLine("Specifications");
    PrintLine("");
    for (int i = 1; i <= MaxSpecRows && !SpecLabels[i].empty(); ++i) {
        PrintText(SpecLabels[i]);
        for (size_t col = SpecLabels[i].size(); col < PrintedLabelColumns; ++col)
            PrintText(".");
        PrintLine(SpecValues[i]);
    }
    if (!PrintingStopped())
        PrintFormFeed();
}

bool OverviewSplit(std::string_view name) { return name > SplitName; }

Leave ShowOverview(std::string_view name) {
    uint16_t found = 0;
    for (uint32_t m = 1; m <= TextCount(DataFile::Devices) && !name.empty(); ++m)
        if (GetText(static_cast<uint16_t>(m), DataFile::Devices).compare(0, name.size(), name) == 0) {
            found = static_cast<uint16_t>(m);
            break;
        }
    if (found == 0) {
        NoEntryNotice("Overview");
        return Leave::Back;
    }
    int start = std::max(GetNumber(found, DataFile::Markers), 0);
    uint8_t file = OverviewSplit(name) ? DataFile::View2 : DataFile::View1;
    // F2 prints the specifications after the overview, on the same paper.
    return OpenDocumentAt(file, "Product Overview for " + std::string(name), static_cast<uint16_t>(start + 1), 0,
                          PrintSpecifications);
}

}  // namespace km3

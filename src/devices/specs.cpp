// The specifications of a device, shown as a dotted two-column box and printed
// after its overview, and the product overview itself.

#include <algorithm>
#include <utility>
#include <vector>

#include "catalog/ids.h"
#include "catalog/limits.h"
#include "catalog/menutable.h"
#include "catalog/specs.h"
#include "devices/devicepage.h"
#include "devices/family.h"
#include "devices/footnotes.h"
#include "menus/menus.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "printing/printer.h"
#include "screen/beep.h"
#include "screen/colors.h"
#include "screen/frames.h"
#include "screen/textout.h"
#include "texts/texts.h"
#include "viewer/documents.h"

namespace km3 {

namespace {

constexpr size_t PrintedLabelColumns = 51;

// Counts rows up to the first empty caption. The limit is tested first, so the index stays within
// the array when all the rows are filled.
int SpecRowCount(const SpecTable& spec) {
    int rows = 0;
    while (rows < Limit::SpecRows && !spec.Labels[static_cast<size_t>(rows + 1)].empty())
        ++rows;
    return rows;
}

}  // namespace

SpecTable BuildSpecTable(const DevicePage& device) {
    SpecTable spec;
    // The rows come counted from 0 and are stored from entry 1; entry 0 stays empty.
    std::vector<SpecRow> rows = SpecRowsOf(device.ColumnStart, device.Heading1, device.Heading2, device.Line);
    for (size_t i = 0; i < rows.size(); ++i) {
        spec.Labels[i + 1] = std::move(rows[i].Caption);
        spec.Values[i + 1] = std::move(rows[i].Value);
    }
    return spec;
}

// Sizes the box from its contents, draws it with dots and values, then waits for ESC or a global
// key. F2 prints the screen and leaves the box open.
Leave ShowSpecifications(const DevicePage& device) {
    const SpecTable spec = BuildSpecTable(device);
    std::vector<char> markers;   // the footnote letters of the box
    int rows = SpecRowCount(spec);
    // With 10 rows and a longest caption plus value of 36, w is 40 and n is 11. That gives left 15
    // and right 59; top is 11 - 5 = 6, made odd as 7, and bottom is 20. The rows then fill 9 to
    // 18.
    int w = 0;
    for (size_t i = 1; i <= static_cast<size_t>(rows); ++i)
        w = std::max(w, static_cast<int>(spec.Labels[i].size() + spec.Values[i].size()) + 4);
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
    // The dots go down first over the full inner width; captions and values are written over them,
    // and what stays visible joins the two.
    for (int row = top + 2; row <= bottom - 2; ++row)
        PutAt(left + 2, row, std::string(static_cast<size_t>(std::max(right - left - 1, 0)), '.'));
    int room = right - left - 1;
    for (int i = 1; i <= rows; ++i) {
        int row = top + 1 + i;
        SetTextColor(SchemeColor(SlotMap[i == 1 ? SlotEntry::Marker : SlotEntry::Text]));
        size_t fits = static_cast<size_t>(std::max(room, 0));
        std::string label = spec.Labels[static_cast<size_t>(i)].substr(0, fits);
        PutAt(left + 2, row, label);
        std::string value = spec.Values[static_cast<size_t>(i)].substr(0, fits);
        // Sets the value flush right: its last character falls in column right.
        int start = right - static_cast<int>(value.size()) + 1;
        PutAt(start, row, value);
        // Must follow the drawing of the value, because it overwrites the "~" and its letter in
        // place and collects the letter for the footnotes below.
        DrawMarker(markers, value, start, row);
    }
    ShowFootnotes(markers, device.ListFile, 21, 22);
    for (;;) {
        KeyPress key = GetKey();
        if (Unwinds(key.Global))
            return key.Global;
        if (key.Extended && key.Code == Scan::F2) {
            if (Leave how = AskAndPrintScreen(); Unwinds(how))
                return how;
        } else if (!key.Extended && key.Code == KeyEsc) {
            return Leave::Back;
        } else {
            Beep();
        }
    }
}

// Prints from a freshly built table, as plain lines with no frame or colours.
void PrintSpecifications(const DevicePage& device) {
    const SpecTable spec = BuildSpecTable(device);
    PrintLine("");
    PrintLine("Specifications");
    PrintLine("");
    for (size_t i = 1; i <= Limit::SpecRows && !spec.Labels[i].empty(); ++i) {
        PrintText(spec.Labels[i]);
        // Pads the caption so that values start in column 52: a caption of 20 characters gets 31
        // dots. One of 51 or more gets none, and its value follows at once.
        for (size_t col = spec.Labels[i].size(); col < PrintedLabelColumns; ++col)
            PrintText(".");
        PrintLine(spec.Values[i]);
    }
    // A stopped print job gets no page feed.
    if (!PrintingStopped())
        PrintFormFeed();
}

Leave ShowOverview(const DevicePage& device) {
    const std::string& name = device.Name;
    // Entry number 0 means the device has no overview; a notice is shown and no document is
    // opened.
    int found = FindOverviewEntry(LoadedRecords(DataFile::Devices), name);
    if (found == 0) {
        NoEntryNotice("Overview");
        return Leave::Back;
    }
    // The start is looked up from the entry's number, while the file is chosen by the device's
    // name.
    int start = OverviewStart(LoadedRecords(DataFile::Markers), found);
    uint8_t file = OverviewFile(name);
    // F2 prints the specifications after the overview, on the same paper.
    return OpenDocumentAt(file, std::string(OverviewTitle) + name, static_cast<uint16_t>(start + 1), 0,
                          [&device] { PrintSpecifications(device); });
}

}  // namespace km3

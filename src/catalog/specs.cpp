#include "catalog/specs.h"

#include "catalog/limits.h"

#include <algorithm>
#include <utility>

namespace km3 {

std::vector<SpecRow> SpecRowsOf(const ColumnStarts& starts, std::string_view heading1,
                                std::string_view heading2, std::string_view deviceLine) {
    std::vector<SpecRow> rows;
    int columns = ColumnCount(starts);
    for (int k = 1; k <= columns && static_cast<int>(rows.size()) < Limit::SpecRows; ++k) {
        // The fields have no blanks at their ends: only an empty second field leaves
        // a last blank, and a caption only in the second row keeps the one before it.
        std::string caption = GetField(starts, heading1, k) + " " + GetField(starts, heading2, k);
        if (caption.back() == ' ')
            caption.pop_back();
        if (caption.empty())
            break;
        rows.push_back({std::move(caption), GetField(starts, deviceLine, k)});
    }
    return rows;
}

bool IsOverviewFile(int fileNo) { return fileNo == DataFile::View1 || fileNo == DataFile::View2; }

uint8_t OverviewFile(std::string_view name) {
    return name > OverviewSplitName ? DataFile::View2 : DataFile::View1;
}

int FindOverviewEntry(const FileRecords& devices, std::string_view name) {
    if (name.empty())
        return 0;
    for (int r = 1; r <= devices.Count; ++r)
        if (devices.Text(r).starts_with(name))
            return r;
    return 0;
}

int OverviewStart(const FileRecords& markers, int entry) {
    return std::max(DecimalValue(markers.Text(entry)), 0);
}

}  // namespace km3

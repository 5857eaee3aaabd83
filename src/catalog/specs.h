#pragma once
// A device's specifications and its product overview. The specifications are one
// row for each column of the device table that ends in a "~": the caption made of
// both heading rows' fields of that column, and the device line's field. The
// overview is found through Devices.Pro, whose record numbers index Markers.Pro,
// in one of the two overview files, chosen by the device's name.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/ids.h"
#include "catalog/records.h"
#include "catalog/table.h"

namespace km3 {

// The last name whose overview is in View1.Pro; the names after it in byte order
// have theirs in View2.Pro.
constexpr std::string_view OverviewSplitName = "KM40A17";

// Records
struct SpecRow {
    std::string Caption;   // both heading rows' fields, a blank between them
    std::string Value;     // the device line's field, footnote marks included
};

// Operations
// The specifications rows of a device line (its category mark blanked) under the
// heading rows, the first with its "~" blanked as LayOutTable gives it. The rows end
// before the first column that has neither caption; there are at most 15.
std::vector<SpecRow> SpecRowsOf(const ColumnStarts& starts, std::string_view heading1,
                                std::string_view heading2, std::string_view deviceLine);

// The overview files, View1.Pro and View2.Pro.
bool IsOverviewFile(int fileNo);
// The overview file that holds the overview of the device of this name.
uint8_t OverviewFile(std::string_view name);
// The record of Devices.Pro that stands for a device's overview: the first that
// begins with its name; 0 for none, and for an empty name. Its number is also the
// record of Markers.Pro that tells where the overview begins.
int FindOverviewEntry(const FileRecords& devices, std::string_view name);
// Where the overview of that entry begins: the number that record entry of
// Markers.Pro holds, as DecimalValue reads it, and 0 for a negative one; the overview
// is the document from the overview file's record after it.
int OverviewStart(const FileRecords& markers, int entry);

}  // namespace km3

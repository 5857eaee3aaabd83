#pragma once
// The export verb: the catalogue of an archive as data. CSV (RFC 4180, UTF-8):
// the device table, one row per device; JSON: the whole catalogue, in the form
// doc/export-schema.json describes ("format": 1). An archive the checker cannot
// read fails with a ToolFailure, a wrong command line with a UsageFailure; a file
// is written whole or not at all.
// The catalogue's texts are its author's, and a spreadsheet evaluates a cell that
// begins like a formula: such a CSV cell is written as text (a leading ' inside its
// quotes), unless it reads as a quantity, which a spreadsheet shows as it stands.

#include <string>
#include <string_view>
#include <vector>

namespace km3 {

struct Catalogue;
struct CatalogDevice;

// Operations
// True for a cell that begins with =, +, -, @, a tab or a carriage return and is not,
// line by line, a quantity: a number with an optional sign and unit (-5, +5 V), a
// range ending in its unit (-40/85°C, -0.5 to 7 V), or a lone - for "none".
bool TakenForFormula(std::string_view cell);
// One CSV cell (RFC 4180): quoted when it holds a comma, a quote or a line end, and
// quoted with a leading ' when TakenForFormula.
std::string CsvField(std::string_view cell);
// The CSV's header row and a device's row, each with its CR LF, as the export
// writes them; the site's "Download these rows" is made of the same rows.
std::string CsvHeaderRow(const Catalogue& c);
std::string CsvDeviceRow(const Catalogue& c, const CatalogDevice& device);
// format is "csv" or "json"; what is "devices" or "catalogue", empty for the
// format's own default. outPath empty writes to standard output; the archive itself
// is refused as outPath.
int RunExport(const std::string& archivePath, const std::string& format, const std::string& what,
              const std::string& outPath);
// The command line after "export": ARCHIVE [--format=...] [--what=...] [-o FILE],
// where -o - is the standard output.
int RunExportCommand(const std::vector<std::string>& args);

}  // namespace km3

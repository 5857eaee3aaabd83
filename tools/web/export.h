#pragma once
// The export verb: the catalogue of an archive as data. CSV (RFC 4180, UTF-8):
// the device table, one row per device; JSON: the whole catalogue, in the form
// doc/export-schema.json describes ("format": 1). An archive the checker cannot
// read fails with a ToolFailure, a wrong command line with a UsageFailure; a file
// is written whole or not at all.

#include <string>
#include <vector>

namespace km3 {

struct Catalogue;
struct CatalogDevice;

// Operations
// The CSV's header row and a device's row, each with its CR LF, as the export
// writes them; the site's "Download these rows" is made of the same rows.
std::string CsvHeaderRow(const Catalogue& c);
std::string CsvDeviceRow(const Catalogue& c, const CatalogDevice& device);
// format is "csv" or "json"; what is "devices" or "catalogue", empty for the
// format's own default. outPath empty writes to standard output.
int RunExport(const std::string& archivePath, const std::string& format, const std::string& what,
              const std::string& outPath);
// The command line after "export": ARCHIVE [--format=...] [--what=...] [-o FILE].
int RunExportCommand(const std::vector<std::string>& args);

}  // namespace km3

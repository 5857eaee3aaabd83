#pragma once
// The site verb: the catalogue of an archive as a static web site, every page
// reachable by links from index.html: the menus, the documents, a page for each
// device category with its table, a page for each device with its overview,
// specifications, literature, related solutions and families, the searches, whose
// index is a script so that they work from the file system too, a compare page and a
// page about the keys. The site is
// written into a folder beside OUTDIR and renamed to it at the end, so a failure
// leaves nothing half written. With km3's web build the site also holds
// program.html, km3 itself in the page, started on the site's archive. A fault fails with a ToolFailure, a wrong command
// line with a UsageFailure. The parts of the site are described in sitepages.h.

#include <string>
#include <vector>

namespace km3 {

// Operations
// programDir: km3's web build for program.html; empty: the installed one, if any.
int RunSite(const std::string& archivePath, const std::string& outDir, bool pcLook, std::string programDir = {});
// The command line after "site": ARCHIVE OUTDIR [--pc-look] [--program=WEBDIR].
int RunSiteCommand(const std::vector<std::string>& args);

}  // namespace km3

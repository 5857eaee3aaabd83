#pragma once
// The site's folder, written whole or not at all: the files go into a new folder
// beside OUTDIR (beside the folder its links lead to, when it is a link), which then
// takes its place. A site that km3tool wrote there before is replaced only while it
// holds nothing but the files its mark lists; a file, a folder of other files, the
// root, the current folder or a folder holding the archive read is refused and left
// as it is. A fault fails with a ToolFailure naming OUTDIR as given and the reason,
// and leaves OUTDIR as it was, the new folder removed.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace km3 {

// Operations
// fill writes the site's files into the folder it is given; the folder then gets the
// mark of a site written by km3tool, listing every file and folder in it, and takes
// the place of outDir. archivePath is the archive the site is made from.
void WriteSiteFolder(const std::string& outDir, const std::string& archivePath,
                     const std::function<void(const std::filesystem::path&)>& fill);
// One file, its bytes as they are; fails naming the file under OUTDIR.
void WriteSiteFile(const std::filesystem::path& path, std::string_view bytes);

}   // namespace km3

#pragma once
// The site's folder, written whole or not at all: the files go into a new folder
// beside OUTDIR, which then takes OUTDIR's place. A site that km3tool wrote there
// before is replaced whole; a file, or a folder that holds files and no site, is
// refused and left as it is. A fault fails with a ToolFailure naming the path and
// leaves OUTDIR as it was, the new folder removed.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace km3 {

// Operations
// fill writes the site's files into the folder it is given; the folder then gets the
// mark of a site written by km3tool and is renamed to outDir.
void WriteSiteFolder(const std::string& outDir, const std::function<void(const std::filesystem::path&)>& fill);
// One file, its bytes as they are; fails naming the path.
void WriteSiteFile(const std::filesystem::path& path, std::string_view bytes);

}   // namespace km3

#include "tools/web/sitefolder.h"

#include "platform/cp437.h"
#include "tools/km3tool.h"

#include <fstream>
#include <random>
#include <system_error>

namespace km3 {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view SiteMark = ".km3site";   // marks a folder the verb may replace

fs::path TemporaryBeside(const fs::path& outDir) {
    std::random_device random;
    fs::path parent = outDir.parent_path().empty() ? fs::path(".") : outDir.parent_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path dir = parent / ("." + outDir.filename().string() + ".site-" + std::to_string(random() % 1000000));
        if (fs::create_directory(dir))
            return dir;
    }
    ToolFail(QuotedPath(outDir.string()) + ": cannot make a temporary folder beside it");
}

}   // namespace

void WriteSiteFile(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
        ToolFail(QuotedPath(path.string()) + ": cannot write");
}

void WriteSiteFolder(const std::string& outDir, const std::function<void(const fs::path&)>& fill) {
    fs::path target(outDir);
    while (!target.empty() && target.filename().empty())
        target = target.parent_path();
    if (fs::exists(target) && !fs::is_directory(target))
        ToolFail(QuotedPath(outDir) + ": exists and is no folder");
    // Only an empty folder, or a site written here before, is replaced.
    if (fs::is_directory(target) && !fs::is_empty(target) && !fs::exists(target / SiteMark))
        ToolFail(QuotedPath(outDir) + ": a folder that holds files and no site written by km3tool; not replaced");
    fs::path temporary = TemporaryBeside(target);
    try {
        fill(temporary);
        WriteSiteFile(temporary / SiteMark, "A site written by km3tool; km3tool site replaces it whole.\n");
        // A site written before is replaced whole.
        fs::path old;
        if (fs::exists(target)) {
            old = TemporaryBeside(target);
            fs::remove(old);
            fs::rename(target, old);
        }
        fs::rename(temporary, target);
        if (!old.empty())
            fs::remove_all(old);
    } catch (...) {
        std::error_code ignored;
        fs::remove_all(temporary, ignored);
        throw;
    }
}

}   // namespace km3

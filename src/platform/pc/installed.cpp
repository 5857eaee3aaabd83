// Where the installed program finds its catalogue: the installation's data folder,
// reached from the program's own place by the path the build reckoned from the
// binary folder to it, so that an installation moved elsewhere (another prefix, a
// package unpacked into a folder) still finds its own.

#include "platform/pc/files.h"

#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace km3 {

std::string InstalledCatalogueDir() {
#ifdef KM3_DATA_FROM_BIN
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return std::string();
    std::filesystem::path dir = (self.parent_path() / KM3_DATA_FROM_BIN).lexically_normal();
    struct stat info {};
    if (::stat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return std::string();
    return dir.string();
#else
    return std::string();
#endif
}

}  // namespace km3

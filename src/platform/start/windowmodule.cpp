#include "platform/start/windowmodule.h"

#include <dlfcn.h>

#include <filesystem>
#include <string>

#include "platform/pc/programend.h"

#ifndef KM3_WINDOW_FROM_BIN
#define KM3_WINDOW_FROM_BIN "../lib/km3/modules"
#endif

namespace km3 {

namespace {

// The window console's module: beside the program in a build, in the library folder
// of an installation.
std::string WindowModulePath() {
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    std::filesystem::path folder = error ? std::filesystem::path(".") : program.parent_path();
    std::filesystem::path beside = folder / WindowModuleName;
    if (std::filesystem::exists(beside, error))
        return beside.string();
    return (folder / KM3_WINDOW_FROM_BIN / WindowModuleName).lexically_normal().string();
}

}  // namespace

std::unique_ptr<Console> LoadWindowConsole(WindowOptions options) {
    std::string path = WindowModulePath();
    // Kept loaded to the end: the console's code is in it.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    void* entry = module != nullptr ? dlsym(module, WindowModuleEntry) : nullptr;
    if (entry == nullptr) {
        const char* why = dlerror();
        HoldMessage("km3: cannot load the window console " + path + ": " + (why != nullptr ? why : "no entry"));
        EndProgram(0, 1);
    }
    return std::unique_ptr<Console>(reinterpret_cast<decltype(&km3_MakeWindowConsole)>(entry)(&options));
}

}  // namespace km3

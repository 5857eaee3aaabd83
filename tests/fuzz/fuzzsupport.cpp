/*
 * Gives the fuzz targets a scratch folder, input splitting and a verdict on each run. The first
 * call of FuzzDir makes the folder and redirects TMPDIR; FuzzSubDir goes through it, so asking for
 * a subfolder is enough to set both up. RunsThrough and Require turn an unwanted result into an
 * abort, while a permitted ProgramEnd leaves its status in StopStatus.
 */
#include "fuzzsupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace km3::fuzz {

namespace {

// Stays -1 until the first permitted stop; a later run that returns normally does not reset it.
int StopStatus = -1;

void RemoveFuzzDir();

std::string MakeFuzzDir() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/km3-fuzz-XXXXXX";
    // mkdtemp writes the chosen name over the X characters, so it needs a writable copy ending in
    // NUL.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) == nullptr) {
        std::perror("km3 fuzz: mkdtemp");
        std::abort();
    }
    // Exit handlers do not run after std::abort, so a failed check leaves the folder behind.
    std::atexit(RemoveFuzzDir);
    ::setenv("TMPDIR", name.data(), 1);
    return std::string(name.data());
}

void RemoveFuzzDir() {
    std::error_code error;
    std::filesystem::remove_all(FuzzDir(), error);
}

}  // namespace

const std::string& FuzzDir() {
    // Never destroyed: the removal at exit still needs the name.
    static const std::string* dir = new std::string(MakeFuzzDir());
    return *dir;
}

std::string FuzzSubDir(std::string_view name) {
    std::string dir = FuzzDir() + "/" + std::string(name);
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    Require(!error, "cannot make a folder for the fuzz target");
    return dir;
}

std::vector<std::string> RecordLines(std::string_view part) {
    std::vector<std::string> lines = SplitParts(part, '\n');
    for (auto& line : lines)
        if (line.size() > 255)
            line.resize(255);
    return lines;
}

std::vector<std::string> SplitParts(std::string_view text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(separator, start);
        parts.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return parts;
        // After a final separator start equals the text's size, where substr still gives an empty
        // part: "a," split at the comma yields "a" and "".
        start = end + 1;
    }
}

bool RunsThrough(const std::function<void()>& fn, std::initializer_list<int> allowed) {
    try {
        fn();
    } catch (const ProgramEnd& end) {
        // An empty list permits no status, so any ProgramEnd aborts.
        for (int status : allowed)
            if (end.Status == status) {
                StopStatus = end.Status;
                return false;
            }
        std::fprintf(stderr, "km3 fuzz: the program ended with status %d, which this target does not allow\n",
                     end.Status);
        for (const auto& line : HeldMessages())
            std::fprintf(stderr, "  held: %s\n", line.c_str());
        std::abort();
    }
    return true;
}

void Require(bool condition, std::string_view what) {
    if (condition)
        return;
    std::fprintf(stderr, "km3 fuzz: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

int LastStopStatus() { return StopStatus; }

}  // namespace km3::fuzz

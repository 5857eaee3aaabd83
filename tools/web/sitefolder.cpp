#include "tools/web/sitefolder.h"

#include "platform/cp437.h"
#include "platform/outfile.h"
#include "tools/km3tool.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <system_error>
#include <vector>

namespace km3 {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view SiteMark = ".km3site";   // marks a folder the verb may replace
constexpr std::string_view MarkHeading =
    "A site written by km3tool; km3tool site replaces it whole while it holds only these files:";
constexpr int MaxLinks = 40;

std::string ShownOutDir;   // OUTDIR as the command line gave it, for the messages
fs::path Building;         // the folder being filled, which no message names

[[noreturn]] void SiteFail(const std::string& reason) {
    ToolFail((ShownOutDir.empty() ? std::string("\"\"") : QuotedPath(ShownOutDir)) + ": cannot write the site: " + reason);
}

// The folder that OUTDIR names, absolute, with its links followed, a link to a
// folder not yet made too. Mended: the site replaces what a link leads to, as every
// other output does, instead of the link.
fs::path SiteTarget(std::string given) {
    // Mended: trailing slashes are cut down to the root, never past it.
    while (given.size() > 1 && given.back() == '/')
        given.pop_back();
    std::error_code error, missing;   // a missing path is no fault here
    fs::path path = fs::absolute(given, error);
    for (int links = 0; !error && fs::is_symlink(fs::symlink_status(path, missing)); ++links) {
        if (links == MaxLinks)
            SiteFail(std::strerror(ELOOP));
        fs::path next = fs::read_symlink(path, error);
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    fs::path target = error ? fs::path() : fs::weakly_canonical(path, error);
    if (error)
        SiteFail("cannot follow the path: " + error.message());
    return target.filename().empty() ? target.parent_path() : target;
}

bool IsInside(const fs::path& path, const fs::path& folder) {
    return std::mismatch(folder.begin(), folder.end(), path.begin(), path.end()).first == folder.end();
}

// The files and folders under dir, as paths relative to it, in order.
std::vector<std::string> EntriesOf(const fs::path& dir) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::recursive_directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
        bool folder = fs::is_directory(it->symlink_status(error));
        names.push_back(it->path().lexically_relative(dir).generic_string() + (folder ? "/" : ""));
    }
    if (error)
        SiteFail("cannot read what it holds: " + error.message());
    std::sort(names.begin(), names.end());
    return names;
}

// What the mark lists, or nothing when there is no mark.
std::set<std::string> MarkedNames(const fs::path& dir, bool& marked) {
    std::set<std::string> names;
    std::ifstream mark(dir / SiteMark);
    std::error_code error;
    marked = fs::is_regular_file(fs::symlink_status(dir / SiteMark, error));
    std::string line;
    for (bool heading = true; std::getline(mark, line); heading = false)
        if (!heading)
            names.insert(line);
    return names;
}

// Mended: only a folder that is empty, or holds a site km3tool wrote and nothing
// else, is replaced; a file added there by hand (a style sheet, a copy of the
// archive) would be lost with it.
void RefuseStrangers(const fs::path& target) {
    bool marked = false;
    std::set<std::string> written = MarkedNames(target, marked);
    for (const std::string& name : EntriesOf(target)) {
        if (name == SiteMark || written.contains(name))
            continue;
        if (!marked)
            SiteFail("a folder that holds files and no site written by km3tool (" + QuotedPath(name) +
                     "); not replaced");
        SiteFail("it holds " + QuotedPath(name) + ", which km3tool did not write there; not replaced");
    }
}

// The mark: every file and folder the site holds, taken from the folder as filled.
void WriteMark(const fs::path& dir) {
    std::string text = std::string(MarkHeading) + "\n";
    for (const std::string& name : EntriesOf(dir))
        text += name + "\n";
    WriteSiteFile(dir / SiteMark, text);
}

fs::path FolderBeside(const fs::path& target) {
    std::string pattern = (target.parent_path() / ("." + target.filename().string() + ".site-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
        SiteFail("cannot make a folder beside it: " + std::string(std::strerror(errno)));
    return pattern;
}

void PutInPlace(const fs::path& target) {
    std::error_code error;
    fs::path old;
    if (fs::exists(fs::symlink_status(target))) {
        old = FolderBeside(target);
        fs::rename(target, old, error);   // onto the empty folder just made
        if (error) {
            fs::remove(old);
            SiteFail("cannot move the earlier site aside: " + error.message());
        }
    }
    fs::rename(Building, target, error);
    if (error) {
        std::error_code ignored;
        if (!old.empty())
            fs::rename(old, target, ignored);
        SiteFail("cannot move the new site in place: " + error.message());
    }
    if (!old.empty())
        fs::remove_all(old, error);
    if (error)
        SiteFail("the new site is in place, but the earlier one is left beside it: " + error.message());
}

}   // namespace

void WriteSiteFile(const fs::path& path, std::string_view bytes) {
    std::string shown = path.string();
    if (!Building.empty() && IsInside(path, Building))
        shown = (fs::path(ShownOutDir) / path.lexically_relative(Building)).string();
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    int error = fd < 0 ? errno : WriteAll(fd, bytes);
    if (fd >= 0 && ::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0)
        ToolFail(QuotedPath(shown) + ": cannot write: " + std::strerror(error));
}

void WriteSiteFolder(const std::string& outDir, const std::string& archivePath,
                     const std::function<void(const fs::path&)>& fill) {
    ShownOutDir = outDir;
    Building.clear();
    if (outDir.empty())
        SiteFail("an empty name names no folder");
    fs::path target = SiteTarget(outDir);
    // Mended: the folder is replaced whole, so the root, the current folder and a
    // folder holding the archive read are refused before anything is written.
    if (target == target.root_path())
        SiteFail("it is the root folder");
    std::error_code error;
    fs::path here = fs::current_path(error);
    if (!error && IsInside(here, target))
        SiteFail("it is the current folder or holds it; name it from outside");
    fs::file_status status = fs::status(target, error);
    if (fs::exists(status) && !fs::is_directory(status))
        SiteFail("it exists and is no folder");
    fs::path archive = fs::canonical(archivePath, error);
    if (!error && IsInside(archive, target))
        SiteFail("it holds the archive " + QuotedPath(archivePath) + " that the site is made from; not replaced");
    if (fs::is_directory(status))
        RefuseStrangers(target);
    fs::create_directories(target.parent_path(), error);
    if (error)
        SiteFail("cannot make the folder it goes in: " + error.message());

    // The new folder is made private; it gets the mode of the site it replaces, or a
    // new folder's, so that a web server reads it as before.
    mode_t mask = ::umask(0);
    ::umask(mask);
    fs::perms mode = fs::is_directory(status) ? status.permissions() : static_cast<fs::perms>(0777 & ~mask);
    Building = FolderBeside(target);
    fs::permissions(Building, mode, error);
    try {
        fill(Building);
        WriteMark(Building);
        PutInPlace(target);
    } catch (const fs::filesystem_error& failure) {
        std::error_code ignored;
        fs::remove_all(Building, ignored);
        Building.clear();
        SiteFail(failure.code().message());
    } catch (...) {
        std::error_code ignored;
        fs::remove_all(Building, ignored);
        Building.clear();
        throw;
    }
    Building.clear();
}

}   // namespace km3

// DOS-like files. Names are matched as DOS matched them: an existing file whose
// name differs only in letter case is found when no exact match exists, each
// component of the path on its own.

#include "platform/pc/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "platform/outfile.h"

namespace km3 {

void NoteFileError();
void NoteFileKind(std::string reason);

namespace {

std::map<int, int> OpenFiles;   // handle -> descriptor
int NextHandle = 5;             // DOS gave the first free handle after the standard five

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

bool Exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// The entry of dir whose name matches name apart from letter case, exact match first.
std::string MatchInDirectory(const std::string& dir, const std::string& name) {
    std::string exact = dir.empty() ? name : (dir == "/" ? "/" + name : dir + "/" + name);
    if (Exists(exact) || name == "." || name == "..")
        return exact;
    DIR* listing = ::opendir(dir.empty() ? "." : dir.c_str());
    if (listing == nullptr)
        return exact;
    std::string found = exact;
    while (dirent* entry = ::readdir(listing)) {
        if (SameIgnoringCase(entry->d_name, name)) {
            found = dir.empty() ? entry->d_name : (dir == "/" ? "/" + std::string(entry->d_name) : dir + "/" + entry->d_name);
            break;
        }
    }
    ::closedir(listing);
    return found;
}

}  // namespace

// The path under which the file is found, or the path as given when none matches.
std::string ResolvePath(std::string_view path) {
    std::string given(path);
    if (given.empty() || Exists(given))
        return given;
    std::string result = given[0] == '/' ? "/" : "";
    size_t pos = given[0] == '/' ? 1 : 0;
    while (pos <= given.size()) {
        size_t slash = given.find('/', pos);
        std::string part = given.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
        if (!part.empty())
            result = MatchInDirectory(result, part);
        if (slash == std::string::npos)
            break;
        pos = slash + 1;
    }
    return result;
}

bool FileExists(std::string_view path) {
    struct stat info {};
    std::string resolved = ResolvePath(path);
    return ::stat(resolved.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsDirectory(std::string_view path) {
    struct stat info {};
    std::string resolved = ResolvePath(path);
    return ::stat(resolved.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool PathExists(std::string_view path) {
    return Exists(ResolvePath(path));
}

// Mended: only a regular file is opened, and never with a blocking open: a FIFO or a
// device named as the archive or the settings file is refused with its kind, where
// the open would have waited for a writer that never comes.
FileHandle OpenForReading(std::string_view path) {
    std::string resolved = ResolvePath(path);
    // The kind is told before the open, so that no device is ever opened; the open's
    // own check below holds if the name changes in between.
    struct stat before {};
    if (::stat(resolved.c_str(), &before) == 0 && !S_ISREG(before.st_mode)) {
        NoteFileKind(NotRegularReason(before.st_mode));
        return -1;
    }
    int fd = ::open(resolved.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        NoteFileError();
        return -1;
    }
    struct stat info {};
    bool known = ::fstat(fd, &info) == 0;
    if (!known || !S_ISREG(info.st_mode)) {
        if (known)
            NoteFileKind(NotRegularReason(info.st_mode));
        else
            NoteFileError();
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    int handle = NextHandle++;
    OpenFiles[handle] = fd;
    return handle;
}

FileHandle CreateFile(std::string_view path) {
    std::string resolved = ResolvePath(path);
    int fd = ::open(resolved.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        NoteFileError();
        return -1;
    }
    int handle = NextHandle++;
    OpenFiles[handle] = fd;
    return handle;
}

long ReadBlock(FileHandle handle, uint8_t* buffer, size_t count) {
    auto it = OpenFiles.find(handle);
    if (it == OpenFiles.end())
        return -1;
    size_t done = 0;
    while (done < count) {
        ssize_t got = ::read(it->second, buffer + done, count - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            NoteFileError();
            return -1;
        }
        if (got == 0)
            break;
        done += static_cast<size_t>(got);
    }
    return static_cast<long>(done);
}

bool SeekFile(FileHandle handle, int64_t offset) {
    auto it = OpenFiles.find(handle);
    if (it == OpenFiles.end() || offset < 0)
        return false;
    return ::lseek(it->second, static_cast<off_t>(offset), SEEK_SET) == static_cast<off_t>(offset);
}

bool WriteBlock(FileHandle handle, const uint8_t* data, size_t count) {
    auto it = OpenFiles.find(handle);
    if (it == OpenFiles.end())
        return false;
    size_t done = 0;
    while (done < count) {
        ssize_t put = ::write(it->second, data + done, count - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            NoteFileError();
            return false;
        }
        done += static_cast<size_t>(put);
    }
    return true;
}

bool CloseFile(FileHandle handle) {
    auto it = OpenFiles.find(handle);
    if (it == OpenFiles.end())
        return false;
    int result = ::close(it->second);
    if (result != 0)
        NoteFileError();
    OpenFiles.erase(it);
    return result == 0;
}

}  // namespace km3

namespace km3 {

std::string AbsolutePath(std::string_view path) {
    std::error_code error;
    auto absolute = std::filesystem::absolute(std::filesystem::path(ResolvePath(path)), error);
    return error ? std::string(path) : absolute.lexically_normal().string();
}

std::string UserSettingsDir() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/')
        return std::string(config) + "/km3";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0')
        return std::string(home) + "/.config/km3";
    return std::string();
}

bool ArchiveLiesIn(std::string_view dataPath, std::string_view folder) {
    if (folder.empty() || dataPath.empty())
        return false;
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path archiveFolder = fs::path(AbsolutePath(dataPath)).parent_path();
    fs::path archiveReal = fs::weakly_canonical(archiveFolder, error);
    if (error)
        return false;
    fs::path folderReal = fs::weakly_canonical(fs::path(AbsolutePath(folder)), error);
    return !error && archiveReal == folderReal;
}

bool MakeDirectories(std::string_view path) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path), error);
    return !error && IsDirectory(path);
}

}  // namespace km3

namespace km3 {

namespace {
int LastErrno = 0;
std::string LastReason;   // set in place of LastErrno when the fault has no number
}

// Mended: a settings file that is a symlink stays one (the file it leads to is
// replaced, through a temporary file beside that one), and the file keeps its mode;
// the rename used to put a new file with the default mode in the link's place.
bool ReplaceWholeFile(std::string_view path, std::string_view bytes) {
    std::string reason = WriteOutputFile(ResolvePath(path), bytes);
    if (reason.empty())
        return true;
    NoteFileKind(reason);
    return false;
}

void NoteFileError() {
    LastErrno = errno;
    LastReason.clear();
}

void NoteFileKind(std::string reason) {
    LastErrno = 0;
    LastReason = std::move(reason);
}

std::string LastFileError() {
    if (!LastReason.empty())
        return LastReason;
    return LastErrno == 0 ? std::string("unknown error") : std::strerror(LastErrno);
}

}  // namespace km3

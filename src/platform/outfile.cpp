/*
 * Resolves the name to its final target, fills a temporary file in that target's directory, then
 * renames it into place. Sharing the directory matters because a rename cannot cross file systems.
 * The first error number is kept through the later steps and turned into text at the end.
 */
#include "platform/outfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace km3 {

namespace {

constexpr int MaxLinks = 40;

std::string DirectoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return "a directory";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a regular file";
}

mode_t NewFileMode() {
    // The mask can be read only by setting it, so the next call puts it back. A mask of 022 gives
    // 0644.
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

std::string NotRegularReason(unsigned mode) {
    return std::string("it is ") + KindOf(static_cast<mode_t>(mode)) + ", not a regular file";
}

std::string OutputTarget(const std::string& path, std::string& reason) {
    std::string target = path;
    for (int links = 0;; ++links) {
        struct stat info {};
        if (::lstat(target.c_str(), &info) != 0) {
            // A missing file is a valid target, also at the end of a dangling link: it will be
            // created.
            if (errno == ENOENT)
                return target;
            reason = std::strerror(errno);
            return std::string();
        }
        if (S_ISREG(info.st_mode))
            return target;
        if (!S_ISLNK(info.st_mode)) {
            reason = NotRegularReason(info.st_mode);
            return std::string();
        }
        // Forty links are followed and a forty-first is refused, which also ends a loop of links.
        if (links == MaxLinks) {
            reason = std::strerror(ELOOP);
            return std::string();
        }
        // The spare byte exposes truncation: a result that fills the buffer may be cut short and
        // is refused. A reported size of 0 gets room for 255.
        std::vector<char> link(static_cast<size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
        ssize_t length = ::readlink(target.c_str(), link.data(), link.size());
        if (length < 0 || static_cast<size_t>(length) >= link.size()) {
            reason = length < 0 ? std::strerror(errno) : "the link changed while it was read";
            return std::string();
        }
        std::string next(link.data(), static_cast<size_t>(length));
        // A relative link counts from the link's own directory: /a/b pointing to c leads to /a/c.
        target = next.starts_with('/') ? next : DirectoryOf(target) + "/" + next;
    }
}

int WriteAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return put < 0 ? errno : ENOSPC;
        done += static_cast<size_t>(put);
    }
    return 0;
}

std::string WriteOutputFile(const std::string& path, std::string_view bytes) {
    std::string reason;
    std::string target = OutputTarget(path, reason);
    if (target.empty())
        return reason;
    struct stat old {};
    mode_t mode = ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : NewFileMode();

    std::string name = target.substr(target.rfind('/') == std::string::npos ? 0 : target.rfind('/') + 1);
    std::string temporary = DirectoryOf(target) + "/." + name + ".XXXXXX";
    // Fills in the X's in place and creates the file with mode 0600, hence the fchmod below.
    int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return std::strerror(errno);
    int error = WriteAll(fd, bytes);
    if (error == 0 && ::fchmod(fd, mode) != 0)
        error = errno;
    // Closing can report a delayed write error, so it must precede the rename; an earlier error is
    // kept.
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0)
        error = errno;
    // The saved number is used because unlink may change errno.
    if (error != 0) {
        ::unlink(temporary.c_str());
        return std::strerror(error);
    }
    return std::string();
}

}  // namespace km3

#include "tools/km3tool.h"

#include "platform/cp437.h"
#include "platform/outfile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace km3 {

#ifdef KM3_VERSION
const char* const ToolVersion = KM3_VERSION;
#else
const char* const ToolVersion = "3.02";
#endif

void ToolFail(std::string text) {
    throw ToolFailure{std::move(text)};
}

std::string SourcePlace(std::string_view fileName, int lineNo) {
    return std::string(fileName) + ":" + std::to_string(lineNo);
}

void SourceFail(std::string_view fileName, int lineNo, std::string_view what) {
    ToolFail(SourcePlace(fileName, lineNo) + ": " + std::string(what));
}

int DataFileNoOf(std::string_view memberName) {
    for (int fileNo = 1; fileNo <= DataFile::LastLoaded; ++fileNo)
        if (UpperName(DataFileNames[fileNo]) == memberName)
            return fileNo;
    return 0;
}

void CheckMemberName(std::string_view name, std::string_view where) {
    std::string shown = "member name \"" + QuotedUtf8(name) + "\" (from " + std::string(where) + ")";
    if (name.empty())
        ToolFail("empty member name (from " + std::string(where) + ")");
    if (name.size() > MemberNameLength)
        ToolFail(shown + " is longer than " + std::to_string(MemberNameLength) +
                 " characters; the program keeps only " + std::to_string(MemberNameLength));
    for (char c : name) {
        if (c < '!' || c > '~')
            ToolFail(shown + " may hold only printable ASCII characters without blanks");
        // Faithful to the program: it upper-cases only the name it is asked for,
        // so a stored lower-case letter could never be found.
        if (c >= 'a' && c <= 'z')
            ToolFail(shown + " holds a lower-case letter; the program could never open it");
    }
}

void AppendWord(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

std::string Padded(std::string text, size_t width) {
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

std::string PaddedLeft(const std::string& text, size_t width) {
    return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

void CreateDirectory(const std::string& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error)
        ToolFail(QuotedPath(dir) + ": cannot create the directory: " + error.message());
}

std::vector<uint8_t> ReadWholeFile(const std::string& path) {
    // Mended: a directory opens for reading on Linux and then reads as nothing; it
    // is named as what it is.
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        ToolFail(QuotedPath(path) + ": cannot read: it is a directory, not a file");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        ToolFail(QuotedPath(path) + ": cannot open: " + std::strerror(errno));
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        ToolFail(QuotedPath(path) + ": cannot read");
    return bytes;
}

void WriteWholeFile(const std::string& path, std::span<const uint8_t> bytes, std::string_view shown) {
    // Mended: an output replaces only a regular file (or the one a symlink leads to),
    // through a temporary file and a rename; a device, FIFO or directory is refused.
    std::string reason =
        WriteOutputFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!reason.empty())
        ToolFail((shown.empty() ? QuotedPath(path) : std::string(shown)) + ": cannot write: " + reason);
}

}   // namespace km3

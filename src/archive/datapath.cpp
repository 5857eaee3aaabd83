#include "archive/datapath.h"

#include <vector>

#include "platform/cp437.h"
#include "platform/machine.h"

namespace km3 {

namespace {

// Whether prefix + ".DAT" opens; why not, in words, when it does not.
bool ArchiveThere(const std::string& prefix, std::string& reason) {
    FileHandle file = OpenForReading(prefix + ".DAT");
    if (file < 0) {
        reason = LastFileError();
        return false;
    }
    CloseFile(file);
    return true;
}

// How a message names the archive of prefix: the file found, else the name looked for.
std::string ArchiveShownAs(const std::string& prefix) {
    return QuotedPath(ResolvePath(prefix + ".DAT"));
}

bool EndsInDat(const std::string& path) {
    if (path.size() < 4 || path[path.size() - 4] != '.')
        return false;
    for (size_t i = 1; i < 4; ++i)
        if ((path[path.size() - 4 + i] | 0x20) != "dat"[i - 1])
            return false;
    return true;
}

// Mended: the line that says why --data found no archive names the file as it was
// given, with what it is, wherever the path names a file: a device or a file whose
// name lacks the extension was reported as a missing PATH.DAT, and x.dat as x.DAT.
// Only a directory, or a path with nothing there, names the archive looked for.
std::string DataOptionFailure(const std::string& given, const std::string& prefix, const std::string& reason) {
    std::string head = "km3: --data=" + QuotedPath(given) + ": no archive ";
    if (IsDirectory(given) || given.back() == '/')
        return head + ArchiveShownAs(prefix) + ": " + reason;
    if (EndsInDat(given))
        return head + QuotedPath(ResolvePath(given)) + ": " + reason;
    if (!PathExists(given))
        return head + ArchiveShownAs(prefix) + ": " + reason;
    FileHandle file = OpenForReading(given);
    if (file < 0)
        return head + QuotedPath(ResolvePath(given)) + ": " + LastFileError();
    CloseFile(file);
    return head + QuotedPath(ResolvePath(given)) + ": an archive's name ends in .DAT, and there is no " +
           ArchiveShownAs(prefix);
}

// The prefix that --data names: a directory holding the archive, or the archive
// itself without its extension.
std::string PrefixOfDataOption(const std::string& path, std::string_view baseName) {
    if (IsDirectory(path)) {
        std::string dir = path;
        while (dir.size() > 1 && dir.back() == '/')
            dir.pop_back();
        return (dir == "/" ? "" : dir) + "/" + std::string(baseName);
    }
    size_t slash = path.rfind('/');
    size_t dot = path.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash + 1))
        return path.substr(0, dot);
    return path;
}

// The command as typed, read back from the screen from the cursor leftwards and
// upwards until the end of the prompt.
std::string ScanTypedCommand(std::string_view baseName) {
    int column = CursorCol() - 1;
    int row = CursorRow() - 1;
    std::string path;
    bool reachedTop = false;
    for (;;) {
        uint8_t ch = ReadCharBackward(column, row, reachedTop);
        bool delimiter = PathDelimiters.find(static_cast<char>(ch)) != std::string_view::npos;
        if (ch != ' ' && !delimiter && path.size() < 255)
            path.insert(path.begin(), static_cast<char>(ch));
        if (delimiter || reachedTop)
            break;
    }
    if (reachedTop)
        path = baseName;
    return path;
}

}  // namespace

uint8_t ReadCharBackward(int& column, int& row, bool& reachedTop) {
    SetCursorPos(column + 1, row + 1);
    uint8_t ch = ReadCharAtCursor();
    if (column > 0) {
        --column;
    } else if (row > 0) {
        column = 79;
        --row;
    } else {
        reachedTop = true;
    }
    return ch;
}

std::string FindDataPath(std::string_view baseName) {
    int startCol = CursorCol();
    int startRow = CursorRow();
    const std::string& dataOption = CommandLine().DataOption;
    std::string reason;
    std::vector<std::string> tried;   // for standard error: each place and why it failed
    if (!dataOption.empty()) {
        // Mended: --data names the catalogue; when it is not there, the working
        // directory is not tried in its place.
        std::string path = PrefixOfDataOption(dataOption, baseName);
        if (ArchiveThere(path, reason))
            return path;
        tried.push_back(DataOptionFailure(dataOption, path, reason));
    } else {
        std::string path = ScanTypedCommand(baseName);
        if (path != baseName) {
            if (ArchiveThere(path, reason))
                return path;
            tried.push_back("km3: no archive " + ArchiveShownAs(path) + " (from the command as typed): " + reason);
        }
        path = baseName;
        if (ArchiveThere(path, reason))
            return path;
        tried.push_back("km3: no archive " + ArchiveShownAs(path) + " in the working directory: " + reason);
        if (std::string installed = InstalledCatalogueDir(); !installed.empty()) {
            path = installed + "/" + std::string(baseName);
            if (ArchiveThere(path, reason))
                return path;
            tried.push_back("km3: no archive " + ArchiveShownAs(path) + " (the installed catalogue): " + reason);
        }
    }
    // Mended: the notice starts where the typed command left the cursor instead of
    // over the prompt, where the scan left it.
    SetCursorPos(startCol, startRow);
    std::string first = "Please log onto the drive and/or directory where the Data Disk files are";
    std::string second = "stored.  Type \"" + std::string(baseName) + "\", then press Enter.";
    WriteLine(first);
    WriteLine(second);
    HoldMessage(first);
    HoldMessage(second);
    for (const auto& line : tried)
        HoldDetail(line);
    EndProgram(0, 1);
}

}  // namespace km3

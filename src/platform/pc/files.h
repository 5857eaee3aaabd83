#pragma once
// DOS-like files, the system date and the folders the program keeps things in.
// Names are matched as DOS matched them: opening finds an existing file whose name
// differs only in letter case when no exact match exists. No call stops the
// program: a failure answers -1 or false, and LastFileError says why.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace km3 {

// ---- Files, matched by name as DOS matched them ----

using FileHandle = int;                       // -1 when none
FileHandle OpenForReading(std::string_view path);
FileHandle CreateFile(std::string_view path); // replaces a file whose name differs only in case
bool FileExists(std::string_view path);
bool IsDirectory(std::string_view path);
bool PathExists(std::string_view path);           // anything there: a device or a FIFO too
std::string ResolvePath(std::string_view path);   // the existing name it matches, else as given
std::string AbsolutePath(std::string_view path);
// Writes the file whole in one step: the bytes go to a temporary file beside it,
// which then takes its place, so a failure leaves the old file as it was. A name that
// differs only in case is kept, a symlink is followed and the file it leads to is
// replaced, the mode is kept; a directory, a FIFO or a device is refused. False, with
// LastFileError saying why, when it fails.
bool ReplaceWholeFile(std::string_view path, std::string_view bytes);
// Why the last file operation that failed did so, in words.
std::string LastFileError();
// Reads up to count bytes; returns the number read, or -1 when the read failed.
long ReadBlock(FileHandle handle, uint8_t* buffer, size_t count);
bool SeekFile(FileHandle handle, int64_t offset);
bool WriteBlock(FileHandle handle, const uint8_t* data, size_t count);
bool CloseFile(FileHandle handle);            // false when the data could not be written

// ---- Folders ----

// Where the user's own settings go when the catalogue's folder cannot take them;
// empty when the user has no home.
std::string UserSettingsDir();
bool MakeDirectories(std::string_view path);
// The folder of the catalogue installed with the program (PREFIX/share/km3 beside
// PREFIX/bin/km3), wherever the installation was put; empty when the program runs
// from where it was built and nothing is installed beside it.
std::string InstalledCatalogueDir();
// Whether the archive of the prefix dataPath (KM3 for KM3.DAT) lies in folder itself,
// links followed on both sides; false when folder is empty.
bool ArchiveLiesIn(std::string_view dataPath, std::string_view folder);

// ---- Date ----

struct DosDate { uint16_t Year = 0; uint16_t Month = 0; uint16_t Day = 0; };
DosDate GetDate();

// ---- The platform's side ----

// The date the system gives from now on: date (--date), or today's when none.
void FixDate(std::optional<DosDate> date);

}

#pragma once
// The archive: its directory, read once at start-up, and the operations that
// serve member files by name. Nothing is ever written to it. Every fault stops
// the program with a "*** Error: HugeFile: " line.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace km3 {

// Records
struct BigFileEntry {
    std::string Name;         // as stored, cut to 13 characters
    bool IsOpen = false;
    int64_t Position = 0;     // archive offset of the next byte ReadFile delivers
    uint16_t LastCount = 0;   // bytes delivered by the last ReadFile
    int64_t Start = 0;        // archive offset of the member's first byte
    int64_t End = 0;          // one past the member's last byte
};

// Shared state
// The data disk is the whole run's: found once at start-up, it names the archive that
// every member is read from and the settings file kept beside it.
extern std::string DataPath;  // archive prefix without ".DAT"

// Operations
void StartHugeFile();                              // registers the closing step
void OpenBigFile(std::string_view baseName);      // returns only on success
int16_t OpenFile(std::string_view name);          // 1..N, or -1 when absent
int32_t SizeOfFile(int16_t handle);
void ReadFile(int16_t handle, uint8_t* buffer, uint16_t count, uint16_t& delivered);
[[noreturn]] void HugeFileError(std::string_view text);
// A member's read delivered less than its size: standard error is told where the
// archive ends (the caller stops with its own message).
void NoteMemberCutShort(int16_t handle);

// The loaded directory, for tests and tools; entry h is element h - 1.
const std::vector<BigFileEntry>& Directory();
// Forgets the archive (closing it), so that a test can open another one.
void ResetHugeFile();

}

#include "archive/hugefile.h"

#include <algorithm>
#include <array>

#include "archive/datapath.h"
#include "catalog/directory.h"
#include "platform/cp437.h"
#include "platform/machine.h"

namespace km3 {

std::string DataPath;

namespace {

constexpr size_t BufferSize = 2048;
constexpr int16_t HighestHandle = 1000;

FileHandle Archive = -1;
bool ArchiveOpen = false;
uint16_t MemberCount = 0;
uint16_t HeaderLength = 0;
std::vector<BigFileEntry> Entries;   // handle h is Entries[h - 1]
int64_t DirectoryMemory = 0;          // taken from the budget for Entries
std::string ArchiveName;              // UPPER(baseName), for the messages

// The directory comes through a 2048-byte buffer; a name or number may straddle
// two fills.
struct DirectoryReader {
    std::array<uint8_t, BufferSize> Buffer{};
    size_t Filled = 0;
    size_t Pos = 0;
    // Counts the bytes handed out, not those fetched into Buffer, so that HeaderLength + Consumed
    // is the true archive offset even when the last fill ran on into member data.
    int64_t Consumed = 0;
};

// The archive as a message on standard error names it: the file that was opened.
std::string ArchiveFile() { return QuotedPath(ResolvePath(DataPath + ".DAT")); }

// Mended: an archive that ends early, or a read that fails, stops with a message
// in the module's own style instead of an unexplained run-time error; standard
// error also names the file and where it ends.
[[noreturn]] void EndsEarly(std::string_view where, int64_t offset) {
    // The detail must be held first, because HugeFileError does not return.
    HoldDetail("km3: the archive " + ArchiveFile() + " ends inside its " + std::string(where) + " at offset " +
               std::to_string(offset));
    HugeFileError(ArchiveName + " ends inside its " + std::string(where) + ".");
}

[[noreturn]] void ReadFailed() {
    HoldDetail("km3: cannot read the archive " + ArchiveFile() + ": " + LastFileError());
    HugeFileError("Read error in " + ArchiveName + ".");
}

uint8_t NextDirectoryByte(DirectoryReader& in) {
    if (in.Pos >= in.Filled) {
        long got = km3::ReadBlock(Archive, in.Buffer.data(), BufferSize);
        if (got < 0)
            ReadFailed();
        if (got == 0)
            EndsEarly("directory", HeaderLength + in.Consumed);
        in.Filled = static_cast<size_t>(got);
        in.Pos = 0;
    }
    ++in.Consumed;
    return in.Buffer[in.Pos++];
}

// Faithful: the header's length is kept in 16 bits. The directory is read on from
// where the header ended, but the members are placed from the length kept: behind a
// header of 64 KB or more each one is looked for a multiple of 64 KB too early.
uint16_t SkipHeader() {
    HeaderScan scan;
    for (;;) {
        uint8_t byte = 0;
        long got = km3::ReadBlock(Archive, &byte, 1);
        if (got < 0)
            ReadFailed();
        if (got == 0)
            EndsEarly("header", static_cast<uint16_t>(scan.Length));
        if (EndsHeader(scan, byte))
            return static_cast<uint16_t>(scan.Length);
    }
}

// Called by both the end step and ResetHugeFile; the flag makes a second call, or one with no
// archive opened, do nothing.
void CloseArchive() {
    if (ArchiveOpen)
        CloseFile(Archive);
    ArchiveOpen = false;
    Archive = -1;
}

void CheckHandle(std::string_view operation, int16_t handle) {
    // Mended: a handle that names no entry of the directory stops here instead of
    // reading memory outside the directory.
    if (handle < 1 || handle > HighestHandle || handle > static_cast<int>(Entries.size()))
        HugeFileError(std::string(operation) + ": Invalid file handle = " + std::to_string(handle) + ".");
}

}  // namespace

void HugeFileError(std::string_view text) { StopWithReport("*** Error: HugeFile: " + std::string(text)); }

void StartHugeFile() {
    RegisterEndStep([](const ProgramEnd&) { CloseArchive(); });
}

void ResetHugeFile() {
    CloseArchive();
    Entries.clear();
    GiveMemory(DirectoryMemory);
    // Zeroed so that a second reset does not give the same memory back twice.
    DirectoryMemory = 0;
    MemberCount = 0;
    HeaderLength = 0;
    DataPath.clear();
}

void OpenBigFile(std::string_view baseName) {
    ArchiveName = UpperName(baseName.substr(0, 255));
    DataPath = FindDataPath(baseName);
    Archive = OpenForReading(DataPath + ".DAT");
    if (Archive < 0) {
        HoldDetail("km3: cannot open the archive " + ArchiveFile() + ": " + LastFileError());
        HugeFileError(ArchiveName + " file not found.");
    }
    ArchiveOpen = true;

    HeaderLength = SkipHeader();
    DirectoryReader in;
    auto nextByte = [&in] { return NextDirectoryByte(in); };
    MemberCount = ReadMemberCount(nextByte);

    int64_t need = DirectoryEntryMemory * MemberCount;
    if (MemoryAvailable() < need) {
        HoldDetail("km3: the directory of " + ArchiveFile() + " (" + std::to_string(MemberCount) + " members) needs " +
                   std::to_string(need) + " bytes; " + std::to_string(MemoryAvailable()) +
                   " are free (--memory=BYTES gives the program more)");
        HugeFileError("Insufficient memory to initialize " + ArchiveName + ".");
    }
    if (need > DirectoryMemoryLimit) {
        HoldDetail("km3: the archive " + ArchiveFile() + " has " + std::to_string(MemberCount) +
                   " members; its directory holds at most " + std::to_string(MemberLimit));
        HugeFileError("Too many files in " + ArchiveName + ".");
    }
    TakeMemory(need);
    DirectoryMemory = need;

    Entries.assign(MemberCount, BigFileEntry{});
    std::vector<int32_t> sizes(MemberCount);
    for (uint16_t i = 0; i < MemberCount; ++i) {
        Entries[i].Name = KeptName(ReadPackedName(nextByte));
        sizes[i] = ReadPackedNumber(nextByte);
    }
    int64_t offset = HeaderLength + in.Consumed;
    for (uint16_t i = 0; i < MemberCount; ++i) {
        Entries[i].Start = offset;
        Entries[i].Position = offset;
        Entries[i].End = offset + sizes[i];
        Entries[i].IsOpen = false;
        offset = Entries[i].End;
    }
}

int16_t OpenFile(std::string_view name) {
    if (!ArchiveOpen)
        HugeFileError("OpenFile: Big file not open.");
    int entryNo = OpenedEntry(Entries, name);
    if (entryNo == 0)
        return -1;
    BigFileEntry& entry = Entries[static_cast<size_t>(entryNo - 1)];
    entry.IsOpen = true;
    entry.Position = entry.Start;
    return static_cast<int16_t>(entryNo);
}

int32_t SizeOfFile(int16_t handle) {
    CheckHandle("SizeOfFile", handle);
    const BigFileEntry& entry = Entries[static_cast<size_t>(handle - 1)];
    if (!entry.IsOpen)
        HugeFileError("SizeOfFile: File " + std::to_string(handle) + " file not open.");
    // Taken from the directory, so it is the full size even when the archive ends before the
    // member does.
    return static_cast<int32_t>(entry.End - entry.Start);
}

// Delivers at most count bytes and never passes the member's end: a member of 5000 bytes read 2048
// at a time gives 2048, 2048, 904 and then 0. Less than expected before that end means the archive
// itself stops short, which is left to the caller to notice.
void ReadFile(int16_t handle, uint8_t* buffer, uint16_t count, uint16_t& delivered) {
    CheckHandle("ReadFile", handle);
    BigFileEntry& entry = Entries[static_cast<size_t>(handle - 1)];
    delivered = 0;
    if (entry.Position < entry.End && count > 0) {
        int64_t wanted = std::min<int64_t>(count, entry.End - entry.Position);
        if (!SeekFile(Archive, entry.Position))
            ReadFailed();
        long got = km3::ReadBlock(Archive, buffer, static_cast<size_t>(wanted));
        if (got < 0)
            ReadFailed();
        delivered = static_cast<uint16_t>(got);
        entry.Position += got;
    }
    entry.LastCount = delivered;
}

// Mended: the member named is the first whose bytes run past the archive's end, as
// km3tool check names it; the member being read (the logo, read first) may lie
// wholly behind it, and naming only that one blamed a member that is not at fault.
void NoteMemberCutShort(int16_t handle) {
    CheckHandle("ReadFile", handle);
    // The archive's length: the first offset whose byte cannot be read.
    auto byteThere = [](int64_t offset) {
        uint8_t byte = 0;
        return SeekFile(Archive, offset) && km3::ReadBlock(Archive, &byte, 1) == 1;
    };
    int64_t low = 0;
    int64_t high = std::max<int64_t>(Entries.back().End, 0);
    while (low < high) {
        int64_t middle = low + (high - low) / 2;
        if (byteThere(middle))
            low = middle + 1;
        else
            high = middle;
    }
    size_t cutNo = static_cast<size_t>(handle - 1);
    for (size_t i = 0; i < cutNo; ++i)
        if (Entries[i].End > low) {
            cutNo = i;
            break;
        }
    const BigFileEntry& cut = Entries[cutNo];
    int64_t there = std::clamp<int64_t>(low - cut.Start, 0, cut.End - cut.Start);
    std::string line = "km3: the archive " + ArchiveFile() + " ends inside member " + std::to_string(cutNo + 1) +
                       " (" + QuotedBytes(cut.Name) + ") at offset " + std::to_string(cut.Start + there) + " (" +
                       std::to_string(there) + " of its " + std::to_string(cut.End - cut.Start) + " bytes are there)";
    if (cutNo != static_cast<size_t>(handle - 1))
        line += "; member " + std::to_string(handle) + " (" + QuotedBytes(Entries[static_cast<size_t>(handle - 1)].Name) +
                "), which was being read, lies after it";
    HoldDetail(line);
}

const std::vector<BigFileEntry>& Directory() { return Entries; }

}  // namespace km3

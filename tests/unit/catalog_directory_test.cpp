// The archive's layout as one rule for the program and km3tool: the end of the
// header, packed numbers and names read from bytes that may end anywhere, the names
// the program keeps and opens, the member limit; and the program's directory and
// km3tool's read alike from whole, cut and damaged archives.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <stdexcept>

#include "archive/hugefile.h"
#include "catalog/directory.h"
#include "platform/cp437.h"
#include "testsupport.h"
#include "tools/archive/archivefile.h"
#include "tools/km3tool.h"

namespace km3 {
namespace {

using test::Bytes;

// A byte source over bytes that throws where they end, as the readers' callers stop.
struct EndOfBytes {};

struct Source {
    const Bytes& bytes;
    size_t pos = 0;
    uint8_t operator()() {
        if (pos >= bytes.size())
            throw EndOfBytes{};
        return bytes[pos++];
    }
};

TEST(CatalogDirectory, FindsTheEndOfTheHeader) {
    struct Case { Bytes bytes; size_t length; };
    const Case cases[] = {
        {{'D', 'A', 'T', 'A', 0x1A, 0x00, 0x01}, 6},
        {{0x1A, 0x1A, 0x1A}, 2},          // the byte after the end is any byte, 1Ah too
        {{0x1A, 0x00}, 2},
        {{'D', 'A', 'T', 'A', 0x1A}, 0},  // the byte after 1Ah is missing
        {{'D', 'A', 'T', 'A'}, 0},
        {{}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(HeaderLengthOf(c.bytes), c.length);
        // Byte by byte, as the program reads it: the header ends at the same byte.
        HeaderScan scan;
        size_t ended = 0;
        for (size_t i = 0; i < c.bytes.size() && ended == 0; ++i)
            if (EndsHeader(scan, c.bytes[i]))
                ended = i + 1;
        EXPECT_EQ(ended, c.length);
    }
}

TEST(CatalogDirectory, ReadsPackedNumbersAndNames) {
    struct NumberCase { Bytes bytes; int32_t value; uint16_t count; size_t used; };
    const NumberCase numbers[] = {
        {{0x00}, 0, 0, 1},
        {{0x01, 0x03}, 3, 3, 2},
        {{0x02, 0xE8, 0x03}, 1000, 1000, 3},
        {{0x03, 0x70, 0x11, 0x01}, 70000, 4464, 4},              // the count keeps the low 16 bits
        {{0x04, 0xFF, 0xFF, 0xFF, 0xFF}, -1, 0xFFFF, 5},         // a signed 32-bit number
        {{0x05, 0x01, 0x00, 0x00, 0x00, 0x09, 0x42}, 1, 1, 6},   // bytes after the fourth do not count
    };
    for (const NumberCase& c : numbers) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        Source in{c.bytes};
        EXPECT_EQ(ReadPackedNumber(in), c.value);
        EXPECT_EQ(in.pos, c.used);
        Source again{c.bytes};
        EXPECT_EQ(ReadMemberCount(again), c.count);
    }
    struct NameCase { Bytes bytes; std::string name; std::string kept; };
    const NameCase names[] = {
        {{0x00}, "", ""},
        {{0x05, 'A', '.', 'T', 'X', 'T', 0x01}, "A.TXT", "A.TXT"},
        {{0x10, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P'},
         "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLM"},
        {{0x02, 'a', 0x00}, std::string("a\0", 2), std::string("a\0", 2)},
    };
    for (const NameCase& c : names) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        Source in{c.bytes};
        std::string name = ReadPackedName(in);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(KeptName(name), c.kept);
    }
}

TEST(CatalogDirectory, StopsWhereTheBytesEnd) {
    // Every prefix of a number and of a name that is cut: the reader asks for the byte
    // after the last and its caller stops it, never reading beyond.
    const Bytes whole[] = {{0x03, 0x70, 0x11, 0x01}, {0x05, 'A', '.', 'T', 'X', 'T'}, {0xFF}};
    for (const Bytes& bytes : whole)
        for (size_t cut = 0; cut < bytes.size(); ++cut) {
            SCOPED_TRACE(testing::PrintToString(bytes) + " cut to " + std::to_string(cut));
            Bytes part(bytes.begin(), bytes.begin() + static_cast<long>(cut));
            Source number{part};
            EXPECT_THROW(ReadPackedNumber(number), EndOfBytes);
            EXPECT_EQ(number.pos, part.size());
            Source name{part};
            EXPECT_THROW(ReadPackedName(name), EndOfBytes);
            EXPECT_EQ(name.pos, part.size());
        }
}

TEST(CatalogDirectory, WritesPackedNumbersThatReadBack) {
    struct Case { uint32_t value; Bytes bytes; };
    const Case cases[] = {
        {0, {0x00}},
        {255, {0x01, 0xFF}},
        {256, {0x02, 0x00, 0x01}},
        {65536, {0x03, 0x00, 0x00, 0x01}},
        {0xFFFFFFFF, {0x04, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Bytes out = {0x42};   // what stands before stays
        AppendPackedNumber(out, c.value);
        EXPECT_EQ(Bytes(out.begin() + 1, out.end()), c.bytes);
        Bytes packed(out.begin() + 1, out.end());
        Source in{packed};
        EXPECT_EQ(static_cast<uint32_t>(ReadPackedNumber(in)), c.value);
    }
}

TEST(CatalogDirectory, OpensTheLastEntryOfTheNameInCapitals) {
    struct Entry { std::string Name; };
    const std::vector<Entry> entries = {
        {"MESSAGES.PRO"}, {"low.txt"}, {"ABCDEFGHIJKLMNOP"}, {"TWICE"}, {"TWICE"}, {"A~Z{"}, {""},
    };
    struct Case { std::string asked; int entry; };
    const Case cases[] = {
        {"Messages.Pro", 1},
        {"MESSAGES.PRO", 1},
        {"low.txt", 0},               // a stored small letter is never found
        {"LOW.TXT", 0},
        {"abcdefghijklm", 3},         // the stored name is kept to 13 characters ...
        {"ABCDEFGHIJKLMNOP", 0},      // ... the name asked for is not
        {"twice", 5},
        {"a~z{", 6},                  // only a to z change case
        {"", 7},
        {"MISSING", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        EXPECT_EQ(OpenedEntry(entries, c.asked), c.entry);
    }
    EXPECT_EQ(OpenedEntry(std::vector<Entry>{}, "A"), 0);
    EXPECT_EQ(UpperName("Kelmarn.Big~{}`az\xE4"), "KELMARN.BIG~{}`AZ\xE4");
}

TEST(CatalogDirectory, TheMemberLimitFillsTheDirectoryBlock) {
    EXPECT_EQ(MemberLimit, 935);
    EXPECT_LE(MemberLimit * DirectoryEntryMemory, DirectoryMemoryLimit);
    EXPECT_GT((MemberLimit + 1) * DirectoryEntryMemory, DirectoryMemoryLimit);
}

// ---------------------------------------------------------------- program and km3tool

// What the program's loader made of an archive, or its stop.
struct ProgramDirectory {
    int Status = -1;
    std::vector<BigFileEntry> Entries;
};

ProgramDirectory ProgramRead(const Bytes& archive) {
    std::string dir = test::TempDir("catalog-directory");
    test::WriteFile(dir + "/KM3.DAT", archive);
    test::StartMachine(DefaultMemory, "", dir);
    ProgramDirectory read;
    read.Status = test::StopStatusOf([] { OpenBigFile("KM3"); });
    if (read.Status == -1)
        read.Entries = Directory();
    return read;
}

std::string InSmallLetters(std::string_view name) {
    std::string lower(name);
    for (char& ch : lower)
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
    return lower;
}

// The program's directory, still open, against km3tool's: the same names as the program
// keeps them, the same places, and the same member for a name, the program's OpenFile
// against the checker's look-up: each name as stored, in small letters, as kept, and a
// name of no member.
void ExpectSameEntries(const ProgramDirectory& program, const ArchiveDirectory& tool) {
    ASSERT_EQ(program.Entries.size(), tool.Entries.size());
    std::vector<std::string> names = {"NO SUCH NAME"};
    for (size_t i = 0; i < tool.Entries.size(); ++i) {
        SCOPED_TRACE("entry " + std::to_string(i + 1));
        const ArchiveEntry& entry = tool.Entries[i];
        EXPECT_EQ(program.Entries[i].Name, KeptName(entry.Name));
        EXPECT_EQ(program.Entries[i].Start, entry.Start);
        EXPECT_EQ(program.Entries[i].End, entry.Start + entry.Size);
        names.insert(names.end(), {entry.Name, InSmallLetters(entry.Name), KeptName(entry.Name)});
    }
    for (const std::string& name : names) {
        int checker = OpenedEntry(tool.Entries, name);
        EXPECT_EQ(OpenFile(name), checker == 0 ? -1 : checker) << QuotedBytes(name);
    }
}

// The first member that km3tool refuses, as the program meets it: it loads the
// directory, and a loader that opens the member refuses it there, its size below 0
// or its read short of the size.
void ExpectMemberRefused(const ProgramDirectory& program, const Bytes& archive, const std::string& refusal) {
    auto outside = [&](const BigFileEntry& entry) {
        return entry.End < entry.Start || entry.End > static_cast<int64_t>(archive.size());
    };
    auto refused = std::find_if(program.Entries.begin(), program.Entries.end(), outside);
    ASSERT_NE(refused, program.Entries.end()) << refusal;
    auto memberNo = static_cast<int16_t>(refused - program.Entries.begin() + 1);
    EXPECT_NE(refusal.find("member " + std::to_string(memberNo) + " ("), std::string::npos) << refusal;
    // A later entry of its name, or a small letter in it, keeps the member from being opened.
    if (OpenFile(refused->Name) != memberNo)
        return;
    int32_t size = SizeOfFile(memberNo);
    if (refused->End < refused->Start) {
        EXPECT_LT(size, 0);
        return;
    }
    std::vector<uint8_t> buffer(0xFFFF);
    int64_t got = 0;
    for (uint16_t delivered = 1; delivered > 0 && got < size; got += delivered) {
        auto count = static_cast<uint16_t>(std::min<int64_t>(size - got, 0xFFFF));
        ReadFile(memberNo, buffer.data(), count, delivered);
    }
    EXPECT_LT(got, size);
}

// The archive with the bytes its members lack added at its end, when none has a
// negative size and they are not too many.
std::optional<Bytes> WithMembersWhole(const ProgramDirectory& program, Bytes archive) {
    int64_t end = static_cast<int64_t>(archive.size());
    for (const BigFileEntry& entry : program.Entries) {
        if (entry.End < entry.Start)
            return std::nullopt;
        end = std::max(end, entry.End);
    }
    if (end > static_cast<int64_t>(archive.size()) + (1 << 20))
        return std::nullopt;
    archive.resize(static_cast<size_t>(end), 0);
    return archive;
}

// Where km3tool reads a directory whole, the program loads the same one; where km3tool
// finds the header or the directory cut, the program stops. km3tool alone refuses a
// member that ends past the archive or has a negative size: the program loads the
// directory and refuses the member only when it loads it; with the missing bytes
// added, km3tool reads the directory the program loaded.
void ExpectSameDirectory(const Bytes& archive) {
    ProgramDirectory program = ProgramRead(archive);
    std::optional<ArchiveDirectory> tool;
    std::string refusal;
    try {
        tool = ReadArchiveDirectory(archive, "KM3.DAT");
    } catch (const ToolFailure& failure) {
        refusal = failure.Text;
    }
    if (!tool) {
        bool cut = refusal.find("no end of header") != std::string::npos ||
                   refusal.find("the directory ends inside") != std::string::npos;
        if (cut) {
            EXPECT_EQ(program.Status, 1) << refusal;
            return;
        }
        ASSERT_EQ(program.Status, -1) << refusal;
        ExpectMemberRefused(program, archive, refusal);
        if (std::optional<Bytes> whole = WithMembersWhole(program, archive))
            ExpectSameEntries(program, ReadArchiveDirectory(*whole, "KM3.DAT"));
        return;
    }
    if (tool->Entries.size() > static_cast<size_t>(MemberLimit)) {
        EXPECT_EQ(program.Status, 1);
        return;
    }
    ASSERT_EQ(program.Status, -1);
    ExpectSameEntries(program, *tool);
}

TEST(CatalogDirectory, ProgramAndKm3ToolReadTheSameDirectory) {
    std::vector<MemberFile> members = {
        {"MESSAGES.PRO", Bytes(40, 7)}, {"A-VERY-LONG-NAME.BIG", Bytes(300, 1)}, {"X", {}}, {"X", {9}}};
    const Bytes base = PackArchive(ArchiveHeaderText, members);
    for (size_t cut = 0; cut <= base.size(); ++cut) {
        SCOPED_TRACE("cut to " + std::to_string(cut));
        ExpectSameDirectory(Bytes(base.begin(), base.begin() + static_cast<long>(cut)));
    }
    ArchiveDirectory directory = ReadArchiveDirectory(base, "KM3.DAT");
    size_t directoryEnd = directory.HeaderSize + directory.DirectorySize;
    std::mt19937 random(11);
    for (int round = 0; round < 150; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Bytes noise = base;
        for (int flips = 0; flips < 3; ++flips)
            noise[random() % directoryEnd] = static_cast<uint8_t>(random());
        ExpectSameDirectory(noise);
    }
    ExpectSameDirectory(PackArchive("", std::vector<MemberFile>(MemberLimit, {"M", {}})));
    Bytes tooMany = {'D', HeaderEndByte, 0x00};
    AppendPackedNumber(tooMany, 936);
    for (int i = 0; i < 936; ++i)
        tooMany.insert(tooMany.end(), {0x01, 'M', 0x00});
    ExpectSameDirectory(tooMany);
}

// Faithful: the program keeps the header's length in 16 bits; behind a long header
// it reads the same directory, but looks for each member 64 KB too early.
TEST(CatalogDirectory, ProgramKeepsTheHeaderLengthIn16Bits) {
    std::vector<MemberFile> members = {{"MESSAGES.PRO", Bytes(40, 7)}, {"X", {9}}};
    for (size_t headerText : {65533, 65534, 70000}) {
        SCOPED_TRACE("header text of " + std::to_string(headerText));
        const Bytes archive = PackArchive(std::string(headerText, 'h'), members);
        ArchiveDirectory tool = ReadArchiveDirectory(archive, "KM3.DAT");
        ProgramDirectory program = ProgramRead(archive);
        ASSERT_EQ(program.Status, -1);
        ASSERT_EQ(program.Entries.size(), tool.Entries.size());
        int64_t early = tool.HeaderSize > 0xFFFF ? 65536 : 0;
        for (size_t i = 0; i < tool.Entries.size(); ++i) {
            EXPECT_EQ(program.Entries[i].Name, tool.Entries[i].Name);
            EXPECT_EQ(program.Entries[i].Start, tool.Entries[i].Start - early);
            EXPECT_EQ(program.Entries[i].End - program.Entries[i].Start, tool.Entries[i].Size);
        }
    }
}

}  // namespace
}  // namespace km3

// The data-file loader and indexer, and GetText over every record, on an archive
// made of fuzzed members. The input is
//   one byte of options (bits 0-1: the memory budget),
//   a 16-bit length and the dictionary PT3.BIG,
//   then members: a byte naming the data file (1 to 26; with bit 7 set the file is
//   left out of the archive), a 16-bit length and the member's bytes.
// Files the input does not give hold one empty record. A loaded file's texts must
// be those km3tool's own reader expands wherever that reader takes the file.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "archive/hugefile.h"
#include "catalog/directory.h"
#include "fuzzsupport.h"
#include "testsupport.h"
#include "texts/texts.h"
#include "tools/archive/wordcoder.h"
#include "tools/km3tool.h"

namespace km3 {
namespace {

struct Input {
    const uint8_t* Data;
    size_t Size;
    size_t Pos = 0;
    uint8_t Byte() { return Pos < Size ? Data[Pos++] : 0; }
    test::Bytes Chunk() {
        size_t length = Byte();
        length |= size_t{Byte()} << 8;
        length = std::min(length, Size - Pos);
        test::Bytes bytes(Data + Pos, Data + Pos + length);
        Pos += length;
        return bytes;
    }
};

constexpr std::array<int64_t, 4> Budgets = {DefaultMemory, 2000000, 60000, 8000};

// The texts km3tool reads from a member, or nothing when it refuses the member.
std::optional<std::vector<std::string>> ToolTexts(const test::Bytes& member, const test::Bytes& dictionary) {
    try {
        std::vector<std::string> words = UnpackDictionary(dictionary, "PT3.BIG");
        std::vector<std::string> texts;
        int recordNo = 0;
        for (const auto& codes : UnpackDataFile(member, "member"))
            texts.push_back(ExpandCodes(codes, words, "member", ++recordNo));
        return texts;
    } catch (const ToolFailure&) {
        return std::nullopt;
    }
}

void CheckTexts(const std::array<std::optional<test::Bytes>, 27>& members) {
    for (uint8_t fileNo = 0; fileNo <= 28; ++fileNo) {
        uint16_t count = TextCount(fileNo);
        bool valid = fileNo >= 1 && fileNo <= 26 && fileNo != DataFile::Dictionary;
        fuzz::Require(valid || count == 0, "a file number outside the data files has records");
        if (!valid)
            continue;
        std::optional<std::vector<std::string>> expected;
        if (members[fileNo] && members[DataFile::Dictionary])
            expected = ToolTexts(*members[fileNo], *members[DataFile::Dictionary]);
        if (expected)
            fuzz::Require(expected->size() == count, "TextCount differs from the records km3tool reads");
        fuzz::Require(GetText(0, fileNo).empty() && GetText(static_cast<uint16_t>(count + 1u), fileNo).empty(),
                      "a record outside 1 to TextCount has a text");
        for (uint32_t r = 1; r <= count; ++r) {
            std::string text = GetText(static_cast<uint16_t>(r), fileNo);
            fuzz::Require(text.size() <= 255, "a text longer than 255 characters");
            fuzz::Require(text.empty() || text.back() != ' ', "a text ending in a blank");
            if (expected)
                fuzz::Require(text == (*expected)[r - 1], "GetText differs from km3tool's expansion");
        }
    }
}

}  // namespace
}  // namespace km3

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace km3;
    static const std::string dir = fuzz::FuzzSubDir("datafiles");
    Input in{data, size};
    uint8_t options = in.Byte();
    // members[n]: the bytes of data file n, or nothing when it is left out.
    std::array<std::optional<test::Bytes>, 27> members;
    members[DataFile::Dictionary] = in.Chunk();
    for (int f = 1; f <= 26; ++f)
        if (f != DataFile::Dictionary)
            members[static_cast<size_t>(f)] = test::Bytes{0x01, 0x00, 0x00, 0x00};
    while (in.Pos < in.Size) {
        uint8_t which = in.Byte();
        int fileNo = (which & 0x7F) % 27;
        test::Bytes bytes = in.Chunk();
        if (fileNo == 0)
            continue;
        if (which & 0x80)
            members[static_cast<size_t>(fileNo)].reset();
        else
            members[static_cast<size_t>(fileNo)] = std::move(bytes);
    }
    std::vector<std::pair<std::string, test::Bytes>> archive;
    for (int f = 1; f <= 26; ++f)
        if (members[static_cast<size_t>(f)])
            archive.push_back({UpperName(DataFileNames[f]), *members[static_cast<size_t>(f)]});
    test::WriteFile(dir + "/KM3.DAT", test::MakeArchive(archive));
    test::StartMachine(Budgets[options & 3], "", dir);
    fuzz::RunsThrough([&] {
        OpenBigFile("KM3");
        LoadDataFiles();
        CheckTexts(members);
    }, {1});
    return 0;
}

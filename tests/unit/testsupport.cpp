/*
 * Sets up a fresh simulated machine for a unit test, reads back what it shows, and builds in
 * memory the binary files the program loads. The builders nest: records and word lists become byte
 * blocks, and MakeArchive joins these into one archive image. LoadTextDisk runs the whole path,
 * from plain strings through a temporary archive on disk to loaded data files. The machine's state
 * is global to the process, so the screen readers describe whichever machine was started last.
 */
#include "testsupport.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "archive/hugefile.h"
#include "catalog/directory.h"
#include "menus/menus.h"
#include "platform/machine.h"
#include "printing/printerchoice.h"
#include "screen/colors.h"
#include "texts/texts.h"

namespace km3::test {

namespace {

// The static handle is opened on the first call and shared by all later starts.
std::FILE* NullOut() {
    static std::FILE* out = std::fopen("/dev/null", "wb");
    return out;
}

}  // namespace

void StartMachine(int64_t memory, const std::string& keyScript, const std::string& dataPath) {
    ResetTexts();
    ResetHugeFile();
    RunEndSteps(ProgramEnd{});
    PlatformSettings settings;
    settings.ProgramName = "km3";
    settings.Memory = memory;
    // An empty path leaves the default DataPath of PlatformSettings in force.
    if (!dataPath.empty())
        settings.DataPath = dataPath;
    StartTestPlatform(settings, keyScript, NullOut());
    SetTextAttr(0x07);
    SchemeNo = 1;
    NormalPalette();
    ResetMenus();
    ResetPrinterChoice();
}

// Returns -1 when fn comes back normally; exceptions other than ProgramEnd pass through to the
// caller.
int StopStatusOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const ProgramEnd& end) {
        return end.Status;
    }
    return -1;
}

std::string ScreenRow(int row) {
    std::string text;
    const uint8_t* screen = ScreenMemory();
    // Rows count from 1 and columns from 0, with two bytes per cell, the character first. With 80
    // columns, row 2, col 3 reads byte (80 + 3) * 2 = 166.
    for (int col = 0; col < ScreenCols; ++col)
        text += static_cast<char>(screen[((row - 1) * ScreenCols + col) * 2]);
    return text;
}

// Searches row by row, so text that wraps onto the next row is not found.
bool ScreenHolds(std::string_view text) {
    for (int row = 1; row <= ScreenRows; ++row)
        if (ScreenRow(row).find(text) != std::string::npos)
            return true;
    return false;
}

// Unpacks the bitmap to one byte per pixel, 0 or 1. The leftmost pixel is the top bit: col 10 lies
// in byte 1 and is shifted down by 7 - 2 = 5.
std::vector<uint8_t> GraphicsPicture() {
    std::vector<uint8_t> picture(static_cast<size_t>(PictureWidth) * PictureHeight, 0);
    for (int row = 0; row < PictureHeight; ++row)
        for (int col = 0; col < PictureWidth; ++col)
            picture[static_cast<size_t>(row * PictureWidth + col)] =
                (GraphicsMemory()[GraphicsRowOffset(row) + static_cast<size_t>(col / 8)] >> (7 - col % 8)) & 1;
    return picture;
}

std::string TempDir(const std::string& name) {
    // The process id keeps test programs running side by side apart. Within one process, reusing a
    // name wipes the earlier directory.
    auto dir = std::filesystem::temp_directory_path() / ("km3-unit-" + std::to_string(::getpid())) / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

void WriteFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened gives the same empty result as an empty file.
Bytes ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Times(const std::string& piece, int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += piece;
    return text;
}

Bytes LogoMember(uint16_t n, uint16_t signature, const Bytes& codes) {
    // Sized once and filled in place: GCC 12 at -O3 warns falsely about inserting
    // behind a four-byte initializer list.
    Bytes member(4 + codes.size());
    member[0] = static_cast<uint8_t>(n & 0xFF);
    member[1] = static_cast<uint8_t>(n >> 8);
    member[2] = static_cast<uint8_t>(signature & 0xFF);
    member[3] = static_cast<uint8_t>(signature >> 8);
    std::copy(codes.begin(), codes.end(), member.begin() + 4);
    return member;
}

// A length byte, then that many value bytes, lowest first: 300 becomes 02 2C 01, and 0 is the
// single byte 00.
Bytes PackedNumber(uint32_t value) {
    Bytes out{0};
    while (value != 0) {
        out.push_back(static_cast<uint8_t>(value & 0xFF));
        value >>= 8;
        ++out[0];
    }
    return out;
}

Bytes MakeArchive(const std::vector<std::pair<std::string, Bytes>>& members, const std::string& header) {
    Bytes out(header.begin(), header.end());
    out.push_back(0x1A);
    out.push_back(0x00);
    Bytes count = PackedNumber(static_cast<uint32_t>(members.size()));
    out.insert(out.end(), count.begin(), count.end());
    // The directory holds names and sizes but no offsets, so the data below must follow in the
    // same order. A name's length has to fit in one byte.
    for (const auto& [name, data] : members) {
        out.push_back(static_cast<uint8_t>(name.size()));
        out.insert(out.end(), name.begin(), name.end());
        Bytes size = PackedNumber(static_cast<uint32_t>(data.size()));
        out.insert(out.end(), size.begin(), size.end());
    }
    for (const auto& member : members)
        out.insert(out.end(), member.second.begin(), member.second.end());
    return out;
}

// Words are stored low byte first: the records {0xC001} and {} give 02 00, 01 00 01 C0, 00 00.
Bytes MakeDataFile(const std::vector<std::vector<uint16_t>>& records) {
    Bytes out;
    auto word = [&](uint16_t w) {
        out.push_back(static_cast<uint8_t>(w & 0xFF));
        out.push_back(static_cast<uint8_t>(w >> 8));
    };
    word(static_cast<uint16_t>(records.size()));
    for (const auto& record : records) {
        word(static_cast<uint16_t>(record.size()));
        for (uint16_t code : record)
            word(code);
    }
    return out;
}

Bytes MakeDictionary(const std::vector<std::string>& words) {
    Bytes out{0, 0, 0, 0, static_cast<uint8_t>(words.size() & 0xFF), static_cast<uint8_t>(words.size() >> 8)};
    for (const auto& w : words) {
        out.push_back(static_cast<uint8_t>(w.size()));
        out.insert(out.end(), w.begin(), w.end());
    }
    return out;
}

std::string LoadTextDisk(const std::string& name, const std::map<int, std::vector<std::string>>& files,
                         int64_t memory, const std::string& keyScript) {
    std::vector<std::string> words;
    std::map<std::string, uint16_t> numbers;
    // Gives each distinct text one number, counted from 1, and repeats get the same one. A whole
    // text, spaces included, is a single dictionary word.
    auto wordOf = [&](const std::string& text) -> uint16_t {
        auto it = numbers.find(text);
        if (it != numbers.end())
            return it->second;
        words.push_back(text);
        return numbers[text] = static_cast<uint16_t>(words.size());
    };
    std::vector<std::pair<std::string, Bytes>> members;
    for (int f = 1; f <= 26; ++f) {
        if (f == 25)
            continue;
        auto it = files.find(f);
        // A file the caller left out still gets one record, "x".
        std::vector<std::string> texts = it == files.end() ? std::vector<std::string>{"x"} : it->second;
        std::vector<std::vector<uint16_t>> records;
        // An empty text becomes a record without codes. Otherwise the number is joined to 0xC000,
        // word 1 giving 0xC001, so numbers must stay below 0x4000 to keep clear of the top two
        // bits.
        for (const auto& text : texts)
            records.push_back(text.empty() ? std::vector<uint16_t>{} : std::vector<uint16_t>{static_cast<uint16_t>(0xC000 | wordOf(text))});
        members.push_back({UpperName(DataFileNames[f]), MakeDataFile(records)});
    }
    // Comes after the loop, since wordOf fills the list while the records are built.
    members.push_back({"PT3.BIG", MakeDictionary(words)});
    std::string dir = TempDir(name);
    WriteFile(dir + "/KM3.DAT", MakeArchive(members));
    // The archive must be on disk by now, and opening has to wait until after this call, which
    // resets the archive state and sets the data path.
    StartMachine(memory, keyScript, dir);
    OpenBigFile("KM3");
    LoadDataFiles();
    return dir;
}

}  // namespace km3::test

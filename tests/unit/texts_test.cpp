// Word-coded data files: expansion of records, loading, indexing, and the stops.

#include <gtest/gtest.h>

#include <random>

#include "archive/hugefile.h"
#include "catalog/directory.h"
#include "platform/machine.h"
#include "testsupport.h"
#include "texts/texts.h"

namespace km3 {
namespace {

using test::Bytes;

// Four bytes, then the word count 3, low byte first, then from offset 6 each word behind its
// length byte: Hello, world, and a grave accent with code 4. That last one stands for a run of
// blanks, one fewer than its code.
const Bytes ExampleDictionary = {0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x05, 0x48, 0x65, 0x6C, 0x6C,
                                 0x6F, 0x05, 0x77, 0x6F, 0x72, 0x6C, 0x64, 0x02, 0x60, 0x04};
// Read as 16-bit numbers, low byte first: the record count 2, then for each record its number of
// codes and the codes. The low 14 bits of a code pick a word and the top two its ending: 00 a
// blank, 01 a full stop, 10 a comma, 11 nothing. So 0001 C003 4002 gives Hello and a blank, three
// more blanks, then world and its full stop.
const Bytes ExampleFile = {0x02, 0x00, 0x03, 0x00, 0x01, 0x00, 0x03, 0xC0,
                           0x02, 0x40, 0x02, 0x00, 0x01, 0x80, 0x00, 0x00};

// A whole data disk: every data file with the given records, file 1 holding messages.
std::vector<std::pair<std::string, Bytes>> Disk(const Bytes& dictionary,
                                                const std::vector<std::vector<uint16_t>>& records) {
    std::vector<std::pair<std::string, Bytes>> members;
    // Number 25 is the dictionary, which the codes in all the other files refer to.
    for (int f = 1; f <= 26; ++f)
        members.push_back({UpperName(DataFileNames[f]), f == 25 ? dictionary : test::MakeDataFile(records)});
    return members;
}

// Load opens the archive by this name. TempDir empties the folder first, so a test may use one
// name repeatedly without meeting an older archive.
std::string WriteDisk(const std::string& name, const std::vector<std::pair<std::string, Bytes>>& members) {
    std::string dir = test::TempDir(name);
    test::WriteFile(dir + "/KM3.DAT", test::MakeArchive(members));
    return dir;
}

void Load(const std::string& dir, int64_t memory = DefaultMemory) {
    test::StartMachine(memory, "", dir);
    OpenBigFile("KM3");
    LoadDataFiles();
}

// Offsets of the words, with a 0 in front so that word numbers start at 1. Each step skips the
// length byte and the letters: 6, then 6 + 5 + 1 = 12, then 18. Just the low byte of the count is
// read, so this suits well-formed dictionaries of at most 255 words.
std::vector<uint16_t> IndexOf(const Bytes& dictionary) {
    std::vector<uint16_t> index{0};
    size_t q = 6;
    for (int w = 0; w < dictionary[4]; ++w) {
        index.push_back(static_cast<uint16_t>(q));
        q += dictionary[q] + 1u;
    }
    return index;
}

TEST(Texts, ExpandsTheWorkedExample) {
    ByteSpan file{ExampleFile.data(), ExampleFile.size()};
    ByteSpan dictionary{ExampleDictionary.data(), ExampleDictionary.size()};
    EXPECT_EQ(IndexOf(ExampleDictionary), (std::vector<uint16_t>{0, 6, 12, 18}));
    // The position counts 16-bit numbers, not bytes or records: record 1 starts at 1, after the
    // file's count, and record 2 at 1 + 1 + 3 = 5.
    EXPECT_EQ(ExpandRecord(file, 1, dictionary, IndexOf(ExampleDictionary)), "Hello    world.");
    EXPECT_EQ(ExpandRecord(file, 5, dictionary, IndexOf(ExampleDictionary)), "Hello,");

    Load(WriteDisk("worked", Disk(ExampleDictionary, {{0x0001, 0xC003, 0x4002}, {0x8001, 0x0000}})));
    for (uint8_t f : {1, 7, 24, 26}) {
        SCOPED_TRACE(static_cast<int>(f));
        EXPECT_EQ(TextCount(f), 2);
        EXPECT_EQ(GetText(1, f), "Hello    world.");
        EXPECT_EQ(GetText(2, f), "Hello,");
    }
}

TEST(Texts, ExpandsRecords) {
    // Words: 1 "Hello", 2 a run of 3 blanks, 3 a run word of code 1, 4 of code 0,
    // 5 a lone grave accent, 6 a word of 200 letters, 7 a run of 60 blanks.
    Bytes dictionary = test::MakeDictionary({"Hello", "`\x04", "`\x01", std::string("`\0", 2), "`",
                                             std::string(200, 'w'), "`="});
    struct Case { std::vector<uint16_t> codes; std::string text; };
    // In the first cut case 200 letters and a blank make 201, which leaves room for 54 letters up
    // to 255. In the second, 200 + 1 + 60 passes 255, so the tail is all blanks and goes. 3FFF is
    // the highest word number that 14 bits hold.
    const Case cases[] = {
        {{}, ""},
        {{0x0002, 0x0000, 0xC002}, ""},                    // only blanks
        {{0x4000}, "."},                                   // the empty word with a full stop
        {{0xC001, 0x0003, 0xC001}, "Hello Hello"},         // run of code 1: nothing but its ending
        {{0xC001, 0x0004, 0xC001}, "Hello Hello"},         // code 0 the same
        {{0xC001, 0x0005, 0xC001}, "Hello Hello"},         // too short to have a second character
        {{0x0000, 0x0000, 0xC001}, "  Hello"},             // leading blanks stay
        {{0x0006, 0x0006}, std::string(200, 'w') + " " + std::string(54, 'w')},   // cut after 255
        {{0x0006, 0xC007, 0x0006}, std::string(200, 'w')},  // then the blanks at the cut go
        {{0x0008, 0x3FFF, 0xC001}, "  Hello"},             // words beyond the dictionary are empty
    };
    Load(WriteDisk("records", [&] {
        std::vector<std::vector<uint16_t>> records;
        for (const auto& c : cases)
            records.push_back(c.codes);
        return Disk(dictionary, records);
    }()));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i + 1);
        std::string expected = cases[i].text;
        while (!expected.empty() && expected.back() == ' ')
            expected.pop_back();
        EXPECT_EQ(GetText(static_cast<uint16_t>(i + 1), 4), expected);
    }
}

TEST(Texts, NumbersOutOfRangeGiveEmptyTexts) {
    Load(WriteDisk("range", Disk(ExampleDictionary, {{0x0001}})));
    EXPECT_EQ(GetText(1, 1), "Hello");
    // Record 0, one past the only record, and the largest number; then file 0, the dictionary's
    // 25, and numbers past 26.
    for (auto [record, file] : std::vector<std::pair<uint16_t, uint8_t>>{{0, 1}, {2, 1}, {65535, 1}, {1, 0},
                                                                         {1, 25}, {1, 27}, {1, 200}}) {
        SCOPED_TRACE(std::to_string(record) + " of " + std::to_string(file));
        EXPECT_EQ(GetText(record, file), "");
    }
    EXPECT_EQ(TextCount(25), 0);
    EXPECT_EQ(TextCount(7), 1);
}

TEST(Texts, StopsOnMissingShortAndDamagedFiles) {
    auto without = [](const std::string& name) {
        auto members = Disk(ExampleDictionary, {{1}});
        std::erase_if(members, [&](const auto& m) { return m.first == name; });
        return members;
    };
    auto replaced = [](const std::string& name, Bytes bytes) {
        auto members = Disk(ExampleDictionary, {{1}});
        for (auto& m : members)
            if (m.first == name)
                m.second = bytes;
        return members;
    };
    struct Case { std::string name; std::vector<std::pair<std::string, Bytes>> disk; std::string message; };
    // One record over the limit; DeviceLinesComeFromTheTextList loads exactly 500.
    std::vector<std::vector<uint16_t>> many(501, {1});
    // Each case breaks one file and keeps the rest sound. In count-past-end two records are
    // promised and one is there; codes-past-end promises five codes and has one; short-dictionary
    // ends inside its two-byte count; word-past-end gives a length of 9 with one letter behind it;
    // 65536 bytes is one more than 16 bits can count.
    const Case cases[] = {
        {"no-subscrip", without("SUBSCRIP.PRO"), "Subscrip.Pro not found !"},
        {"no-dictionary", without("PT3.BIG"), "Pt3.Big not found !"},
        {"empty-file", replaced("BBS.PRO", {}), "BBS.Pro is damaged !"},
        {"count-past-end", replaced("NAD.PRO", {0x02, 0x00, 0x01, 0x00, 0x01, 0x00}), "Nad.Pro is damaged !"},
        {"codes-past-end", replaced("NAD.PRO", {0x01, 0x00, 0x05, 0x00, 0x01, 0x00}), "Nad.Pro is damaged !"},
        {"short-dictionary", replaced("PT3.BIG", {0, 0, 0, 0, 2}), "Pt3.Big is damaged !"},
        {"word-past-end", replaced("PT3.BIG", {0, 0, 0, 0, 1, 0, 9, 'a'}), "Pt3.Big is damaged !"},
        {"too-large", replaced("ISO.PRO", Bytes(65536, 0)), "Iso.Pro is too large !"},
        {"501-devices", replaced("KMDAT3.PRO", test::MakeDataFile(many)), "KMdat3.Pro has more than 500 records !"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dir = WriteDisk(c.name, c.disk);
        EXPECT_EQ(test::StopStatusOf([&] { Load(dir); }), 1);
        EXPECT_TRUE(test::ScreenHolds(c.message));
        ASSERT_FALSE(HeldMessages().empty());
        EXPECT_EQ(HeldMessages().back(), c.message);
    }
}

// The files load in number order, and SUBSCRIP.PRO is number 17. The counts stay readable after
// the stop, so they show how far loading came.
TEST(Texts, StopsAfterTheFilesBeforeTheMissingOne) {
    auto members = Disk(ExampleDictionary, {{1}});
    std::erase_if(members, [](const auto& m) { return m.first == "SUBSCRIP.PRO"; });
    std::string dir = WriteDisk("missing-17", members);
    EXPECT_EQ(test::StopStatusOf([&] { Load(dir); }), 1);
    EXPECT_EQ(TextCount(16), 1);   // files 1 to 16 were loaded
    EXPECT_EQ(TextCount(18), 0);
}

TEST(Texts, ShortMemoryStopsWithTheMessage) {
    std::string dir = WriteDisk("memory", Disk(ExampleDictionary, {{1}}));
    EXPECT_EQ(test::StopStatusOf([&] { Load(dir, 1200); }), 1);
    // The message is 34 characters long and starts in column 25, which is index 24 here.
    EXPECT_EQ(test::ScreenRow(13).substr(24, 34), "This program requires more memory.");
    EXPECT_EQ(CursorCol(), 1);
    EXPECT_EQ(CursorRow(), 25);
}

// Standard error says what the catalogue needs to start: with exactly that it
// starts, with a byte less it stops, at any shortage on the way.
TEST(Texts, ShortMemoryTellsWhatTheCatalogueNeeds) {
    std::string dir = WriteDisk("memory-need", Disk(ExampleDictionary, {{1}}));
    EXPECT_EQ(test::StopStatusOf([&] { Load(dir, 1200); }), 1);
    ASSERT_EQ(HeldDetails().size(), 1u);
    std::string prefix = "km3: this catalogue needs ";
    ASSERT_EQ(HeldDetails()[0].substr(0, prefix.size()), prefix);
    // stoll stops at the first character that is no digit, so the words after the number do not
    // matter.
    int64_t need = std::stoll(HeldDetails()[0].substr(prefix.size()));
    std::string told = prefix + std::to_string(need) + " bytes of memory to start";
    for (int64_t memory : {int64_t{1200}, need / 2, need - 1}) {
        SCOPED_TRACE(memory);
        EXPECT_EQ(test::StopStatusOf([&] { Load(dir, memory); }), 1);
        ASSERT_EQ(HeldDetails().size(), 1u);
        EXPECT_EQ(HeldDetails()[0].substr(0, told.size()), told);
        EXPECT_EQ(HeldMessages(), std::vector<std::string>{"This program requires more memory."});
    }
    EXPECT_EQ(test::StopStatusOf([&] { Load(dir, need); }), -1);
}

TEST(Texts, DeviceLinesComeFromTheTextList) {
    std::vector<std::vector<uint16_t>> records(500, {0xC001});
    // Index 499 is record 500. A comma ending adds no blank, so the two words stand close
    // together.
    records[499] = {0x8001, 0x4001};
    std::string dir = WriteDisk("textlist", Disk(ExampleDictionary, records));
    Load(dir);
    EXPECT_EQ(TextCount(7), 500);
    EXPECT_EQ(GetText(500, 7), "Hello,Hello.");
    EXPECT_EQ(GetText(1, 7), "Hello");
    EXPECT_EQ(GetText(501, 7), "");
}

TEST(Texts, RandomFilesNeverReadOutside) {
    std::mt19937 random(11);
    Bytes dictionary = test::MakeDictionary({"alpha", "`\x09", "beta", "gamma"});
    for (int round = 0; round < 150; ++round) {
        auto members = Disk(dictionary, {{1, 2, 3}, {0x4004, 0x8002}});
        for (auto& m : members) {
            Bytes& b = m.second;
            // Mode 0 cuts the file shorter, possibly to nothing; mode 1 overwrites up to four
            // bytes, as a position may come up twice; mode 2 leaves it alone. The dictionary takes
            // its turn like the others.
            int mode = static_cast<int>(random() % 3);
            if (mode == 0 && !b.empty())
                b.resize(random() % b.size());
            else if (mode == 1)
                for (int k = 0; k < 4 && !b.empty(); ++k)
                    b[random() % b.size()] = static_cast<uint8_t>(random());
        }
        std::string dir = WriteDisk("random", members);
        // The status is ignored, as a damaged disk may either stop the program or load. Where it
        // loads, each file is also asked for record 0 and for one past its last.
        test::StopStatusOf([&] {
            Load(dir);
            for (uint8_t f = 1; f <= 26; ++f)
                for (uint16_t r = 0; r <= TextCount(f) + 1; ++r)
                    EXPECT_LE(GetText(r, f).size(), 255u);
        });
    }
}

}  // namespace
}  // namespace km3

// km3tool: source lines, word coding, the archive, the logo codec and the build.

#include "tools/archive/archivefile.h"
#include "tools/archive/logocodec.h"
#include "tools/archive/sourcetext.h"
#include "tools/archive/verbs.h"
#include "tools/archive/wordcoder.h"
#include "tools/km3tool.h"

#include "texts/texts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <sstream>

#include <unistd.h>

namespace km3 {
namespace {

using Bytes = std::vector<uint8_t>;

// Runs the action and hands back the text of the ToolFailure it throws, so that a test can check
// the wording as a plain string. The sentinel "(no failure)" comes back when nothing is thrown:
// the limit tests compare with it to say that an input must be accepted, and where a refusal is
// expected it holds none of the wanted messages, so the check fails. Exceptions of other types are
// not caught here and fail the test.
std::string FailureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const ToolFailure& failure) {
        return failure.Text;
    }
    return "(no failure)";
}

std::string Blanks(size_t count) {
    return std::string(count, ' ');
}

// What the program shows of a text: its first 255 characters, trailing blanks removed.
std::string AsShown(std::string text) {
    // The min keeps resize from lengthening a short text with null characters. The cut comes
    // before the trimming because it can expose new trailing blanks: 254 letters, a blank and "z"
    // are cut to 255 characters ending in that blank, which then goes, leaving 254.
    text.resize(std::min(text.size(), Limit::TextLength));
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// Builds the members in memory, without touching the disk. What is written to the two streams is
// dropped, while a ToolFailure passes through to the caller, which is how the limit tests catch it
// with FailureOf.
std::vector<MemberFile> MembersOf(const CatalogSources& sources) {
    std::ostringstream out;
    std::ostringstream err;
    return MakeCatalogMembers(sources, out, err);
}

// Builds an archive holding Messages.Pro made of these source lines and decodes it.
std::vector<std::string> BuildAndDecode(const std::vector<std::string>& lines) {
    CatalogSources sources;
    std::string text;
    for (const auto& line : lines)
        text += line + "\n";
    // The first name is the one stored in the archive, the second the source file's name as
    // failure messages give it.
    sources.Texts.push_back({"MESSAGES.PRO", "Messages.Pro.txt", text});
    Bytes archive = PackArchive(ArchiveHeaderText, MembersOf(sources));
    // The member is asked for in lower case though it is stored in upper case, so each use of this
    // helper also relies on the lookup ignoring case.
    return DecodeMemberRecords(archive, "KM3.DAT", "messages.pro");
}

// ---------------------------------------------------------------- archive

TEST(Km3ToolArchive, WritesTheWorkedExample) {
    // The header is "DATA", 0x1A and one more byte, 6 bytes in all. The directory follows: 01 02
    // is the member count 2 as a packed number, then for each member a length byte, the name and
    // the packed size. That makes 2 + 8 + 8 = 18 bytes, so the first member's data starts at 6 +
    // 18 = 24 and the second's at 24 + 3 = 27.
    Bytes expected = {0x44, 0x41, 0x54, 0x41, 0x1A, 0x00, 0x01, 0x02, 0x05, 0x41,
                      0x2E, 0x54, 0x58, 0x54, 0x01, 0x03, 0x05, 0x42, 0x2E, 0x42,
                      0x49, 0x4E, 0x01, 0x02, 0x61, 0x62, 0x63, 0x01, 0x02};
    Bytes archive = PackArchive("DATA", {{"A.TXT", {'a', 'b', 'c'}}, {"B.BIN", {0x01, 0x02}}});
    EXPECT_EQ(archive, expected);

    ArchiveDirectory directory = ReadArchiveDirectory(archive, "T.DAT");
    EXPECT_EQ(directory.HeaderSize, 6u);
    EXPECT_EQ(directory.DirectorySize, 18u);
    ASSERT_EQ(directory.Entries.size(), 2u);
    EXPECT_EQ(directory.Entries[0].Start, 24);
    EXPECT_EQ(directory.Entries[0].Size, 3);
    EXPECT_EQ(directory.Entries[1].Start, 27);
    EXPECT_EQ(directory.Entries[1].Size, 2);
    // FindMember counts members from 1 and ignores case, which leaves 0 free to mean that there is
    // no such member.
    EXPECT_EQ(FindMember(directory, "a.txt"), 1);
    EXPECT_EQ(FindMember(directory, "B.Bin"), 2);
    EXPECT_EQ(FindMember(directory, "C.TXT"), 0);
}

// A packed number is a byte telling how many value bytes follow, then those bytes with the lowest
// first. 1000 is 0x03E8 and so becomes 02 E8 03, while 0 needs no value bytes and is the single
// byte 00.
TEST(Km3ToolArchive, PacksNumbersInTheFewestBytes) {
    struct Case { uint32_t value; Bytes bytes; };
    const Case cases[] = {
        {0, {0x00}},
        {3, {0x01, 0x03}},
        {255, {0x01, 0xFF}},
        {256, {0x02, 0x00, 0x01}},
        {1000, {0x02, 0xE8, 0x03}},
        {70000, {0x03, 0x70, 0x11, 0x01}},
        {0x7FFFFFFF, {0x04, 0xFF, 0xFF, 0xFF, 0x7F}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Bytes out;
        AppendPackedNumber(out, c.value);
        EXPECT_EQ(out, c.bytes);
    }
}

TEST(Km3ToolArchive, ReadsWhatTheProgramReads) {
    // Value bytes after the fourth do not count; a later entry of the same name wins.
    Bytes archive = {'X', 0x1A, 0x7F, 0x01, 0x03, 0x01, 'A', 0x05, 0x01, 0x00, 0x00, 0x00, 0x07,
                     0x01, 'b', 0x00, 0x01, 'B', 0x01, 0x02, 'z', 'y', 'x'};
    // The byte after 0x1A is 0x7F here and is accepted like the usual 0. Entry A gives its size in
    // five bytes, of which 01 00 00 00 count, so its size is 1. The directory ends at offset 20, A
    // takes that one byte, b is empty, and B therefore starts at 21. "b" and "B" are the same name
    // to FindMember, and the third entry is the one it returns.
    ArchiveDirectory directory = ReadArchiveDirectory(archive, "T.DAT");
    ASSERT_EQ(directory.Entries.size(), 3u);
    EXPECT_EQ(directory.Entries[0].Size, 1);
    EXPECT_EQ(directory.Entries[1].Size, 0);
    EXPECT_EQ(directory.Entries[2].Start, 21);
    EXPECT_EQ(FindMember(directory, "B"), 3);
}

// Each case stops the reader at a different point. A header ending right at 0x1A is incomplete
// because the byte after it belongs to the header. In the case with member A of size 5, the
// directory ends at offset 8, so the data would end at 13 in an archive of only 9 bytes. Four size
// bytes of 0xFF are read as a signed 32-bit number, hence the size -1.
TEST(Km3ToolArchive, RefusesDamagedArchives) {
    struct Case { Bytes bytes; std::string message; };
    const Case cases[] = {
        {{}, "no end of header"},
        {{'D', 'A', 'T', 'A'}, "no end of header"},
        {{'D', 0x1A}, "no end of header"},
        {{'D', 0x1A, 0x00}, "ends inside the member count"},
        {{0x1A, 0x00, 0x02, 0x05}, "ends inside the member count"},
        {{0x1A, 0x00, 0x01, 0x02}, "ends inside entry 1 of 2"},
        {{0x1A, 0x00, 0x01, 0x01, 0x03, 'A'}, "ends inside entry 1 of 1"},
        {{0x1A, 0x00, 0x01, 0x02, 0x01, 'A', 0x00}, "ends inside entry 2 of 2"},
        {{0x1A, 0x00, 0x01, 0x01, 0x01, 'A', 0x01, 0x05, 'x'}, "member 1 (A) ends at offset 13"},
        {{0x1A, 0x00, 0x01, 0x01, 0x01, 'A', 0x04, 0xFF, 0xFF, 0xFF, 0xFF}, "negative size -1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        std::string failure = FailureOf([&] { ReadArchiveDirectory(c.bytes, "T.DAT"); });
        EXPECT_NE(failure.find("T.DAT: "), std::string::npos) << failure;
        EXPECT_NE(failure.find(c.message), std::string::npos) << failure;
    }
}

TEST(Km3ToolArchive, RandomBytesNeverReadOutside) {
    // The fixed seed gives the same archives on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        Bytes bytes(random() % 40);
        // Evenly spread bytes would seldom get past the header. One byte in eight is forced to
        // 0x1A and the others stay between 0 and 5, so that headers are found and counts, name
        // lengths and sizes are often small enough to fit in 39 bytes or fewer.
        for (auto& b : bytes)
            b = static_cast<uint8_t>(random() % 8 == 0 ? 0x1A : random() % 6);
        SCOPED_TRACE(testing::PrintToString(bytes));
        try {
            ArchiveDirectory directory = ReadArchiveDirectory(bytes, "R.DAT");
            // An archive that is accepted must have every member inside its bytes, as callers use
            // Start and Size to reach the data.
            for (const auto& entry : directory.Entries) {
                EXPECT_GE(entry.Start, 0);
                EXPECT_GE(entry.Size, 0);
                EXPECT_LE(static_cast<size_t>(entry.Start + entry.Size), bytes.size());
            }
        } catch (const ToolFailure& failure) {
            // A refusal names the archive and says what is wrong with it.
            EXPECT_TRUE(failure.Text.starts_with("R.DAT: damaged archive: ") ||
                        failure.Text.starts_with("R.DAT: not an archive: "))
                << failure.Text;
        }
    }
}

// ---------------------------------------------------------------- word coding

TEST(Km3ToolWords, ExpandsTheWorkedExample) {
    // After four leading bytes comes the word count, 03 00, then each word behind its length byte.
    // The third word, a grave accent and 0x04, is not text but a run of blanks, whose count byte
    // is one more than the number of blanks it yields.
    Bytes dictionary = {0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x05, 0x48, 0x65, 0x6C, 0x6C,
                        0x6F, 0x05, 0x77, 0x6F, 0x72, 0x6C, 0x64, 0x02, 0x60, 0x04};
    // All numbers are 16-bit, low byte first: the record count, then for each record its code
    // count and its codes. A code holds the word number in its low 14 bits and the ending in its
    // top two: 0 blank, 1 full stop, 2 comma, 3 nothing. Record 1 is 0x0001, 0xC003, 0x4002:
    // "Hello" and a blank, three blanks from the run, then "world" and a full stop. Record 2 ends
    // with 0x0000, the empty word and a blank, which is trimmed away.
    Bytes dataFile = {0x02, 0x00, 0x03, 0x00, 0x01, 0x00, 0x03, 0xC0,
                      0x02, 0x40, 0x02, 0x00, 0x01, 0x80, 0x00, 0x00};
    std::vector<std::string> words = UnpackDictionary(dictionary, "PT3.BIG");
    EXPECT_EQ(words, (std::vector<std::string>{"Hello", "world", "`\x04"}));
    std::vector<RecordCodes> records = UnpackDataFile(dataFile, "X.PRO");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(ExpandCodes(records[0], words, "X.PRO", 1), "Hello    world.");
    EXPECT_EQ(ExpandCodes(records[1], words, "X.PRO", 2), "Hello,");

    // Written back, the same bytes (the dictionary's first four are never read).
    EXPECT_EQ(PackDataFile(records, "X"), dataFile);
    Bytes packed = PackDictionary(words);
    // PackDictionary writes its own four leading bytes, so only what follows them can be compared
    // with the input.
    EXPECT_EQ(Bytes(packed.begin(), packed.begin() + 4), (Bytes{'P', 'T', '3', 0x1A}));
    EXPECT_EQ(Bytes(packed.begin() + 4, packed.end()), Bytes(dictionary.begin() + 4, dictionary.end()));

    // The encoder's own coding of the same texts.
    CodedCatalog coded = EncodeTexts({{"X.txt", {"Hello    world.", "Hello,"}}});
    // The encoder numbers the words differently from the hand-made dictionary, with the run second
    // and "world" third, and it codes "Hello," in the single code 0x8001, as the trailing blank of
    // the other coding is not needed.
    EXPECT_EQ(coded.Words, (std::vector<std::string>{"Hello", "`\x04", "world"}));
    EXPECT_EQ(coded.Files[0], (std::vector<RecordCodes>{{0x0001, 0xC002, 0x4003}, {0x8001}}));
}

TEST(Km3ToolWords, ExpandsAsTheProgramDoes) {
    // Word numbers start at 1, and 0 stands for the empty word. Words 2 and 4 are runs with counts
    // 1 and 0, which both yield no blanks; word 3 is a run mark without its count; word 6 is the
    // longest run, 254 blanks. Word 4 is built with an explicit length because a plain literal
    // would end at its null character.
    const std::vector<std::string> words = {"ab",  "`\x01", "`", std::string("`\0", 2),
                                            std::string(200, 'x'), "`\xFF"};
    struct Case { RecordCodes codes; std::string text; };
    // The cut at 255 is made on the whole expanded text, endings included. 254 blanks and "ab"
    // make 256 characters, so the "b" is lost. Two words of 200 letters lose the surplus and the
    // full stop after it. In the case before that one, 200 letters, a blank and 254 blanks are cut
    // to 255 and then trimmed back to 200.
    const Case cases[] = {
        {{}, ""},
        {{WordCode(0, Ending::FullStop)}, "."},
        {{WordCode(0, Ending::Blank), WordCode(0, Ending::Blank)}, ""},
        {{WordCode(1, Ending::Blank), WordCode(2, Ending::Comma)}, "ab ,"},   // a run of 0 blanks
        {{WordCode(4, Ending::Nothing), WordCode(1, Ending::Nothing)}, "ab"},
        {{WordCode(6, Ending::Nothing), WordCode(1, Ending::Nothing)}, Blanks(254) + "a"},
        {{WordCode(5, Ending::Blank), WordCode(6, Ending::Nothing), WordCode(1, Ending::Nothing)},
         std::string(200, 'x')},   // cut after 255, then the blanks go
        {{WordCode(5, Ending::Nothing), WordCode(5, Ending::FullStop)}, std::string(255, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.codes));
        EXPECT_EQ(ExpandCodes(c.codes, words, "X.PRO", 1), c.text);
    }
    // With six words in the dictionary, number 7 is the first that points beyond it.
    EXPECT_NE(FailureOf([&] { ExpandCodes({WordCode(7, Ending::Blank)}, words, "X.PRO", 9); })
                  .find("X.PRO: record 9: word number 7 lies beyond the dictionary's 6 words"),
              std::string::npos);
    // Word 3 is the grave accent alone, so there is no count byte to read, and the expansion is
    // refused instead of reading past the word.
    EXPECT_NE(FailureOf([&] { ExpandCodes({WordCode(3, Ending::Blank)}, words, "X.PRO", 1); })
                  .find("blank run without its count"),
              std::string::npos);
}

// The flag tells which of the two readers gets the bytes. The file of five bytes 02 00 00 00 01
// has a valid empty first record, then only half of the second record's code count. In the last
// dictionary, word 2 claims three bytes and only one is left.
TEST(Km3ToolWords, RefusesDamagedMembers) {
    struct Case { Bytes bytes; bool dictionary; std::string message; };
    const Case cases[] = {
        {{}, false, "X: 0 bytes, too short to hold a record count"},
        {{0x01}, false, "too short to hold a record count"},
        {{0x01, 0x00}, false, "record 1 of 1 lies past the end"},
        {{0x02, 0x00, 0x00, 0x00, 0x01}, false, "record 2 of 2 lies past the end"},
        {{0x01, 0x00, 0x02, 0x00, 0x01, 0x00}, false, "record 1 of 1 holds 2 codes, which run past"},
        {{'P', 'T', '3', 0x1A, 0x01}, true, "X: 5 bytes, too short to hold a word count"},
        {{'P', 'T', '3', 0x1A, 0x01, 0x00}, true, "word 1 of 1 runs past the end"},
        {{'P', 'T', '3', 0x1A, 0x02, 0x00, 0x01, 'a', 0x03, 'b'}, true, "word 2 of 2 runs past the end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        std::string failure = FailureOf([&] {
            if (c.dictionary)
                UnpackDictionary(c.bytes, "X");
            else
                UnpackDataFile(c.bytes, "X");
        });
        EXPECT_NE(failure.find(c.message), std::string::npos) << failure;
    }
}

TEST(Km3ToolWords, RandomBytesNeverReadOutside) {
    std::mt19937 random(11);
    for (int round = 0; round < 3000; ++round) {
        Bytes bytes(random() % 24);
        // Values from 0 to 3 keep the 16-bit counts small, so that some of these short members are
        // accepted. They also leave the top two bits of every code clear, so each code here ends
        // with a blank.
        for (auto& b : bytes)
            b = static_cast<uint8_t>(random() % 4);
        SCOPED_TRACE(testing::PrintToString(bytes));
        // What is read is the whole of the member's used bytes: written back, the same
        // bytes. A refusal names the member.
        try {
            std::vector<RecordCodes> records = UnpackDataFile(bytes, "X");
            // Counts the bytes that the accepted records account for: 2 for the record count, then
            // 2 for each record's code count and 2 for each code. Bytes after that are ignored by
            // the reader, so only this first part can come back from PackDataFile.
            size_t used = 2;
            for (const auto& codes : records)
                used += 2 + 2 * codes.size();
            // This has to stop the test at once, because the comparisons below build ranges that
            // end at this offset.
            ASSERT_LE(used, bytes.size());
            EXPECT_EQ(records.size(), size_t{bytes[0]} | size_t{bytes[1]} << 8);
            EXPECT_EQ(PackDataFile(records, "X"), Bytes(bytes.begin(), bytes.begin() + static_cast<long>(used)));
            for (size_t r = 0; r < records.size(); ++r) {
                std::string record = "X: record " + std::to_string(r + 1) + ": ";
                // A member can be well formed and still hold word numbers beyond the two words
                // given here. The inner try keeps those refusals apart, since they must name the
                // record as well, while the outer one covers refusals by UnpackDataFile.
                try {
                    std::string text = ExpandCodes(records[r], {"a", "`\x03"}, "X", static_cast<int>(r + 1));
                    EXPECT_LE(text.size(), 255u);
                } catch (const ToolFailure& failure) {
                    EXPECT_TRUE(failure.Text.starts_with(record)) << failure.Text;
                }
            }
        } catch (const ToolFailure& failure) {
            EXPECT_TRUE(failure.Text.starts_with("X: ")) << failure.Text;
        }
        try {
            std::vector<std::string> words = UnpackDictionary(bytes, "X");
            // The words start at offset 6, after the four leading bytes and the word count, and
            // each takes a length byte besides its characters.
            size_t used = 6;
            for (const auto& word : words)
                used += 1 + word.size();
            ASSERT_LE(used, bytes.size());
            EXPECT_EQ(words.size(), size_t{bytes[4]} | size_t{bytes[5]} << 8);
            Bytes packed = PackDictionary(words);
            EXPECT_EQ(Bytes(packed.begin() + 4, packed.end()),
                      Bytes(bytes.begin() + 4, bytes.begin() + static_cast<long>(used)));
        } catch (const ToolFailure& failure) {
            EXPECT_TRUE(failure.Text.starts_with("X: ")) << failure.Text;
        }
    }
}

// A full stop, comma or blank after a word can be an ending in the code or part of a dictionary
// word. "Hello, world" alone takes "Hello," as a word, since the blank is then its ending and one
// code is saved. Once another record needs the bare "Hello", that would cost an extra word, so the
// comma becomes an ending and the blank gets a code of its own. For "a   b" the ending of "a"
// gives one blank and the run with count 3 the other two.
TEST(Km3ToolWords, LeavesMarksToEndingsWhereThatSavesAWord) {
    struct Case { std::vector<std::string> records; std::vector<std::string> words; };
    const Case cases[] = {
        {{"Hello world."}, {"Hello", "world"}},
        {{"Hello, world", "Hello"}, {"Hello", "world"}},    // the bare word is needed anyway
        {{"Hello, world"}, {"Hello,", "world"}},            // a code cheaper, no word dearer
        {{"end,  next"}, {"end", "`\x03", "next"}},
        {{"a  b"}, {"a", "b"}},                             // one extra blank is the empty word
        {{"a   b"}, {"a", "`\x03", "b"}},
        {{". , ."}, {}},                                    // marks alone are endings of the empty word
        {{"   "}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.records));
        CodedCatalog coded = EncodeTexts({{"X.txt", c.records}});
        EXPECT_EQ(coded.Words, c.words);
    }
}

// Expansion without the cut, to see that long runs of blanks come out whole.
std::string ExpandUncut(const RecordCodes& codes, const std::vector<std::string>& words) {
    // The order matches the ending numbers in the top two bits of a code, which index this table
    // directly.
    static const char* const EndingText[] = {" ", ".", ",", ""};
    std::string text;
    for (uint16_t code : codes) {
        // Number 0 is the empty word and the others count from 1, hence the subtraction. The at()
        // throws if the encoder ever gives a number beyond its own dictionary.
        std::string word = (code & 0x3FFF) == 0 ? "" : words.at((code & 0x3FFF) - 1u);
        if (word.find('`') != std::string::npos)
            word = Blanks(static_cast<uint8_t>(word.at(1)) - 1u);
        text += word + EndingText[code >> 14];
    }
    return text;
}

TEST(Km3ToolWords, CodesLongRunsAndLongWordsWhole) {
    // One run holds at most 254 blanks, and the ending of the word before it adds one more. After
    // "a", 255 blanks are therefore the most that an ending and one run can cover, and 256 need a
    // further code. The 600 letters exceed what a length byte can tell, so they must be split into
    // pieces joined without an ending.
    const std::string texts[] = {
        "a" + Blanks(254) + "b",
        "a" + Blanks(255) + "b",
        "a" + Blanks(256) + "b",
        Blanks(300) + "b.",
        "c," + Blanks(509) + "d",
        std::string(600, 'w') + " v",
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text.size());
        CodedCatalog coded = EncodeTexts({{"X.txt", {text}}});
        EXPECT_EQ(ExpandUncut(coded.Files[0][0], coded.Words), text);
        for (const auto& word : coded.Words)
            EXPECT_LE(word.size(), MaxWordLength);
    }
}

// ---------------------------------------------------------------- source lines

TEST(Km3ToolSource, ParsesGlyphsAndEscapes) {
    struct Case { std::string line; std::string text; };
    // An escape is one to three decimal digits in braces and gives that byte; "{{" gives one
    // brace, and a closing brace alone is plain text. Trailing blanks go even when written as
    // {32}, while leading ones stay. The text with {0} is given an explicit length because it
    // contains a null character.
    const Case cases[] = {
        {"plain text", "plain text"},
        {"trailing   ", "trailing"},
        {"  lead", "  lead"},
        {"\u263A\u2500\u00A0", "\x01\xC4\xFF"},
        {"\u00E9\u2302\u00C7", "\x82\x7F\x80"},
        {"{2}red{4}", "\x02red\x04"},
        {"{0}{19}{255}", std::string("\x00\x13\xFF", 3)},
        {"{007}", "\x07"},
        {"{{2}", "{2}"},
        {"{{{{", "{{"},
        {"a}b", "a}b"},
        {"x{32}{32}", "x"},
        {"{32}{32}x", "  x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(ParseSourceLine(c.line, "F.txt", 3), c.text);
    }
}

// The grave accent marks a run of blanks in the dictionary, so it is refused both as a character
// and as {96}. {256} has the right form but exceeds a byte, and {1234} has a digit too many. Other
// control characters and characters outside code page 437 are refused instead of being replaced.
TEST(Km3ToolSource, RefusesWhatCannotBeStored) {
    struct Case { std::string line; std::string message; };
    const Case cases[] = {
        {"a`b", "grave accent"},
        {"{96}", "grave accent"},
        {"{256}", "bad escape \"{256}\""},
        {"{1234}", "bad escape"},
        {"{x}", "bad escape"},
        {"{}", "bad escape"},
        {"{12", "bad escape"},
        {"end{", "bad escape"},
        {"{ 1}", "bad escape"},
        {"a\tb", "a tab (U+0009) is not a code page 437 character"},
        {"a\rb", "carriage return"},
        {"\u20AC", "U+20AC is not a code page 437 character"},
        {"\xC3", "not valid UTF-8"},
        {"\xFF", "not valid UTF-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::string failure = FailureOf([&] { ParseSourceLine(c.line, "F.txt", 3); });
        // Searching backwards from position 0 can only match at the start, so this checks that the
        // message begins with the file and line that were passed in.
        EXPECT_EQ(failure.rfind("F.txt:3: ", 0), 0u) << failure;
        EXPECT_NE(failure.find(c.message), std::string::npos) << failure;
    }
}

// A line feed ends a line and does not start another, so "a" gives one record with or without it,
// while a second line feed gives an empty record. A carriage return before the line feed and a
// byte order mark at the start are dropped.
TEST(Km3ToolSource, OneRecordPerLine) {
    struct Case { std::string text; std::vector<std::string> records; };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\n\n", {"a", ""}},
        {"\n", {""}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"\xEF\xBB\xBFz\n", {"z"}},
        {"x  \ny", {"x", "y"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        std::vector<std::string> warnings;
        EXPECT_EQ(ParseSourceText(c.text, "F.txt", warnings), c.records);
        EXPECT_TRUE(warnings.empty());
    }
    std::vector<std::string> warnings;
    // The records depend on line order, and the message has to lead to the faulty line: the third
    // line is reported as 3, so counting starts at 1.
    std::string failure = FailureOf([&] { ParseSourceText("ok\nok\nbad`\n", "F.txt", warnings); });
    EXPECT_EQ(failure.rfind("F.txt:3: ", 0), 0u) << failure;
}

// 255 characters are the most that are shown, so the first line passes silently and the second,
// one character longer, is reported. It is only a warning: the text is still accepted.
TEST(Km3ToolSource, WarnsOfLinesTheProgramCuts) {
    std::vector<std::string> warnings;
    ParseSourceText(std::string(255, 'a') + "\n" + std::string(256, 'b') + "\n", "F.txt", warnings);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind("F.txt:2: warning: ", 0), 0u) << warnings[0];
}

TEST(Km3ToolSource, FormatsEveryByteSoThatItParsesBack) {
    for (int code = 0; code < 256; ++code) {
        // The run mark has no source form, since the parser refuses it even as an escape.
        if (code == WordCoding::RunMark || code == Blank)
            continue;
        SCOPED_TRACE(code);
        // The letters on both sides keep the tested character away from the end of the line, where
        // trimming could change the result.
        std::string text = "a" + std::string(1, static_cast<char>(code)) + "b";
        EXPECT_EQ(ParseSourceLine(FormatSourceLine(text), "F.txt", 1), text);
    }
    // The brace is doubled, 0x7F and 0xC4 become their printable characters, and 0x02, 0x13 and
    // 0xFF become escapes. Writing 0xFF as {255} keeps it from looking like an ordinary blank in
    // an editor.
    EXPECT_EQ(FormatSourceLine(std::string("\x02{\x13\xFF\x7F\xC4", 6)), "{2}{{{19}{255}\u2302\u2500");
}

// ---------------------------------------------------------------- round trip

TEST(Km3ToolRoundTrip, BuildThenDecodeGivesEveryLineBack) {
    struct Case { std::string line; std::string shown; };
    // The second column is the text after the cut at 255 and the trimming. "a", 253 blanks and "b"
    // are exactly 255 characters and survive whole; with 255 blanks the "b" falls outside and the
    // blanks then go, leaving "a". In the last case 250 letters, three blanks, "w" and the comma
    // fill the 255, and only the "v" is lost.
    const Case cases[] = {
        {"Hello world", "Hello world"},
        {"", ""},
        {"      ", ""},
        {" one", " one"},
        {"   three", "   three"},
        {"two  blanks", "two  blanks"},
        {"a" + Blanks(253) + "b", "a" + Blanks(253) + "b"},
        {"a" + Blanks(255) + "b", "a"},
        {Blanks(300) + "b", ""},
        {"a" + Blanks(300), "a"},
        {"Ends with a stop.", "Ends with a stop."},
        {"Ends with a comma,", "Ends with a comma,"},
        {"stop. comma, both., .,", "stop. comma, both., .,"},
        {"a.b,c  d.  e,", "a.b,c  d.  e,"},
        {"... ,,, .", "... ,,, ."},
        {"{2}Red{4} text{19}", "\x02Red\x04 text\x13"},
        {"{0}", std::string(1, '\0')},
        {"{127}\u00C7{254}{255}", "\x7F\x80\xFE\xFF"},
        {"{{brace}}", "{brace}}"},
        {std::string(300, 'x'), std::string(255, 'x')},
        {std::string(254, 'y') + " z", std::string(254, 'y')},
        {std::string(250, 'y') + "   w,v", std::string(250, 'y') + "   w,"},
    };
    std::vector<std::string> lines;
    for (const auto& c : cases)
        lines.push_back(c.line);
    // All the lines go into one member, so they share a dictionary, and a wrong word number or a
    // shifted record shows up in the comparison by position.
    std::vector<std::string> decoded = BuildAndDecode(lines);
    ASSERT_EQ(decoded.size(), std::size(cases));
    for (size_t i = 0; i < decoded.size(); ++i) {
        SCOPED_TRACE(cases[i].line);
        EXPECT_EQ(decoded[i], cases[i].shown);
    }
}

// The program's own reader, over the members the tool built.
std::vector<std::string> ExpandAsTheProgram(const std::vector<MemberFile>& members, std::string_view name) {
    // Both pointers are used below without a test, so the caller must ask for a member that exists
    // and pass a list that holds the dictionary. If a name occurred twice, the later one would be
    // taken.
    const MemberFile* file = nullptr;
    const MemberFile* dictionary = nullptr;
    for (const auto& member : members) {
        file = member.Name == name ? &member : file;
        dictionary = member.Name == DictionaryMember ? &member : dictionary;
    }
    // Word numbers start at 1, so entry 0 is only a placeholder. The other entries are the offsets
    // of each word's length byte, held in 16 bits, which works only for a dictionary below 64 KB.
    std::vector<uint16_t> wordIndex(1, 0);
    auto wordCount = static_cast<size_t>(dictionary->Data[4] | (dictionary->Data[5] << 8));
    for (size_t pos = 6, w = 0; w < wordCount; ++w) {
        wordIndex.push_back(static_cast<uint16_t>(pos));
        pos += 1 + dictionary->Data[pos];
    }
    std::vector<std::string> texts;
    ByteSpan fileBytes{file->Data.data(), file->Data.size()};
    ByteSpan dictionaryBytes{dictionary->Data.data(), dictionary->Data.size()};
    // Positions count 16-bit words, not bytes, so 1 steps over the record count. A record of three
    // codes at position 1 puts the next one at 1 + 1 + 3 = 5, which is byte 10.
    size_t recordPos = 1;
    for (int r = 0; r < (file->Data[0] | (file->Data[1] << 8)); ++r) {
        texts.push_back(ExpandRecord(fileBytes, recordPos, dictionaryBytes, wordIndex));
        recordPos += 1 + (file->Data[recordPos * 2] | (file->Data[recordPos * 2 + 1] << 8));
    }
    return texts;
}

TEST(Km3ToolRoundTrip, RandomTextsComeBack) {
    std::mt19937 random(3);
    // Two thirds of the characters come from this string, so that runs of blanks, marks next to
    // each other and repeated short words are frequent; the rest can be any byte. Every tenth line
    // may reach 399 characters, which exercises the cut as well.
    const std::string common = "    ..,,abab";
    std::vector<std::string> texts;
    std::vector<std::string> lines;
    for (int lineNo = 0; lineNo < 600; ++lineNo) {
        std::string text;
        size_t length = random() % (lineNo % 10 == 0 ? 400 : 60);
        for (size_t i = 0; i < length; ++i) {
            auto code = static_cast<uint8_t>(random() % 3 ? common[random() % common.size()]
                                                          : random() % 256);
            // The run mark cannot be written in a source line, so a blank takes its place.
            text += static_cast<char>(code == WordCoding::RunMark ? ' ' : code);
        }
        texts.push_back(text);
        lines.push_back(FormatSourceLine(text));
    }
    std::vector<std::string> decoded = BuildAndDecode(lines);
    ASSERT_EQ(decoded.size(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        EXPECT_EQ(decoded[i], AsShown(texts[i]));
    }

    // The same lines are built again and expanded with ExpandRecord, over a word index made above,
    // so that the result does not rest on the tool's own decoder alone.
    CatalogSources sources;
    std::string source;
    for (const auto& line : lines)
        source += line + "\n";
    sources.Texts.push_back({"KMDAT3.PRO", "KMdat3.Pro.txt", source});
    std::vector<std::string> asShown = ExpandAsTheProgram(MembersOf(sources), "KMDAT3.PRO");
    ASSERT_EQ(asShown.size(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(asShown[i], AsShown(texts[i])) << lines[i];
}

// ---------------------------------------------------------------- limits

// Distinct words of one and two characters, four to a line, so that the
// dictionary stays below 64 KB even when it is full.
std::string WordLines(int wordCount) {
    std::string alphabet;
    // The full stop and the comma are left out because the encoder may turn them into endings,
    // which would change the number of words. The 217 characters left give 217 single words and
    // 217 x 217 pairs, more than the dictionary can hold.
    for (int code = 33; code < 255; ++code)
        if (code != '.' && code != ',' && code != '{' && code != WordCoding::RunMark && code != 127)
            alphabet += static_cast<char>(code);
    std::string text;
    std::string line;
    for (int i = 0; i < wordCount; ++i) {
        auto k = static_cast<size_t>(i);
        // The first 217 words are single characters. After that the quotient picks the first
        // character of a pair and the remainder the second, so no two words are alike. For 16,383
        // words the dictionary takes 6 + 217 x 2 + 16,166 x 3 = 48,938 bytes.
        if (k < alphabet.size())
            line += alphabet[k];
        else
            line += std::string{alphabet[(k - alphabet.size()) / alphabet.size()],
                                alphabet[(k - alphabet.size()) % alphabet.size()]};
        if (i % 4 == 3 || i + 1 == wordCount) {
            text += FormatSourceLine(line) + "\n";
            line.clear();
        } else {
            line += ' ';
        }
    }
    return text;
}

// One record with a single distinct word, so the dictionary stays tiny and only the size of the
// data file grows: 2 bytes for the record count, 2 for the code count and 2 for each word. 32,765
// words thus take 65,534 bytes and one more reaches 65,536.
std::string RepeatedWords(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += i == 0 ? "a" : " a";
    return text + "\n";
}

TEST(Km3ToolLimits, RefusesWhatTheProgramCannotHold) {
    // An empty message means that the build must succeed. The accepted cases sit right at a limit,
    // next to one that exceeds it by a single step, so a limit moved either way fails one of the
    // two.
    struct Case { std::string fileName; std::string text; std::string message; };
    // The dictionary also holds nothing else here, so word 16,384 is the first too many.
    const Case cases[] = {
        {"Messages.Pro.txt", WordLines(MaxWords), ""},
        {"Messages.Pro.txt", WordLines(MaxWords + 1), "Messages.Pro.txt:4096: the dictionary is full"},
        {"Messages.Pro.txt", RepeatedWords(32765), ""},   // 65,534 bytes
        {"Messages.Pro.txt", RepeatedWords(32766), "Messages.Pro.txt: the data file would take 65536 bytes"},
        {"Messages.Pro.txt", std::string(65536, '\n'), "65536 records; a data file holds at most 65535"},
        {"Messages.Pro.txt", "fine\nnot`fine\n", "Messages.Pro.txt:2: the grave accent"},
        {"Messages.Pro.txt", "{300}\n", "Messages.Pro.txt:1: bad escape"},
        {"LongNameFile.Pro.txt", "x\n",
         "member name \"LONGNAMEFILE.PRO\" (from LongNameFile.Pro.txt) is longer"},
        {"A B.txt", "x\n", "printable ASCII"},
        {"Pt3.Big.txt", "x\n", "PT3.BIG is the dictionary"},
        {"Kelmarn.Big.txt", "x\n", "KELMARN.BIG is the logo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        CatalogSources sources;
        // Takes off the four characters of ".txt" and puts the rest in upper case, as in
        // "Messages.Pro.txt" to "MESSAGES.PRO".
        std::string name = UpperName(c.fileName.substr(0, c.fileName.size() - 4));
        sources.Texts.push_back({name, c.fileName, c.text});
        std::string failure = FailureOf([&] { MembersOf(sources); });
        if (c.message.empty())
            EXPECT_EQ(failure, "(no failure)");
        else
            EXPECT_NE(failure.find(c.message), std::string::npos) << failure;
    }
}

TEST(Km3ToolLimits, RefusesNamesThatCannotBeStored) {
    struct Case { std::string name; std::string message; };
    // The limit of 13 counts the dot and the extension: "ABCDEFGHI.PRO" has exactly 13 characters
    // and "ABCDEFGHIJ.PRO" has 14.
    const Case cases[] = {
        {"ABCDEFGH.PRO", ""},
        {"ABCDEFGHI.PRO", ""},
        {"ABCDEFGHIJ.PRO", "is longer than 13"},
        {"", "empty member name"},
        {"Lower.PRO", "lower-case letter"},
        {"\xC3\xA9.PRO", "printable ASCII"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string failure = FailureOf([&] { CheckMemberName(c.name, "here"); });
        if (c.message.empty())
            EXPECT_EQ(failure, "(no failure)");
        else
            EXPECT_NE(failure.find(c.message), std::string::npos) << failure;
    }
    // A text and a raw source that lead to the same member name are refused, and the message names
    // the source that came first. Otherwise one would hide the other, as a lookup returns only one
    // member of a name.
    CatalogSources twice;
    twice.Texts.push_back({"MESSAGES.PRO", "Messages.Pro.txt", "a\n"});
    twice.Raws.push_back({"MESSAGES.PRO", "MESSAGES.PRO.bin", {1, 2}});
    EXPECT_NE(FailureOf([&] { MembersOf(twice); }).find("comes from Messages.Pro.txt already"),
              std::string::npos);
}

// ---------------------------------------------------------------- the build

TEST(Km3ToolBuild, OrdersMembersAsTheProgramNumbersThem) {
    CatalogSources sources;
    sources.Texts.push_back({"ZEL56.PRO", "Zel56.Pro.txt", "z\n"});
    sources.Texts.push_back({"EXTRA.PRO", "Extra.Pro.txt", "e\n"});
    sources.Texts.push_back({"NEWPROD.PRO", "NewProd.Pro.txt", "n\n"});
    sources.Texts.push_back({"MESSAGES.PRO", "Messages.Pro.txt", "m\n"});
    sources.Raws.push_back({"AAA.BIN", "AAA.BIN.bin", {9}});
    sources.Logo = LogoPicture(LogoPixelCount, 0);
    std::vector<std::string> names;
    for (const auto& member : MembersOf(sources))
        names.push_back(member.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"MESSAGES.PRO", "NEWPROD.PRO", "PT3.BIG", "ZEL56.PRO",
                                                "KELMARN.BIG", "AAA.BIN", "EXTRA.PRO"}));
}

TEST(Km3ToolBuild, WritesTheArchiveOnlyWhenAllSucceeded) {
    namespace fs = std::filesystem;
    // The process number keeps test runs at the same time out of each other's way. Leftovers of an
    // earlier process with the same number are removed first, as the test later counts what is in
    // the directory.
    fs::path dir = fs::temp_directory_path() / ("km3tool_test_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "src");
    // Every data file of the small fixture catalogue, but no logo: only a warning.
    for (const auto& item : fs::directory_iterator(std::string(KM3_SOURCE_DIR) + "/tests/fixtures/broken-base"))
        if (item.path().extension() == ".txt")
            fs::copy_file(item.path(), dir / "src" / item.path().filename());
    auto write = [&](const std::string& name, const std::string& text) {
        WriteWholeFile((dir / "src" / name).string(), Bytes(text.begin(), text.end()));
    };
    write("Messages.Pro.txt", "Kelmarn Catalogue\n{5}Enter{4} Select\n");
    // A .bin source is stored under its name without that ending, here as ODD.PRO, and README.md
    // must not become a member. Both are checked through the member count and the last entry
    // below.
    write("Odd.Pro.bin", "\x01\x02");
    write("README.md", "not a source");
    std::string out = (dir / "KM3.DAT").string();
    std::ostringstream log;
    std::ostringstream err;
    BuildCatalog((dir / "src").string(), out, log, err);
    EXPECT_NE(err.str().find("warning: no Kelmarn.pbm"), std::string::npos) << err.str();
    Bytes archive = ReadWholeFile(out);
    EXPECT_EQ(std::string(archive.begin(), archive.begin() + 17),
              "KM3 data disk\r\n\x1A" + std::string(1, '\0'));
    // The literal is split after \x05 because the "E" of "Enter" is a hexadecimal digit and would
    // be read as part of the escape.
    EXPECT_EQ(DecodeMemberRecords(archive, out, "Messages.Pro"),
              (std::vector<std::string>{"Kelmarn Catalogue", "\x05" "Enter\x04 Select"}));
    ArchiveDirectory directory = ReadArchiveDirectory(archive, out);
    ASSERT_EQ(directory.Entries.size(), 27u);
    EXPECT_EQ(directory.Entries.back().Name, "ODD.PRO");

    // The good archive has to go first: only then does the absence of the file after the failed
    // build show that nothing was written.
    fs::remove(out);
    write("View1.Pro.txt", "ok\nbad {x}\n");
    std::string failure = FailureOf([&] { BuildCatalog((dir / "src").string(), out, log, err); });
    EXPECT_NE(failure.find("View1.Pro.txt:2: bad escape"), std::string::npos) << failure;
    EXPECT_FALSE(fs::exists(out));

    // Sources without a data file make an archive that stops the program at start-up.
    write("View1.Pro.txt", "ok\n");
    fs::remove(dir / "src" / "Subscrip.Pro.txt");
    fs::remove(dir / "src" / "Zel55.Pro.txt");
    // Clears what the earlier builds logged, so that an empty log proves that this one stopped
    // before coding any member.
    log.str("");
    failure = FailureOf([&] { BuildCatalog((dir / "src").string(), out, log, err); });
    EXPECT_EQ(log.str(), "") << "refused before any member is coded";
    EXPECT_NE(failure.find("no source for Zel55.Pro, Subscrip.Pro; the program stops at start-up"),
              std::string::npos) << failure;
    EXPECT_FALSE(fs::exists(out));
    // Counts the entries beside the archive's path, so a partly written or temporary file left
    // behind by a failed build would be noticed too.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "only src is left";
    fs::remove_all(dir);
}

// ---------------------------------------------------------------- logo

LogoPicture PictureWith(const std::function<bool(int row, int col)>& lit) {
    // One byte for each pixel, 0 dark and 1 lit, row after row from the top.
    LogoPicture picture(LogoPixelCount, 0);
    for (int row = 0; row < LogoFormat::Height; ++row)
        for (int col = 0; col < LogoFormat::Width; ++col)
            picture[static_cast<size_t>(row * LogoFormat::Width + col)] = lit(row, col) ? 1 : 0;
    return picture;
}

// Puts the four-byte head before the codes: their number as a 16-bit word, low byte first, then
// the two signature bytes 0x04 and 0xCB. The number is cut to 16 bits, so the codes must stay
// below 65,536.
Bytes LogoMemberOf(const Bytes& codes) {
    Bytes member;
    AppendWord(member, static_cast<uint16_t>(codes.size()));
    member.push_back(0x04);
    member.push_back(0xCB);
    member.insert(member.end(), codes.begin(), codes.end());
    return member;
}

size_t LitPixelsInRow(const LogoPicture& picture, int row) {
    auto start = picture.begin() + row * LogoFormat::Width;
    return static_cast<size_t>(std::count(start, start + LogoFormat::Width, 1));
}

TEST(Km3ToolLogo, DecodesAsTheProgramDraws) {
    // A code with its top bit set gives seven pixels from its low bits, so 0x81 is six dark and
    // one lit. 0x45 is a run of five lit pixels. Of these twelve only the first eight are drawn,
    // because pixels reach the screen in whole bytes.
    LogoPicture twoCodes = DecodeLogo(LogoMemberOf({0x81, 0x45}));
    EXPECT_EQ(Bytes(twoCodes.begin(), twoCodes.begin() + 12), (Bytes{0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0}));

    // In a run, 0x40 means lit and 0x20 that the count goes on in the next byte: 0x62 0x80 is (2
    // << 8) + 0x80 = 640 lit pixels, exactly one row.
    LogoPicture oneRow = DecodeLogo(LogoMemberOf({0x62, 0x80}));
    EXPECT_EQ(LitPixelsInRow(oneRow, 0), 640u);
    EXPECT_EQ(LitPixelsInRow(oneRow, 1), 0u);

    // A long run of 640 lit pixels per row: the decoding stops after 48 bytes of row 195.
    Bytes rows;
    for (int row = 0; row < LogoFormat::Height; ++row)
        rows.insert(rows.end(), {0x62, 0x80});
    LogoPicture allRows = DecodeLogo(LogoMemberOf(rows));
    // The stop comes from this sequence of codes, not from the size of the picture: the fully lit
    // picture in the compression test below comes back whole, so CompressLogo has to produce codes
    // that avoid it.
    EXPECT_EQ(LitPixelsInRow(allRows, 194), 640u);
    EXPECT_EQ(LitPixelsInRow(allRows, 195), 48u * 8);
    for (int row = 196; row < LogoFormat::Height; ++row)
        EXPECT_EQ(LitPixelsInRow(allRows, row), 0u) << row;

    // A single code of seven pixels does not fill a byte, so nothing is drawn. A wrong signature
    // also leaves the picture dark and raises no failure.
    EXPECT_EQ(DecodeLogo(LogoMemberOf({0x85})), LogoPicture(LogoPixelCount, 0));
    Bytes wrongSignature = LogoMemberOf({0x62, 0x80});
    wrongSignature[3] = 0xCC;
    EXPECT_EQ(DecodeLogo(wrongSignature), LogoPicture(LogoPixelCount, 0));
}

TEST(Km3ToolLogo, DamagedMembersNeverReadOutside) {
    std::mt19937 random(5);
    for (int round = 0; round < 300; ++round) {
        Bytes member(4 + random() % 64);
        for (auto& b : member)
            b = static_cast<uint8_t>(random());
        // The signature is set by hand, since a member without it gives a dark picture and the
        // random codes would not be decoded at all. A third of the members also claim far more
        // codes than they hold.
        member[2] = 0x04;
        member[3] = 0xCB;
        if (round % 3 == 0)
            member[0] = member[1] = 0;   // 65,536 codes
        EXPECT_EQ(DecodeLogo(member).size(), LogoPixelCount);
    }
    // Three bytes cannot hold the four-byte head. This is refused, unlike a wrong signature or
    // missing codes, which still give a picture.
    Bytes tooShort = {0x01, 0x00, 0x04};
    EXPECT_NE(FailureOf([&] { DecodeLogo(tooShort); }).find("too few for its head"), std::string::npos);
}

TEST(Km3ToolLogo, CompressedPicturesDecodeToThemselves) {
    std::mt19937 random(9);
    struct Case { std::string name; LogoPicture picture; };
    // The pictures range from long runs to patterns where runs save nothing. The noise is drawn
    // once, when this table is built, so compression and comparison see the same picture. The blob
    // is an ellipse 70 rows high and 210 columns wide from its centre, as 4900 is 70 x 70 and the
    // column distance is divided by 3 before squaring, in effect.
    const Case cases[] = {
        {"dark", PictureWith([](int, int) { return false; })},
        {"lit", PictureWith([](int, int) { return true; })},
        {"last rows lit", PictureWith([](int row, int) { return row >= 190; })},
        {"stripes", PictureWith([](int row, int col) { return (row / 3 + col / 37) % 2 == 0; })},
        {"checks", PictureWith([](int row, int col) { return (row + col) % 2 == 0; })},
        {"noise", PictureWith([&](int, int) { return random() % 2 == 0; })},
        {"blobs", PictureWith([](int row, int col) {
             return (row - 100) * (row - 100) + (col - 320) * (col - 320) / 9 < 4900;
         })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes member = CompressLogo(c.picture);
        ASSERT_GE(member.size(), 4u);
        EXPECT_EQ(member[0] | (member[1] << 8), static_cast<int>(member.size() - 4));
        EXPECT_EQ(member[2], 0x04);
        EXPECT_EQ(member[3], 0xCB);
        // Walks the codes as the decoder does, to see that no run has a count of 0. Codes with the
        // top bit set are single bytes without a count, and a long run takes a second byte, which
        // has to be stepped over or it would be taken for a code.
        for (size_t pos = 4; pos < member.size(); ++pos) {
            if (member[pos] & 0x80)
                continue;
            size_t count = member[pos] & 0x1F;
            if (member[pos] & 0x20)
                count = (count << 8) | member.at(++pos);
            EXPECT_NE(count, 0u) << "a run count of 0 at " << pos;
        }
        EXPECT_EQ(DecodeLogo(member), c.picture);
    }
    // Dark pixels at the end need no codes: the screen is dark before drawing.
    EXPECT_EQ(CompressLogo(cases[0].picture).size(), 5u);
    // Uncompressed, the picture would take 640 x 200 / 8 = 16,000 bytes.
    EXPECT_LT(CompressLogo(cases[2].picture).size(), 3000u);
}

TEST(Km3ToolLogo, ReadsAndWritesPbm) {
    // Every fifth pixel is lit and the pattern shifts from row to row, so it does not line up with
    // the eight pixels of a byte, and a wrong bit order or row length would show.
    LogoPicture picture = PictureWith([](int row, int col) { return (row * 7 + col) % 5 == 0; });
    Bytes p4 = WritePbm(picture);
    EXPECT_EQ(ReadPbm(p4, "K.pbm"), picture);

    // The plain form is written with uneven spacing: a blank after some lit pixels, none after
    // others, and line ends only after dark ones. The reader has to take pixels with or without
    // space between them, and to skip the comment in the head.
    std::string p1 = "P1\n# a comment\n640 200\n";
    for (size_t i = 0; i < LogoPixelCount; ++i)
        p1 += picture[i] ? (i % 2 ? "1" : "1 ") : (i % 640 == 639 ? "0\n" : "0");
    EXPECT_EQ(ReadPbm(Bytes(p1.begin(), p1.end()), "K.pbm"), picture);

    struct Case { std::string bytes; std::string message; };
    // The P4 form packs eight pixels into a byte, so 640 x 200 pixels need 16,000 bytes, and
    // 15,999 are one too few. In the last case the byte 120 is the letter "x" where P1 allows only
    // 0, 1 or space.
    const Case cases[] = {
        {"", "not a PBM picture: it must begin with P1 or P4"},
        {"P2\n640 200\n", "must begin with P1 or P4"},
        {"P4\n", "width and height are missing"},
        {"P4\n320 200\n", "the picture is 320 x 200 pixels; the logo must be 640 x 200"},
        {"P4 640 201\n", "640 x 201"},
        {"P4\n640 200\n" + std::string(15999, '\0'), "ends early"},
        {"P4\n640 200", "ends early"},
        {"P1\n640 200\n0101", "ends early"},
        {"P1\n640 200\n01x", "the byte 120 where a pixel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.substr(0, 12));
        std::string failure = FailureOf([&] { ReadPbm(Bytes(c.bytes.begin(), c.bytes.end()), "K.pbm"); });
        EXPECT_EQ(failure.rfind("K.pbm: ", 0), 0u) << failure;
        EXPECT_NE(failure.find(c.message), std::string::npos) << failure;
    }
}

}  // namespace
}  // namespace km3

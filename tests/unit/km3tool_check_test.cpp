// km3tool check: every fault on a small catalogue that holds just that fault.

#include "tools/archive/archivefile.h"
#include "tools/archive/logocodec.h"
#include "tools/archive/verbs.h"
#include "tools/check/check.h"
#include "tools/km3tool.h"

#include "archive/hugefile.h"
#include "logo/logo.h"
#include "testsupport.h"
#include "texts/texts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <sstream>

namespace km3 {
namespace {

using test::Times;

using Sources = std::map<std::string, std::string>;   // member name -> source text
using MemberEdit = std::function<void(std::vector<MemberFile>&)>;

// Ends each element with "\n", the last one too, so n plain strings make n records and an empty
// vector makes an empty text. An element may itself hold line breaks: Repeated(x, 99) + KB20a is
// one element that becomes 100 records.
std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines)
        text += line + "\n";
    return text;
}

// Each copy brings its own line end. The result can therefore be joined straight to another line
// or to Lines(...), and a following literal such as "{19}\n" starts a record of its own.
std::string Repeated(const std::string& line, int count) {
    return Times(line + "\n", count);
}

// Counts from 1, as records do, so the text of a record tells its number: in Numbered("Message",
// 67) record 36 reads "Message 36". Expected lines that quote a message rely on this.
std::string Numbered(const std::string& stem, int count) {
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += stem + " " + std::to_string(i) + "\n";
    return text;
}

// The source text with its line lineNo (from 1) replaced.
std::string WithLine(const std::string& text, int lineNo, const std::string& line) {
    size_t start = 0;
    for (int i = 1; i < lineNo; ++i)
        start = text.find('\n', start) + 1;
    // The second find keeps the old line's "\n", so the replacement is passed without one and the
    // numbers of the records after it stay as they were.
    return text.substr(0, start) + line + text.substr(text.find('\n', start));
}

// A section whose rule makes its page 70 wide, so that the device pointer finds the names.
std::string RelatedSection(const std::string& key, const std::string& device = "KA10", size_t width = 70) {
    // Makes six records: the key, two heading lines, the rule, the device line and the end marker.
    // In the first section the device is thus record 5, where the unknown KQ99 is expected, and a
    // second section begins at record 7. The width is that of the rule, the longest line here at
    // 70 or at 60.
    return Lines({key, "{8} Related devices{4}", " Device  Use", std::string(width, '-'), device + "    a device",
                  "{19}"});
}

// Device lines: the name and its mark in column 1 (positions 1 to 9), the type
// (10 to 16), the price (17 to 23); the table ends with a trailer.
std::string TableWith(const std::vector<std::string>& deviceLines, bool trailer = true) {
    // Two heading records come first, so the first device line is record 3. In BaseTable that puts
    // KA10 at 3, the KB20 lines at 4 and 5, KZ90 at 6 and the trailer at 7; the record numbers
    // expected in FaultCases follow from this. A change to the heading lines shifts them all.
    std::vector<std::string> lines = {"Device  ~Type  ~Price ~", "Number   Kind   US$"};
    lines.insert(lines.end(), deviceLines.begin(), deviceLines.end());
    // Left out, the last device line becomes the table's last record, which the category lists do
    // not show. The case "no trailer" needs just that.
    if (trailer)
        lines.push_back("~0");
    return Lines(lines);
}

// Category 1, and footnote c on the price. The letter's place in the alphabet picks the record of
// COPYNOTE.PRO, so c needs a record 3 there, and the ~z of a fault case asks for record 26.
const std::string KA10 = "KA10~1   ROM    1.00~c";
// One device in two categories: the two KB20 lines differ in the category digit alone. They have
// to stand next to each other in a table, or the second one is reported as a line that does not
// follow the others.
const std::string KB20a = "KB20~2   RAM    2.00";
const std::string KB20b = "KB20~3   RAM    2.00";
// These 20 characters end at position 20, inside the price column. Fault cases append to them by
// position: "000" fills 21 to 23 and lands on the heading's "~" at 23, while four blanks and an
// "x" put the x at 25, past the last column.
const std::string KZ90 = "KZ90~2   ROM    3.00";
// Not part of BaseTable, and no base source names it. A case that adds this line gets a device
// without a family entry, or, once the family entry names it, one without an overview.
const std::string KC30 = "KC30~2   ROM    4.00";

// The smallest clean catalogue: three devices in three categories, every lookup
// finding its entry.
const std::string BaseTable = TableWith({KA10, KB20a, KB20b, KZ90});

// Returns a fresh map at each call, so a caller may change its copy without touching the next
// case. The entries depend on one another: a new device line, for example, also needs its family
// entry, overview, marker and related sections.
Sources BaseSources() {
    Sources sources;
    // Gives each loaded file a short document first, so that none is missing; the assignments
    // below then replace the files whose content the checker ties together. The dictionary gets no
    // source text, as it is not written by hand but comes out of MakeCatalogMembers with the other
    // members.
    for (int fileNo = 1; fileNo <= DataFile::LastLoaded; ++fileNo)
        if (fileNo != DataFile::Dictionary)
            sources[UpperName(DataFileNames[fileNo])] = Lines({"Heading", "Row", "{19}"});
    sources["MESSAGES.PRO"] = Numbered("Message", 67);
    sources["KMDAT3.PRO"] = BaseTable;
    // Record 1 is a family entry: device names before the "~", message numbers after it. Records 2
    // to 4 begin with a device name each, and MARKERS.PRO runs parallel to these records, so
    // adding one here calls for one there.
    sources["DEVICES.PRO"] = Lines({"Alpha Family: KA10, KB20~50,53", "KA10", "KB20", "KZ90"});
    // A marker is the number of records before the overview, which begins at marker + 1. KB20 has
    // 3 and so starts at record 4 of VIEW1.PRO, right after the end marker in record 3. KZ90 has 0
    // because it opens VIEW2.PRO.
    sources["MARKERS.PRO"] = Lines({"0", "0", "3", "0"});
    sources["VIEW1.PRO"] = Lines({"KA10 overview", "more text", "{19}", "KB20 overview", "{19}"});
    sources["VIEW2.PRO"] = Lines({"KZ90 overview", "{19}"});
    // One section for each key the base table uses: its categories 1, 2 and 3, and its type words
    // ROM and RAM. Leaving one out brings a report at the first device line that needs it, as the
    // case without RAM shows at record 4.
    sources["RELATED.PRO"] = RelatedSection("1") + RelatedSection("2") + RelatedSection("3") +
                             RelatedSection("ROM") + RelatedSection("RAM");
    // Both items after the device name, "DS-1" and "Note:", have to be found in a record of
    // KMLITLST.PRO. The colon belongs to the second item.
    sources["KMLITXRF.PRO"] = Lines({"KA10: DS-1,Note:"});
    sources["KMLITLST.PRO"] = Lines({"Literature", "DS-1  Data sheet", "Note:  Ask for more"});
    // The third record is the text of footnote c, which KA10 carries. It stands after the end
    // marker, outside the document that the first record opens.
    sources["COPYNOTE.PRO"] = Lines({"Copy the disk.", "{19}", "Typical value"});
    sources["KMLITREQ.PRO"] = Numbered("Request form line", 47);
    return sources;
}

// A lit band across rows 11 to 20, compressed once.
const std::vector<uint8_t>& BaseLogo() {
    // Built on the first call and kept for the whole run, so the many catalogues made by these
    // tests do not compress the picture again. Callers get a const reference and MembersOf copies
    // from it; an edit of a case therefore never reaches the shared bytes.
    static const std::vector<uint8_t> member = [] {
        LogoPicture picture(LogoPixelCount, 0);
        // Rows count from 0 here, so 10 to 19 are the picture's rows 11 to 20. One element stands
        // for one pixel, found at row * Width + col, and columns 100 to 539 are lit.
        for (size_t row = 10; row < 20; ++row)
            for (size_t col = 100; col < 540; ++col)
                picture[row * LogoFormat::Width + col] = 1;
        return CompressLogo(picture);
    }();
    return member;
}

// Compiles the texts into members and appends the logo, which has no source text in the map. What
// MakeCatalogMembers logs goes into a local stream and is dropped, since these tests judge the
// answers of the checker alone.
std::vector<MemberFile> MembersOf(const Sources& texts) {
    CatalogSources sources;
    for (const auto& [name, text] : texts)
        sources.Texts.push_back({name, name + ".txt", text});
    std::ostringstream log;
    std::vector<MemberFile> members = MakeCatalogMembers(sources, log, log);
    members.push_back({std::string(LogoMember), BaseLogo()});
    return members;
}

// Gives a reference into the vector, good for changing Data in place but not to be kept once
// members are added or removed. An unknown name throws, so a mistyped name in a case fails the
// test instead of leaving the member unchanged.
MemberFile& MemberNamed(std::vector<MemberFile>& members, std::string_view name) {
    for (auto& member : members)
        if (member.Name == name)
            return member;
    throw std::runtime_error("no member " + std::string(name));
}

// Unlike MemberNamed, this does nothing when the name is absent; the case then fails because the
// expected report does not come.
void RemoveMember(std::vector<MemberFile>& members, std::string_view name) {
    std::erase_if(members, [&](const MemberFile& member) { return member.Name == name; });
}

// Applies the changes to the base (nullopt removes a source) and checks the archive built from it.
std::vector<std::string> ProblemsOf(const std::map<std::string, std::optional<std::string>>& changes,
                                    const MemberEdit& edit = {}) {
    // Starts from the whole base each time, so what a case does not mention stays free of faults
    // and the report can be put down to its changes. A name that the base lacks would be added as
    // a further source.
    Sources texts = BaseSources();
    for (const auto& [name, text] : changes) {
        if (text)
            texts[name] = *text;
        else
            texts.erase(name);
    }
    std::vector<MemberFile> members = MembersOf(texts);
    // The edit comes after compiling and before packing. It can so make bytes that no source text
    // gives, such as a word number beyond the dictionary, while PackArchive still receives the
    // members at their changed sizes. An empty function counts as false and is skipped.
    if (edit)
        edit(members);
    std::vector<uint8_t> archive = PackArchive(ArchiveHeaderText, members);
    return CheckCatalog(archive, "KM3.DAT");
}

// The ground for the cases below: a report on the unchanged base would be added to theirs and
// upset their line counts.
TEST(Km3ToolCheck, PassesTheCleanCatalogue) {
    EXPECT_EQ(ProblemsOf({}), std::vector<std::string>{});
}

// A case plants its fault through changes, in the source texts, or through edit, in the compiled
// members; both are handed to ProblemsOf together. The expected text may stand anywhere in the
// first line, which lets a case leave out byte counts that move with the compression.
struct FaultCase {
    std::string fault;
    std::map<std::string, std::optional<std::string>> changes;
    MemberEdit edit;
    std::string expected;   // the first line reported, or the part of it that does not count bytes
    size_t lines = 1;       // the lines reported: a fault may bring others after its own
};

// A logo member of these codes, count times over.
std::vector<uint8_t> LogoOf(int count, const std::vector<uint8_t>& codes) {
    // Lays out a member as a word with the number of code bytes, the signature 04h CBh at offsets
    // 2 and 3, then the codes. The number has to fit 16 bits: 250 pairs give 500, and 18300 single
    // codes give 18300. Of those 500 bytes the checker is expected to leave 108 unread, so
    // decoding ends after 392, or 196 pairs.
    std::vector<uint8_t> member;
    AppendWord(member, static_cast<uint16_t>(count * static_cast<int>(codes.size())));
    member.push_back(0x04);
    member.push_back(0xCB);
    for (int i = 0; i < count; ++i)
        member.insert(member.end(), codes.begin(), codes.end());
    return member;
}

// Two leading words and 32766 more make 32768 words, or 65536 bytes: the smallest size that the
// program refuses, as it loads members below that. One word fewer would pass the size check.
std::vector<uint8_t> HugeDataFile() {
    std::vector<uint8_t> data;
    AppendWord(data, 1);
    AppendWord(data, 32766);
    for (int i = 0; i < 32766; ++i)
        AppendWord(data, 1);
    return data;
}

const FaultCase FaultCases[] = {
    {"more memory than the default budget", {},
     [](auto& m) {
         // Bytes after a data file's last record are loaded with it, and never read.
         for (const char* name : {"NAD.PRO", "NASO.PRO", "ZEL55.PRO", "VANTOR.PRO", "BBS.PRO", "BREL.PRO",
                                  "MIVO.PRO", "SARDEL.PRO"})
             MemberNamed(m, name).Data.resize(60000);
     },
     "more than the program's default budget of 480000: start km3 with --memory=530000"},
    {"missing data file", {{"SUBSCRIP.PRO", std::nullopt}}, {},
     "SUBSCRIP.PRO: missing: the program stops at start-up"},
    {"cut data file", {}, [](auto& m) { MemberNamed(m, "KMDAT3.PRO").Data.resize(40); },
     "KMDAT3.PRO: damaged: record 4 of 7 lies past the end of the member (40 bytes)"},
    {"data file of 64 KB", {}, [](auto& m) { MemberNamed(m, "NAD.PRO").Data = HugeDataFile(); },
     "NAD.PRO: 65536 bytes; the program loads only members below 65536 bytes (64 KB)"},
    {"word beyond the dictionary", {},
     [](auto& m) {
         auto& data = MemberNamed(m, "MESSAGES.PRO").Data;
         // Bytes 4 and 5 hold the first word number of record 1, low byte first. FFh and 3Fh make
         // 3FFFh, the 16383 that the expected line names, far past the last word of this small
         // dictionary.
         data[4] = 0xFF;
         data[5] = 0x3F;
     },
     "MESSAGES.PRO record 1: damaged: word number 16383 lies beyond the dictionary's "},
    {"cut dictionary", {}, [](auto& m) { MemberNamed(m, "PT3.BIG").Data.resize(12); },
     "PT3.BIG: damaged: word 1 of "},
    {"missing dictionary", {}, [](auto& m) { RemoveMember(m, "PT3.BIG"); },
     "PT3.BIG: missing: the program stops at start-up"},
    {"missing logo", {}, [](auto& m) { RemoveMember(m, "KELMARN.BIG"); },
     "KELMARN.BIG: missing: the program stops at start-up on a colour display"},
    {"logo signature", {}, [](auto& m) { MemberNamed(m, "KELMARN.BIG").Data[3] = 0xCC; },
     "KELMARN.BIG: its signature is not 04h CBh: the program leaves the screen dark"},
    {"cut logo", {}, [](auto& m) { MemberNamed(m, "KELMARN.BIG").Data.pop_back(); },
     ": the picture is cut"},
    {"logo bytes after its codes", {}, [](auto& m) { MemberNamed(m, "KELMARN.BIG").Data.push_back(0x81); },
     " code bytes and leaves 1 byte after them unread"},
    {"logo codes after the end rule", {},
     [](auto& m) { MemberNamed(m, "KELMARN.BIG").Data = LogoOf(250, {0x62, 0x80}); },
     "KELMARN.BIG: a run ends the decoding in row 196 and leaves 108 code bytes unread"},
    {"logo past the last row", {}, [](auto& m) { MemberNamed(m, "KELMARN.BIG").Data = LogoOf(18300, {0xFF}); },
     "KELMARN.BIG: its codes draw 12 bytes past the picture's last row"},
    {"no category mark", {{"KMDAT3.PRO", TableWith({KA10, KB20a, KB20b, "KZ90     ROM    3.00"})}}, {},
     "KMDAT3.PRO record 6: no category mark: the line is in no category list"},
    {"category digit", {{"KMDAT3.PRO", TableWith({KA10, KB20a, KB20b, "KZ90~9   ROM    3.00"})}}, {},
     "KMDAT3.PRO record 6: category mark ~9 outside 1 to 8"},
    {"value wider than its column", {{"KMDAT3.PRO", TableWith({KA10, KB20a, KB20b, KZ90 + "000"})}}, {},
     "KMDAT3.PRO record 6: the value of column 3 runs past the column's end: position 23, where the heading "
     "has its \"~\", holds \"0\""},
    {"text past the last column", {{"KMDAT3.PRO", TableWith({KA10, KB20a, KB20b, KZ90 + "    x"})}}, {},
     "KMDAT3.PRO record 6: text at position 25 lies past the last column (column 3) and is never shown in "
     "the specifications"},
    {"heading of 15 columns",
     {{"KMDAT3.PRO", WithLine(BaseTable, 1, "Device  ~Type  ~Price ~" + Times("A~", 12))}}, {},
     "KMDAT3.PRO record 1: 15 \"~\" in the heading; the table holds at most 14 columns"},
    {"99 lines in a category",
     {{"KMDAT3.PRO", TableWith({KA10, Repeated("    ~1   ROM    1.00", 99) + KB20a, KB20b, KZ90})}}, {},
     "KMDAT3.PRO record 101: line 99 of category 1 (Message 35); a device list holds at most 98"},
    {"run of 14 lines", {{"KMDAT3.PRO", TableWith({KA10, Repeated(KB20a, 13) + KB20b, KZ90})}}, {},
     "KMDAT3.PRO record 4: 14 lines in a row hold KB20 (records 4 to 17); the related-solutions menu holds "
     "at most 13"},
    {"lines of a device apart", {{"KMDAT3.PRO", TableWith({KA10, KB20a, KZ90, KB20b})}}, {},
     "KMDAT3.PRO record 6: a line of KB20 that does not follow its other lines (records 4 to 4): the "
     "related solutions never reach it"},
    {"no family entry", {{"KMDAT3.PRO", TableWith({KA10, KB20a, KB20b, KZ90, KC30})}}, {},
     "KMDAT3.PRO record 7: device KC30 has no entry in DEVICES.PRO"},
    {"no overview",
     {{"KMDAT3.PRO", TableWith({KA10, KB20a, KB20b, KZ90, KC30})},
      {"DEVICES.PRO", Lines({"Alpha Family: KA10, KB20, KC30~50,53", "KA10", "KB20", "KZ90"})}},
     {}, "KMDAT3.PRO record 7: device KC30 has no overview: no record of DEVICES.PRO begins with its name"},
    {"marker past the overview file", {{"MARKERS.PRO", Lines({"0", "0", "3", "5"})}}, {},
     "MARKERS.PRO record 4: the overview of KZ90 would begin at VIEW2.PRO record 6, past the file's last "
     "record 2"},
    // The program reads "+34" as 34, and opens record 35.
    {"marker with a sign", {{"MARKERS.PRO", Lines({"0", "0", "3", "+34"})}}, {},
     "MARKERS.PRO record 4: the overview of KZ90 would begin at VIEW2.PRO record 35, past the file's last "
     "record 2"},
    // The program reads a number past 32767 as 0, and opens record 1.
    {"marker past a whole number", {{"MARKERS.PRO", Lines({"0", "0", "3", "40034"})}}, {},
     "MARKERS.PRO record 4: \"40034\" is not a record number (the overview of KZ90)"},
    {"marker inside a document", {{"MARKERS.PRO", Lines({"0", "0", "1", "0"})}}, {},
     "MARKERS.PRO record 3: the overview of KB20 begins at VIEW1.PRO record 2, which does not follow an end "
     "marker"},
    {"overview without end marker", {{"VIEW2.PRO", Lines({"KZ90 overview"})}}, {},
     "VIEW2.PRO record 1: the overview of KZ90 that begins here has no end marker; it runs on to the end of "
     "the file"},
    {"footnote without text", {{"KMDAT3.PRO", TableWith({"KA10~1   ROM    1.00~z", KB20a, KB20b, KZ90})}}, {},
     "KMDAT3.PRO record 3: footnote ~z has no text: COPYNOTE.PRO has no record 26"},
    {"11 footnote letters on a list page",
     {{"KMDAT3.PRO", TableWith({KA10, "    ~1   ROM~a  1.00~b", "    ~1   ROM~d  1.00~e",
                                "    ~1   ROM~f  1.00~g", "    ~1   ROM~h  1.00~i", "    ~1   ROM~j  1.00~k",
                                KB20a, KB20b, KZ90})},
      {"COPYNOTE.PRO", Numbered("Note", 11)}},
     {},
     "KMDAT3.PRO record 3: the page of category 1 that begins here shows 11 footnote letters; a list page "
     "lists at most 10"},
    {"related key without section",
     {{"RELATED.PRO", RelatedSection("1") + RelatedSection("2") + RelatedSection("3") + RelatedSection("ROM")}},
     {}, "KMDAT3.PRO record 4: related key \"RAM\" (type word) has no section in RELATED.PRO"},
    {"related device unknown",
     {{"RELATED.PRO", RelatedSection("1", "KQ99") + RelatedSection("2") + RelatedSection("3") +
                          RelatedSection("ROM") + RelatedSection("RAM")}},
     {}, "RELATED.PRO record 5: \"KQ99\" begins no line of KMDAT3.PRO: Enter on it opens nothing"},
    {"related page too narrow",
     {{"RELATED.PRO", RelatedSection("1", "KA10", 60) + RelatedSection("2") + RelatedSection("3") +
                          RelatedSection("ROM", "KA10", 60) + RelatedSection("RAM")}},
     {},
     "RELATED.PRO record 1: the related page of the sections \"1\" and \"ROM\" is 60 characters wide; its "
     "device pointer needs a width of 70 or 71"},
    {"literature number without title", {{"KMLITXRF.PRO", Lines({"KA10: DS-1,DS-9,Note:"})}}, {},
     "KMLITXRF.PRO record 1: literature number \"DS-9\" has no title: no record of KMLITLST.PRO holds it"},
    {"19 literature items", {{"KMLITXRF.PRO", "KA10: " + Times("DS-1,", 18) + "Note:\n"}}, {},
     "KMLITXRF.PRO record 1: 19 literature items for KA10; the literature page holds at most 18"},
    {"family list names no family document",
     {{"DEVICES.PRO", Lines({"Alpha Family: KA10, KB20~50,36", "KA10", "KB20", "KZ90"})}}, {},
     "DEVICES.PRO record 1: list element 36 names message 36 (\"Message 36\"), which is no family document"},
    {"menu text too wide", {{"MESSAGES.PRO", WithLine(Numbered("Message", 67), 31, std::string(70, 'w'))}}, {},
     "MESSAGES.PRO record 31: 70 characters (item 1 of menu 4); a menu box fits the screen only for 67"},
    {"family name too wide",
     {{"DEVICES.PRO", Lines({std::string(68, 'F') + ": KA10, KB20~50,53", "KA10", "KB20", "KZ90"})}}, {},
     "DEVICES.PRO record 1: family name of 80 characters; a menu box fits the screen only for 67"},
    {"page line too wide", {{"ABOUTKM.PRO", Lines({"{2}" + std::string(76, 'x'), std::string(77, 'x')})}}, {},
     "ABOUTKM.PRO record 2: 77 visible characters; a page line shows at most 76"},
    {"end marker with more text", {{"ABOUTKM.PRO", Lines({"About", "{19} end"})}}, {},
     "ABOUTKM.PRO record 2: the end marker holds more than {19}; printing the document runs on past it"},
    {"document of 501 lines", {{"ABOUTKM.PRO", Repeated("line", 501)}}, {},
     "ABOUTKM.PRO record 1: the document from here makes 501 page lines; a page holds 500"},
    {"no trailer", {{"KMDAT3.PRO", TableWith({KA10, KB20a, KB20b, KZ90}, false)}}, {},
     "KMDAT3.PRO record 6: a device line, but the category lists never show the table's last record: end "
     "the table with a trailer"},

    // Marks of the device table, family entries and their lists, literature lines.
    {"line ending with its first ~", {{"KMDAT3.PRO", TableWith({KA10, KB20a, KB20b, "KZ90~"})}}, {},
     // The "~" is a footnote mark without a letter as well.
     "KMDAT3.PRO record 6: no category mark: the line ends with its first \"~\"", 2},
    {"footnote mark with a capital", {{"KMDAT3.PRO", TableWith({"KA10~1   ROM    1.00~C", KB20a, KB20b, KZ90})}},
     {}, "KMDAT3.PRO record 3: column 3: footnote mark \"~C\": a footnote letter is a small letter"},
    {"second ~ in a value", {{"KMDAT3.PRO", TableWith({KA10, KB20a, KB20b, "KZ90~2   ROM    3~a~0"})}}, {},
     "KMDAT3.PRO record 6: column 3: a second \"~\", which is shown as it is"},
    {"family entry with an empty list",
     {{"DEVICES.PRO", Lines({"Alpha Family: KA10, KB20~", "KA10", "KB20", "KZ90"})}}, {},
     "DEVICES.PRO record 1: list element \"\" is not a two-digit message number"},
    {"list element of three characters",
     {{"DEVICES.PRO", Lines({"Alpha Family: KA10, KB20~50,531", "KA10", "KB20", "KZ90"})}}, {},
     "DEVICES.PRO record 1: list element \"531\": only its first two characters count"},
    {"list element not a number",
     {{"DEVICES.PRO", Lines({"Alpha Family: KA10, KB20~50,5x", "KA10", "KB20", "KZ90"})}}, {},
     "DEVICES.PRO record 1: list element \"5x\" is not a two-digit message number"},
    {"14 family documents listed",
     {{"DEVICES.PRO", Lines({"Alpha Family: KA10, KB20~" + Times("50,", 13) + "53", "KA10", "KB20", "KZ90"})}},
     {}, "DEVICES.PRO record 1: 14 family documents listed; a menu holds at most 13"},
    {"14 family entries",
     {{"DEVICES.PRO", Lines({"Alpha Family: KA10, KB20~50,53", "KA10", "KB20", "KZ90"}) +
                          Repeated("Beta Family~53", 13)}},
     {}, "DEVICES.PRO record 17: family entry 14; the family menu holds at most 13"},
    {"family entry without a name",
     {{"DEVICES.PRO", Lines({"Alpha Family: KA10, KB20~50,53", "KA10", "KB20", "KZ90", "~53"})}}, {},
     "DEVICES.PRO record 5: a family entry without a name before its \"~\""},
    // Boxes whose side stands beside the header box's frame: one per kind of box, each
    // a page of more than 15 lines a screen page, or a literature page of 15 items.
    {"document box beside the header's frame",
     {{"ABOUTKM.PRO", Repeated("line", 16) + Lines({std::string(73, 'x'), "{19}"})}}, {},
     "ABOUTKM.PRO record 17: 73 visible characters make the box of the document \"Message 2\" stand at "
     "columns 3 to 79, a side beside the header box's frame"},
    {"overview box beside the header's frame",
     {{"VIEW2.PRO", Lines({"KZ90 overview", std::string(74, 'x')}) + Repeated("more", 14) + "{19}\n"}}, {},
     "VIEW2.PRO record 2: 74 visible characters make the box of the overview of KZ90 stand at columns 2 to 79"},
    {"family table box beside the header's frame",
     {{"BREL.PRO",
       Lines({"Heading", "", "{2}" + std::string(75, 'x') + "{4}"}) + Repeated("row", 14) + "{19}\n"}},
     {},
     "BREL.PRO record 3: 75 visible characters make the box of the family table \"Message 50\" stand at "
     "columns 2 to 80"},
    {"literature page box beside the header's frame",
     {{"KMLITXRF.PRO", "KA10: " + Times("DS-1,", 14) + "Note:\n"},
      {"KMLITLST.PRO", Lines({"Literature", "DS-1  " + std::string(67, 't'), "Note:  Ask for more"})}},
     {},
     "KMLITLST.PRO record 2: 73 visible characters make the box of the literature page of KA10 stand at "
     "columns 3 to 79"},
    // After an end marker the title is on no document page, whose lines are checked on their own.
    {"literature line too wide",
     {{"KMLITLST.PRO", Lines({"Literature", "{19}", "DS-1  " + std::string(71, 't'), "Note:  Ask for more"})}},
     {},
     "KMLITLST.PRO record 3: the literature line of DS-1 takes 77 visible characters; a page line shows at most "
     "76"},
};

// Runs each case through ProblemsOf on its own copy of the base; the trace adds the name of the
// fault to a failure, as the loop has no other sign of which case it is in.
TEST(Km3ToolCheck, FindsEachFault) {
    for (const auto& c : FaultCases) {
        SCOPED_TRACE(c.fault);
        std::vector<std::string> problems = ProblemsOf(c.changes, c.edit);
        // Has to come before the look at problems[0], which does not exist in an empty answer.
        // ASSERT_EQ leaves the whole test, so a wrong number of lines also ends the cases after
        // it, while a wrong text below lets the loop go on. The printed list shows what was
        // reported instead.
        ASSERT_EQ(problems.size(), c.lines) << testing::PrintToString(problems);
        EXPECT_NE(problems[0].find(c.expected), std::string::npos) << problems[0];
    }
}

// Boxes that keep clear of the header box's frame, or lie on it.
TEST(Km3ToolCheck, PassesBoxesClearOfTheHeadersFrame) {
    // Neighbours of the reported boxes in FaultCases. A box is four columns wider than its text:
    // 73 characters take 77 columns, 3 to 79, and are reported. Here 72 characters stay one below
    // that, and 76 take all 80 columns, so the sides lie on the frame. The last case has 13 + 1 =
    // 14 literature items, one short of the 15 that bring the report.
    const std::map<std::string, std::optional<std::string>> cases[] = {
        {{"ABOUTKM.PRO", Repeated("line", 16) + Lines({std::string(72, 'x'), "{19}"})}},
        {{"ABOUTKM.PRO", Repeated("line", 16) + Lines({std::string(76, 'x'), "{19}"})}},
        // 15 records: a short page, centred below the header box.
        {{"ABOUTKM.PRO", Repeated("line", 13) + Lines({std::string(74, 'x'), "{19}"})}},
        {{"KMLITXRF.PRO", "KA10: " + Times("DS-1,", 13) + "Note:\n"},
         {"KMLITLST.PRO", Lines({"Literature", "DS-1  " + std::string(67, 't'), "Note:  Ask for more"})}},
    };
    for (const auto& changes : cases) {
        // Shows the text of the first change by member name, enough to tell the cases apart; for
        // the last one that is KMLITLST.PRO, which sorts before KMLITXRF.PRO.
        SCOPED_TRACE(testing::PrintToString(changes.begin()->second));
        EXPECT_EQ(ProblemsOf(changes), std::vector<std::string>{});
    }
}

// Takes the catalogue folder of the source tree through the same compile and pack steps. No logo
// is appended here as in MembersOf, so the picture has to come with the folder: without it the
// checker would report it missing.
TEST(Km3ToolCheck, PassesTheSampleCatalogue) {
    std::ostringstream log;
    CatalogSources sources = ReadCatalogSources(std::string(KM3_SOURCE_DIR) + "/catalog", log);
    std::vector<uint8_t> archive = PackArchive(ArchiveHeaderText, MakeCatalogMembers(sources, log, log));
    EXPECT_EQ(CheckCatalog(archive, "KM3.DAT"), std::vector<std::string>{});
}

// What the checker must answer for any bytes: each line names the archive or one of
// its members and says what is wrong there; and an archive that the program's own
// start-up refuses is never passed as clean.
void ExpectSoundAnswer(const std::vector<uint8_t>& archive, const std::vector<MemberFile>& members) {
    std::vector<std::string> problems;
    // An exception ends this helper but not the test that calls it, so the remaining rounds still
    // run. The vector is declared outside the macro because the checks below read it.
    ASSERT_NO_THROW(problems = CheckCatalog(archive, "KM3.DAT"));
    for (const std::string& line : problems) {
        // The prefix is 9 characters long, so a longer line has some text after it and a bare
        // "KM3.DAT: " does not count.
        bool named = line.starts_with("KM3.DAT: ") && line.size() > 9;
        for (const auto& member : members) {
            size_t n = member.Name.size();
            // The character after the name has to be a blank or a colon, as in "NAD.PRO record 1:
            // ..." or "NAD.PRO: ...", so a name that merely begins a longer word is not accepted.
            // The length test comes first and keeps line[n] inside the string.
            named = named || (line.starts_with(member.Name) && line.size() > n + 2 &&
                              (line[n] == ' ' || line[n] == ':'));
        }
        EXPECT_TRUE(named) << line;
    }
    std::string dir = test::TempDir("check-random");
    test::WriteFile(dir + "/KM3.DAT", archive);
    // LogoData is shared by all runs in this process. It is released before the start and again
    // afterwards, so that no picture passes from one round to the next, also when the start-up
    // stops halfway.
    LogoData.Release();
    test::StartMachine(DefaultMemory, "", dir);
    // The program's own start-up on the same bytes, with the archive opened before anything is
    // loaded from it. A status of -1 means that the steps ran to their end without a stop.
    int status = test::StopStatusOf([] {
        OpenBigFile("KM3");
        LoadLogo();
        LoadDataFiles();
    });
    LogoData.Release();
    // Works in one direction: a start-up that stops needs at least one report. Reports on an
    // archive that starts are fine, since the checker also finds faults the start-up does not look
    // at, such as a footnote without text.
    if (status != -1) {
        EXPECT_FALSE(problems.empty()) << "the program's start-up stops with " << status
                                       << ", and the checker finds nothing";
    }
}

TEST(Km3ToolCheck, DamagedBytesNeverReadOutside) {
    // Compiled once and copied in each round, so damage does not add up over the rounds and a
    // failure belongs to one round's changes.
    const std::vector<MemberFile> base = MembersOf(BaseSources());
    // The fixed seed makes the rounds repeatable, so the round named in a failure can be run
    // again. Adding or dropping a draw changes what the following rounds do.
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        std::vector<MemberFile> members = base;
        MemberFile& member = members[random() % members.size()];
        // An empty member has no byte to change, and the modulo below would divide by zero.
        if (member.Data.empty())
            continue;
        // Overwrites one to four bytes: round % 4 gives 0 to 3, and one is added. The same place
        // may be drawn twice, and a new byte may equal the old one.
        for (int k = 0; k < 1 + round % 4; ++k)
            member.Data[random() % member.Data.size()] = static_cast<uint8_t>(random());
        // Every third round also cuts the member to a shorter length, possibly to nothing. This
        // follows the overwriting, which needs a size above zero.
        if (round % 3 == 0)
            member.Data.resize(random() % member.Data.size());
        std::vector<uint8_t> archive = PackArchive(ArchiveHeaderText, members);
        // Packing has just taken in the damaged member as it is; this cut, in every fifth round,
        // damages the archive itself, so that its directory or its members may run past the end.
        // Rounds 0, 15, 30 and so on have both cuts.
        if (round % 5 == 0)
            archive.resize(random() % archive.size());
        SCOPED_TRACE(member.Name + " in round " + std::to_string(round));
        ExpectSoundAnswer(archive, members);
    }
}

TEST(Km3ToolCheck, OddTextsNeverReadOutside) {
    // Mostly characters that the table, family and literature lines give a meaning to. Repeating
    // one makes it likelier: the "~" fills 3 of the 18 places. A drawn "{" puts in a whole "{19}",
    // while the "1", "9" and "}" behind it stand for themselves when drawn.
    const std::string alphabet = "~~~ ,,:1289aKZ{19}";
    std::mt19937 random(11);
    auto randomText = [&](int lines) {
        std::string text;
        for (int line = 0; line < lines; ++line) {
            // Draws the length once, 0 to 39 picks, and counts it down, so blank records occur. A
            // "{" adds four characters, which lets a line grow longer than its number of picks.
            for (size_t length = random() % 40; length > 0; --length) {
                size_t pick = random() % alphabet.size();
                text += alphabet[pick] == '{' ? std::string("{19}") : std::string(1, alphabet[pick]);
            }
            text += "\n";
        }
        return text;
    };
    for (int round = 0; round < 100; ++round) {
        std::map<std::string, std::optional<std::string>> changes;
        // Each of the six files is replaced in about half of the rounds, by 0 to 19 lines. The
        // others keep their base text, so odd lines also meet well-formed ones across the
        // references between files.
        for (const char* name :
             {"KMDAT3.PRO", "DEVICES.PRO", "MARKERS.PRO", "KMLITXRF.PRO", "RELATED.PRO", "VIEW1.PRO"})
            if (random() % 2)
                changes[name] = randomText(static_cast<int>(random() % 20));
        SCOPED_TRACE("round " + std::to_string(round));
        Sources texts = BaseSources();
        for (const auto& [name, text] : changes)
            texts[name] = *text;
        // These texts pass through the ordinary compile and pack steps, so the archive's form is
        // sound and just the content is odd; damaged bytes are the business of the test before
        // this one.
        std::vector<MemberFile> members = MembersOf(texts);
        ExpectSoundAnswer(PackArchive(ArchiveHeaderText, members), members);
    }
}

// Covers the way from a path to the report: a file that cannot be read gives status 1 and exactly
// one line, beginning with the path as it was passed in.
TEST(Km3ToolCheck, ReportsThroughRunCheck) {
    std::string path = (std::filesystem::temp_directory_path() / "km3tool_check_no_such.DAT").string();
    std::ostringstream out;
    EXPECT_EQ(RunCheck(path, out), 1);
    EXPECT_EQ(out.str(), path + ": cannot open: No such file or directory\n");

    // A directory is named as one, not read as an empty archive.
    std::string dir = test::TempDir("check-directory");
    // A second stream, because the first still holds the report on the missing file and the
    // comparison is with the whole text.
    std::ostringstream dirOut;
    EXPECT_EQ(RunCheck(dir, dirOut), 1);
    EXPECT_EQ(dirOut.str(), dir + ": cannot read: it is a directory, not a file\n");
}

}   // namespace
}   // namespace km3

// The limit catalogue.
//
// The catalogue is made twice over the same structure. The first time every place
// for filler text gets one stand-in word, so that the words of the structure itself
// (device names, values, numbers, headings, blank runs) can be counted. The second
// time those places get a word list made to bring the dictionary to exactly 16,383
// words and its member to just under 64 KB. Structure and filler draw on separate
// random streams, and filler text holds single blanks only, so the filler never
// changes the structure nor adds a word of its own kind.
//
// A data file's stored size is 2 bytes, plus 2 per record, plus 2 per word code.
// Sizes are planned by counting codes as the encoder makes them; where filler
// must bring a file to its size it uses words and then a leader of dots
// (". . ."), which the encoder stores as one code per character, so that a line
// of a page can carry as many codes as it has characters.

#include "tools/generate/generate.h"

#include "catalog/documents.h"
#include "catalog/menutable.h"
#include "catalog/pagetext.h"
#include "catalog/specs.h"
#include "tools/km3tool.h"
#include "tools/archive/sourcetext.h"
#include "tools/archive/verbs.h"
#include "tools/archive/wordcoder.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <set>
#include <string_view>
#include <unordered_set>

namespace km3 {

namespace {

namespace fs = std::filesystem;

constexpr int DeviceLineCount = LimitDeviceRecords - 3;   // between the headings and the trailer
constexpr size_t DictionaryTarget = 65400;
constexpr int DocumentWidth = Limit::PageWidth;   // the widest page box shows this many characters a line
constexpr int RelatedWidth = 70;     // puts a related page's text in screen column 6
constexpr int LiteratureEntries = 471;
constexpr int FamilyCount = Limit::MenuItems;   // what menu 8 lists
constexpr int MenuItems = Limit::MenuItems;
constexpr int MaxLiteratureItems = Limit::LiteratureLines;   // a literature page is one screen page

const char EndMarkerText[] = "\x13";
const std::string_view Rule70 =
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4";

// ---- Random numbers: splitmix64, the same on every machine and library ----

struct Rng {
    uint64_t State = 0;
};

uint64_t NextRandom(Rng& rng) {
    uint64_t z = (rng.State += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

int Below(Rng& rng, int n) {
    return n <= 1 ? 0 : static_cast<int>(NextRandom(rng) % static_cast<uint64_t>(n));
}

int Between(Rng& rng, int low, int high) {
    return low + Below(rng, high - low + 1);
}

// One stream per purpose, so that what one part draws never moves another.
Rng Stream(uint32_t seed, uint32_t purpose) {
    Rng rng{(static_cast<uint64_t>(seed) << 32) ^ (0xD1B54A32D192ED03ULL * (purpose + 1))};
    NextRandom(rng);
    return rng;
}

template <typename T>
void Shuffle(std::vector<T>& items, Rng& rng) {
    for (size_t i = items.size(); i > 1; --i)
        std::swap(items[i - 1], items[static_cast<size_t>(Below(rng, static_cast<int>(i)))]);
}

std::string Number(int value, int digits = 0) {
    std::string text = std::to_string(value);
    if (static_cast<int>(text.size()) < digits)
        text.insert(0, static_cast<size_t>(digits) - text.size(), '0');
    return text;
}

std::string Padded(std::string text, size_t width) {
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

// ---- Codes, counted as the encoder makes them ----

int BlankCodes(size_t count) {
    int codes = 0;
    while (count > 0) {
        ++codes;
        count = count == 1 ? 0 : count >= 255 ? count - 255 : 0;
    }
    return codes;
}

int WordCodes(size_t length) {
    int codes = 1;
    for (; length > MaxWordLength; length -= MaxWordLength)
        ++codes;
    return codes;
}

// Where the encoder may save a code on a word that ends in "." or ",", this
// counts the larger number, so a planned size is never passed.
int CodesOf(std::string_view text) {
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    size_t pos = text.find_first_not_of(' ');
    if (pos == std::string_view::npos)
        return 0;
    int codes = BlankCodes(pos);
    while (pos < text.size()) {
        size_t end = text.find(' ', pos);
        if (end == std::string_view::npos)
            end = text.size();
        size_t next = text.find_first_not_of(' ', end);
        if (next == std::string_view::npos)
            next = text.size();
        std::string_view token = text.substr(pos, end - pos);
        size_t gap = next - end;
        char last = token.back();
        int plain = WordCodes(token.size()) + (gap > 0 ? BlankCodes(gap - 1) : 0);
        if (last == '.' || last == ',') {
            int toEnding = WordCodes(token.size() - 1) + BlankCodes(gap);
            codes += (gap != 1 || token.size() == 1) ? toEnding : std::max(toEnding, plain);
        } else {
            codes += plain;
        }
        pos = next;
    }
    return codes;
}

// ---- Filler ----

struct Filler {
    std::vector<std::string> Fresh;             // each placed once, in order, before any repeat
    size_t NextFresh = 0;
    std::array<std::vector<std::string>, 3> Repeats;   // by length 1 and 2: words placed again
    Rng Random;
};

std::string FillerWord(Filler& filler, size_t room) {
    if (filler.NextFresh < filler.Fresh.size() && filler.Fresh[filler.NextFresh].size() <= room)
        return filler.Fresh[filler.NextFresh++];
    size_t length = room >= 2 && !filler.Repeats[2].empty() ? static_cast<size_t>(1 + Below(filler.Random, 2)) : 1;
    const auto& pool = filler.Repeats[length];
    return pool[static_cast<size_t>(Below(filler.Random, static_cast<int>(pool.size())))];
}

// A word taken but not placed goes back, so that every fresh word is placed.
void GiveBack(Filler& filler, const std::string& word) {
    if (filler.NextFresh > 0 && filler.Fresh[filler.NextFresh - 1] == word)
        --filler.NextFresh;
}

// Exactly codes word codes within width characters: filler words, then dots. With
// x words of lengths L and a leader of dots the text is sum(L) + codes characters
// long, so words are taken while their letters fit in what the codes leave over.
std::string FillerText(Filler& filler, int codes, int width) {
    codes = std::min(codes, width);
    if (codes <= 0)
        return std::string();
    std::vector<std::string> words;
    int letters = 0;
    while (static_cast<int>(words.size()) < codes) {
        bool wordsOnly = static_cast<int>(words.size()) + 1 == codes;
        int room = width - codes - letters + (wordsOnly ? 1 : 0);
        if (room < 1)
            break;
        words.push_back(FillerWord(filler, static_cast<size_t>(room)));
        letters += static_cast<int>(words.back().size());
    }
    int rest = codes - static_cast<int>(words.size());
    // A leader of d dots takes 2d - 1 codes: an even rest gives one word back.
    if (rest > 0 && rest % 2 == 0) {
        if (!words.empty()) {
            GiveBack(filler, words.back());
            words.pop_back();
            ++rest;
        } else {
            --rest;
        }
    }
    std::string text;
    for (const auto& word : words)
        text += (text.empty() ? "" : " ") + word;
    for (int dot = 0; dot < (rest + 1) / 2; ++dot)
        text += text.empty() ? "." : " .";
    return text;
}

// ---- Records planned with room for filler ----

struct RecordPlan {
    std::string Text;     // the record, or its start when FillWidth is given
    int FillWidth = 0;    // 0: Text is the whole record; else the width the filled record may have
};

// Fills the records so that the stored file takes about targetSize bytes.
std::vector<std::string> FillRecords(const std::vector<RecordPlan>& plan, Filler& filler, size_t targetSize) {
    long budget = static_cast<long>(targetSize - 2) / 2 - static_cast<long>(plan.size());
    int fills = 0;
    for (const auto& record : plan) {
        budget -= CodesOf(record.Text);
        fills += record.FillWidth > 0 ? 1 : 0;
    }
    std::vector<std::string> records;
    for (const auto& record : plan) {
        if (record.FillWidth == 0) {
            records.push_back(record.Text);
            continue;
        }
        int room = record.FillWidth - (record.Text.empty() ? 0 : VisibleLength(record.Text) + 1);
        int codes = static_cast<int>(std::clamp<long>(budget / fills, 0, std::max(room, 0)));
        std::string filled = FillerText(filler, codes, room);
        std::string text = record.Text.empty() ? filled
                           : filled.empty()   ? record.Text
                                              : record.Text + " " + filled;
        // What the record takes now, the join included, against what was counted.
        budget -= CodesOf(text) - CodesOf(record.Text);
        --fills;
        records.push_back(text);
    }
    return records;
}

// ---- The devices ----

struct TypeRec {
    std::string_view Word;   // the type word of the device lines and its related section
    int Category;
    std::string_view Noun;
};

const TypeRec Types[] = {
    {"EEPROM", 1, "EEPROM"},    {"EPROM", 1, "UV EPROM"},     {"SRAM", 1, "static RAM"},
    {"MCU", 2, "controller"},   {"UPI", 2, "peripheral"},     {"TIMER", 2, "timer"},
    {"ADC", 3, "A/D converter"}, {"DAC", 3, "D/A converter"}, {"CODEC", 3, "codec"},
    {"UART", 4, "UART"},        {"DRIVER", 4, "line driver"}, {"RCVR", 4, "line receiver"},
    {"OPAMP", 5, "op amp"},     {"COMPAR", 5, "comparator"},  {"VREF", 5, "reference"},
    {"LDO", 6, "LDO regulator"}, {"SWREG", 6, "switcher"},    {"SUPERV", 6, "supervisor"},
    {"DTMF", 7, "DTMF receiver"}, {"MODEM", 7, "modem IC"},   {"LINEIF", 7, "line interface"},
    {"PLD", 8, "logic device"}, {"LCA", 8, "logic array"},    {"SEQ", 8, "sequencer"},
};
constexpr int TypeCount = static_cast<int>(std::size(Types));

// The columns of the device table: captions and widths (the width counts the
// column's last position, which holds the "~" in the first heading row). The
// widths make three column groups, the last one running to the end of the row.
struct ColumnRec {
    std::string_view Caption1;
    std::string_view Caption2;
    int Width;
};

constexpr ColumnRec Columns[] = {
    {"Device", "Number", 11},   {"Device", "Type", 9},      {"Description", "", 40},
    {"Key", "Feature", 17},     {"Supply", "Voltage", 12},  {"Supply", "Current", 10},
    {"Speed", "", 10},          {"Temp.", "Range", 11},     {"Packages", "", 23},
    {"Status", "", 12},         {"Price US$", "(100 pcs)", 10}, {"Pins", "", 6},
    {"Standby", "Current", 10}, {"Order", "Code", 11},
};
constexpr int ColumnCount = static_cast<int>(std::size(Columns));
constexpr int DescriptionColumn = 3;
// Values of these columns may carry a footnote mark.
constexpr int MarkedColumns[] = {6, 8, 10, 11, 13};

struct DeviceRec {
    std::string Name;
    int Type = 0;
    int Lines = 1;                  // lines in the device table, one after the other
    bool ContinuationAfter = false; // a line without a name follows its lines
    int Family = 0;                 // 1 to 13, 0 for none
    uint8_t OverviewFile = 2;
    int OverviewStart = 0;          // the record of its View file after which the overview starts
    std::vector<int> Literature;    // literature entries, 0-based; empty: no cross-reference
};

struct TableLine {
    int Device = 0;     // the device whose line it is, or the one a continuation line follows
    int Category = 1;
    bool Continuation = false;
};

struct Catalogue {
    uint32_t Seed = 0;
    std::vector<DeviceRec> Devices;   // sorted by name
    std::vector<TableLine> Lines;     // records 3 to 499 of the device table
    std::vector<std::string> LiteratureKeys;
    std::vector<GeneratedFile> Files;   // by DataFileNo; entry 0 and 25 stay empty
};

std::string RandomName(Rng& rng) {
    return "KM" + Number(Between(rng, 10, 69)) + static_cast<char>('A' + Below(rng, 26)) +
           Number(Below(rng, 100), 2);
}

// KM40A17 is where overviews move from View1 to View2; KM40A17L begins with it,
// so its lines join KM40A17's run and its overview lies in View2.
void MakeDevices(Catalogue& cat) {
    Rng rng = Stream(cat.Seed, 1);
    const std::string split(OverviewSplitName);
    std::set<std::string> names = {split, split + "L"};
    constexpr int Runs13 = 3, Runs3 = 20, Runs2 = 40, Continuations = 10;
    constexpr int Singles = DeviceLineCount - 13 * Runs13 - 3 * Runs3 - 2 * Runs2 - Continuations - 3;
    constexpr int DeviceCount = Runs13 + Runs3 + Runs2 + Singles + 2;
    while (static_cast<int>(names.size()) < DeviceCount)
        names.insert(RandomName(rng));
    for (const auto& name : names) {
        DeviceRec device;
        device.Name = name;
        device.Type = Below(rng, TypeCount);
        device.OverviewFile = OverviewFile(name);
        cat.Devices.push_back(device);
    }
    int special = 0;
    for (size_t i = 0; i < cat.Devices.size(); ++i)
        if (cat.Devices[i].Name == split)
            special = static_cast<int>(i);
    cat.Devices[static_cast<size_t>(special)].Lines = 2;
    cat.Devices[static_cast<size_t>(special + 1)].Type = cat.Devices[static_cast<size_t>(special)].Type;

    std::vector<int> order;
    for (int i = 0; i < DeviceCount; ++i)
        if (i != special && i != special + 1)
            order.push_back(i);
    Shuffle(order, rng);
    size_t next = 0;
    auto assign = [&](int count, int lines) {
        for (int k = 0; k < count; ++k)
            cat.Devices[static_cast<size_t>(order[next++])].Lines = lines;
    };
    assign(Runs13, 13);
    assign(Runs3, 3);
    assign(Runs2, 2);
    for (int k = 0; k < Continuations; ++k)
        cat.Devices[static_cast<size_t>(order[next++])].ContinuationAfter = true;

    for (int d = 0; d < DeviceCount; ++d) {
        const DeviceRec& device = cat.Devices[static_cast<size_t>(d)];
        int first = Types[device.Type].Category;
        std::vector<int> categories = {first};
        if (device.Lines == 13) {
            // Eight categories, then five of them once more: a run as long as a menu.
            categories.clear();
            for (int c = 1; c <= 8; ++c)
                categories.push_back(c);
            for (int c = 1; c <= 5; ++c)
                categories.push_back(c);
        }
        while (static_cast<int>(categories.size()) < device.Lines) {
            int c = Between(rng, 1, 8);
            if (std::find(categories.begin(), categories.end(), c) == categories.end())
                categories.push_back(c);
        }
        for (int c : categories)
            cat.Lines.push_back({d, c, false});
        if (device.ContinuationAfter)
            cat.Lines.push_back({d, categories.back(), true});
    }
    if (static_cast<int>(cat.Lines.size()) != DeviceLineCount)
        ToolFail("generate: the device table came out with " + std::to_string(cat.Lines.size()) +
                 " device lines instead of " + std::to_string(DeviceLineCount));

    // Thirteen families of five devices; KM40A17 and KM40A17L share one, since an
    // entry naming KM40A17L also contains KM40A17.
    std::vector<int> members;
    for (int d = 0; d < DeviceCount; ++d)
        if (d != special && d != special + 1)
            members.push_back(d);
    Shuffle(members, rng);
    cat.Devices[static_cast<size_t>(special)].Family = 1;
    cat.Devices[static_cast<size_t>(special + 1)].Family = 1;
    size_t taken = 0;
    for (int f = 1; f <= FamilyCount; ++f)
        for (int k = (f == 1 ? 2 : 0); k < 5; ++k)
            cat.Devices[static_cast<size_t>(members[taken++])].Family = f;
}

// ---- Values of the device table ----

std::string Pick(Rng& rng, std::initializer_list<std::string_view> choices) {
    return std::string(*(choices.begin() + Below(rng, static_cast<int>(choices.size()))));
}

std::string Density(Rng& rng) {
    return Pick(rng, {"16K", "32K", "64K", "128K", "256K", "512K", "1M"});
}

std::string KeyFeature(Rng& rng, int category) {
    switch (category) {
    case 1: return Pick(rng, {"2K", "8K", "32K", "64K", "128K"}) + " x " + Pick(rng, {"8", "16"});
    case 2: return Pick(rng, {"2K", "4K", "8K", "16K"}) + " ROM, " + Pick(rng, {"128", "256", "512"}) + " RAM";
    case 3: return Pick(rng, {"8", "10", "12", "14", "16"}) + " bit, " + Pick(rng, {"1", "2", "4", "8"}) + " ch";
    case 4: return Pick(rng, {"RS-232", "RS-422", "RS-485", "V.35"}) + " " + Pick(rng, {"2/2", "4/0", "0/4", "3/5"});
    case 5: return Pick(rng, {"1 MHz", "3 MHz", "10 MHz", "50 MHz"}) + " GBW";
    case 6: return Pick(rng, {"100 mA", "250 mA", "500 mA", "1 A", "3 A"}) + " out";
    case 7:
        return Pick(rng, {"300 bd", "1200 bd", "2400 bd", "DTMF", "CCITT"}) + " " +
               Pick(rng, {"V.21", "V.22", "V.23", "Q.23"});
    default: return Pick(rng, {"16", "22", "32", "64"}) + " macrocells";
    }
}

std::string Supply(Rng& rng, int category) {
    if (category == 5)
        return Pick(rng, {"\xF1" "15 V", "\xF1" "5 V", "+5 V", "3-36 V"});
    return Pick(rng, {"5 V \xF1" "10%", "5 V \xF1" "5%", "3.3 V \xF1" "10%", "2.7-5.5 V", "12 V \xF1" "5%"});
}

std::string Speed(Rng& rng, int category) {
    switch (category) {
    case 1: return Pick(rng, {"70", "100", "120", "150", "200", "250"}) + " ns";
    case 2: return Pick(rng, {"8", "12", "16", "20"}) + " MHz";
    case 3: return Pick(rng, {"2", "5", "10", "25", "100"}) + " \xE6s";
    case 8: return Pick(rng, {"10", "15", "25", "35"}) + " ns";
    default: return Pick(rng, {"1 \xE6s", "5 \xE6s", "10 \xE6s", "-"});
    }
}

std::string Temperature(Rng& rng) {
    return Pick(rng, {"0/70\xF8" "C", "-40/85\xF8" "C", "-55/125\xF8" "C"});
}

std::string Packages(Rng& rng) {
    std::string text;
    for (int k = Between(rng, 1, 3); k > 0; --k) {
        std::string package = Pick(rng, {"8", "14", "16", "20", "24", "28", "32", "40", "44"}) + " " +
                              Pick(rng, {"DIP", "SOIC", "PLCC", "CDIP"});
        if (text.size() + 2 + package.size() <= 22)
            text += (text.empty() ? "" : ", ") + package;
    }
    return text;
}

std::string Status(Rng& rng) {
    return Pick(rng, {"Production", "Production", "Production", "Sampling", "Preview", "Design-in"});
}

std::string Price(Rng& rng) {
    return Pick(rng, {"0.95", "1.40", "1.95", "2.60", "2.95", "3.40", "4.75", "5.20", "6.40", "7.95",
                      "9.50", "12.40", "14.75", "19.80", "24.00", "29.50", "38.00", "45.00", "64.00", "89.00"});
}

std::string Standby(Rng& rng) {
    return Pick(rng, {"1", "5", "10", "50", "100", "500"}) + " " + Pick(rng, {"\xE6" "A", "nA", "mA"});
}

std::string OrderCode(Rng& rng) {
    return Pick(rng, {"A", "B", "C", "T"}) + "-" + Number(10 * Between(rng, 1, 9));
}

// The words of the description column before its filler.
std::string DescriptionStart(Rng& rng, const TypeRec& type) {
    return type.Category == 1 ? Density(rng) + " " + std::string(type.Noun) : std::string(type.Noun);
}

std::string Cell(const std::string& value, int width) {
    if (static_cast<int>(value.size()) > width - 1)
        ToolFail("generate: the value \"" + value + "\" does not fit a column of " + std::to_string(width));
    return Padded(value, static_cast<size_t>(width));
}

std::string HeadingRow(bool first) {
    std::string row;
    for (const auto& column : Columns) {
        std::string caption(first ? column.Caption1 : column.Caption2);
        row += first ? Padded(caption, static_cast<size_t>(column.Width - 1)) + "~" : Cell(caption, column.Width);
    }
    return row;
}

// One line of the device table; the description gets filler of its own.
struct LineValues {
    std::array<std::string, ColumnCount + 1> Values;   // 1-based
};

LineValues DeviceValues(Rng& rng, const Catalogue& cat, const TableLine& line) {
    const DeviceRec& device = cat.Devices[static_cast<size_t>(line.Device)];
    const TypeRec& type = Types[device.Type];
    LineValues v;
    if (line.Continuation) {
        // A second temperature range with its own packages, prices and status.
        v.Values[1] = "       ~" + std::to_string(line.Category);
        v.Values[8] = Temperature(rng);
        v.Values[9] = Packages(rng);
        v.Values[10] = Status(rng);
        v.Values[11] = Price(rng);
        return v;
    }
    v.Values[1] = device.Name + "~" + std::to_string(line.Category);
    v.Values[2] = std::string(type.Word);
    v.Values[3] = DescriptionStart(rng, type);
    v.Values[4] = KeyFeature(rng, type.Category);
    v.Values[5] = Supply(rng, type.Category);
    v.Values[6] = Number(Between(rng, 1, 99)) + " mA";
    v.Values[7] = Speed(rng, type.Category);
    v.Values[8] = Temperature(rng);
    v.Values[9] = Packages(rng);
    v.Values[10] = Status(rng);
    v.Values[11] = Price(rng);
    v.Values[12] = Number(Between(rng, 8, 68));
    v.Values[13] = Standby(rng);
    v.Values[14] = OrderCode(rng);
    // A quarter of the lines carry one to three footnote marks.
    if (Below(rng, 4) == 0) {
        int marks = Between(rng, 1, 3);
        for (int k = 0; k < marks; ++k) {
            int column = MarkedColumns[Below(rng, static_cast<int>(std::size(MarkedColumns)))];
            std::string& value = v.Values[static_cast<size_t>(column)];
            if (value.find('~') == std::string::npos &&
                static_cast<int>(value.size()) + 2 <= Columns[column - 1].Width - 1)
                value += "~" + std::string(1, static_cast<char>('a' + Below(rng, 10)));
        }
    }
    return v;
}

std::string JoinCells(const LineValues& v, int from, int to) {
    std::string text;
    for (int c = from; c <= to; ++c) {
        const std::string& value = v.Values[static_cast<size_t>(c)];
        text += c == ColumnCount ? value : Cell(value, Columns[c - 1].Width);
    }
    return text;
}

std::vector<std::string> DeviceTable(Catalogue& cat, Filler& filler) {
    Rng rng = Stream(cat.Seed, 7);
    std::vector<LineValues> values;
    for (const auto& line : cat.Lines)
        values.push_back(DeviceValues(rng, cat, line));
    std::vector<std::string> records = {HeadingRow(true), HeadingRow(false)};
    long budget = static_cast<long>(LimitFileSize - 2) / 2 - LimitDeviceRecords - CodesOf(records[0]) -
                  CodesOf(records[1]) - 1;
    // The description keeps two blanks before the next column, so that its padding
    // is one blank-run code however much filler it holds.
    constexpr int DescriptionRoom = Columns[DescriptionColumn - 1].Width - 2;
    for (const auto& v : values)
        budget -= CodesOf(JoinCells(v, 1, ColumnCount));
    for (size_t i = 0; i < values.size(); ++i) {
        LineValues& v = values[i];
        if (!cat.Lines[i].Continuation) {
            std::string& description = v.Values[DescriptionColumn];
            int room = DescriptionRoom - static_cast<int>(description.size()) - 1;
            int share = static_cast<int>(std::max<long>(budget / static_cast<long>(values.size() - i), 0));
            std::string filled = FillerText(filler, share, room);
            if (!filled.empty())
                description += " " + filled;
            budget -= CodesOf(filled);
        }
        records.push_back(JoinCells(v, 1, ColumnCount));
    }
    records.push_back("~0");
    return records;
}

// ---- Messages ----

const std::string_view MessageTexts[] = {
    "Kelmarn Product Catalogue",
    "About Kelmarn",
    "Devices by Category",
    "Device Search",
    "Partial Device Search",
    "Services and Information",
    "Printer Setup",
    "Sales Offices",
    "Print Literature Request Form",
    "Disk Copy Instructions",
    "Technical Literature",
    "Free Subscription Service",
    "Bulletin Board Service",
    "Exit the Catalogue",
    "Product Overview",
    "Specifications",
    "Technical Literature",
    "Related Solutions",
    "Color Schemes",
    "Monochrome",
    "Yellow on Red",
    "Yellow and White on Magenta",
    "White on Green",
    "Cyan and White on Blue",
    "Yellow and Red on Black",
    "Amber on Black",
    "Red and Green on Black",
    "Blue and Green on Black",
    "Magenta and Yellow on Black",
    "Printer Type",
    "Standard Printer (Plain ASCII)",
    "Printer with PC Character Set",
    "Print Through DOS Device PRN",
    "Device Categories",
    "Memory Products",
    "Microcontrollers and Peripherals",
    "Data Conversion",
    "Interface Circuits",
    "Linear Circuits",
    "Power Management",
    "Telecommunication Circuits",
    "Programmable Logic",
    "KELMARN SEMICONDUCTOR CORPORATION              Interactive Product Catalogue",
    "Limit Edition, 497 device lines      Memory \xFA Controllers \xFA Linear \xFA Logic",
    "\x05" "F1\x04 Main Menu    \x05" "F2\x04 Print    \x05" "F4\x04 Services and Exit    \x05"
    "ESC\x04 Previous Screen",
    "\x05\x18\x19\x04 Move  \x05" "Enter\x04 Select  \x05" "F1\x04 Main Menu  \x05" "F2\x04 Print Screen  \x05"
    "F3\x04 Colors  \x05" "ESC\x04 Back",
    "\x05\x18\x19\x04 Move  \x05" "Enter\x04 Select  \x05" "F2\x04 Print Screen  \x05" "F3\x04 Colors  \x05"
    "ESC\x04 Services and Exit",
    "\x05PgUp\x04 Previous Page    \x05PgDn\x04 Next Page    \x05Home\x04 First Page    \x05" "End\x04 Last Page",
    "\x05\x18\x19\x04 Choose  \x05" "Enter\x04 Device Page  \x05PgUp PgDn\x04 More Devices  \x05\x1B\x1A\x04"
    " More Columns",
    "Nonvolatile Memories",
    "8-Bit Microcontrollers",
    "Data Converters",
    "Serial Interface Circuits",
    "Operational Amplifiers",
    "Start a Partial Device Search instead?  (Y/N, Enter = Yes)",
    "This device number is not in the catalogue.",
    "A newer edition of the Kelmarn Data Disk is now available.",
    "Call 1-800-555-0142 or your Kelmarn sales office for your free copy.",
    "Thank you for using the Kelmarn Product Catalogue.",
    "Product Family Tables",
    "Sales Offices in North America",
    "Sales Offices in Europe and Africa",
    "Sales Offices in Asia and the Pacific",
    "New Products",
    "Voltage Regulators",
    "No device number contains these characters. Please try again.",
    "Programmable Logic and Tools",
};
static_assert(std::size(MessageTexts) == Limit::MessagesUsed);

std::string_view MessageText(uint16_t msgNo) { return MessageTexts[msgNo - 1u]; }

// ---- Documents ----

// How many page lines a document of records has when its first headingLines
// records are repeated at the top of every further screen page, as the viewer lays
// it out in a file of more than 15 records.
int PageLines(int records, int headingLines) {
    std::vector<std::string> texts(static_cast<size_t>(records), "line");
    texts.push_back(EndMarkerText);
    texts.resize(std::max<size_t>(texts.size(), Limit::ShortFileRecords + 1));
    PageShape shape;
    return static_cast<int>(LayOutDocument(RecordsOf(0, texts), 0, headingLines, shape).Texts.size());
}

// The most records whose page stays within the page engine's 500 lines.
int RecordsForPage(int headingLines) {
    int records = LimitDocumentLines;
    while (PageLines(records, headingLines) > LimitDocumentLines)
        --records;
    return records;
}

std::string Title(std::string_view text) {
    return "\x08" + std::string(text) + "\x04";
}

// A document of the full page: its heading records, filler lines, the end marker.
std::vector<std::string> FullDocument(Filler& filler, const std::vector<std::string>& heading,
                                      int headingLines, const std::vector<RecordPlan>& more = {}) {
    std::vector<RecordPlan> plan;
    for (const auto& line : heading)
        plan.push_back({line, 0});
    for (const auto& record : more)
        plan.push_back(record);
    int records = RecordsForPage(headingLines);
    while (static_cast<int>(plan.size()) < records)
        plan.push_back({"", DocumentWidth});
    plan.push_back({EndMarkerText, 0});
    return FillRecords(plan, filler, LimitFileSize);
}

// Lines with blank runs of every length from 2 to 74, so that the runs the
// device table's padding takes are words of the structure whatever its filler.
std::vector<RecordPlan> FormBoxes() {
    std::vector<RecordPlan> plan;
    for (int blanks = 2; blanks <= DocumentWidth - 2; ++blanks)
        plan.push_back({"|" + std::string(static_cast<size_t>(blanks), ' ') + "|", 0});
    return plan;
}

// ---- Product families, overviews and their markers ----

std::string FamilyEntry(const Catalogue& cat, int family, Rng& rng) {
    std::string names;
    for (const auto& device : cat.Devices)
        if (device.Family == family)
            names += (names.empty() ? "" : ", ") + device.Name;
    // Five families name all seven documents and six of them again: thirteen items.
    int elements = family <= 5 ? MenuItems : Between(rng, 1, MenuItems - 1);
    std::vector<int> list;
    for (const FamilyDocument& document : FamilyDocuments)
        list.push_back(document.MsgNo);
    Shuffle(list, rng);
    std::string tail;
    for (int k = 0; k < elements; ++k)
        tail += (k == 0 ? "" : ",") + std::to_string(list[static_cast<size_t>(k) % list.size()]);
    return "Family " + Number(family, 2) + ": " + names + "~" + tail;
}

// Devices.Pro and Markers.Pro keep one record for each other: the families, one
// record a device (the overview look-up), then ordering variants of the devices,
// each pointing at its device's overview, until both files are full.
void FamiliesAndMarkers(Catalogue& cat) {
    Rng rng = Stream(cat.Seed, 9);
    std::vector<std::string> devices;
    std::vector<std::string> markers;
    for (int f = 1; f <= FamilyCount; ++f) {
        devices.push_back(FamilyEntry(cat, f, rng));
        markers.push_back(" 0");
    }
    for (const auto& device : cat.Devices) {
        devices.push_back(device.Name + " " + std::string(Types[device.Type].Word));
        markers.push_back(" " + std::to_string(device.OverviewStart));
    }
    static const std::string_view Variants[] = {"tube", "reel", "tray", "bulk", "kit", "sample"};
    auto sizeOf = [](const std::vector<std::string>& records) {
        size_t size = 2;
        for (const auto& record : records)
            size += 2 + 2 * static_cast<size_t>(CodesOf(record));
        return size;
    };
    size_t devicesSize = sizeOf(devices);
    size_t markersSize = sizeOf(markers);
    for (size_t k = 0;; ++k) {
        const DeviceRec& device = cat.Devices[k % cat.Devices.size()];
        std::string variant = device.Name + " " + std::string(Variants[(k / cat.Devices.size()) % std::size(Variants)]);
        std::string marker = " " + std::to_string(device.OverviewStart);
        size_t devicesMore = 2 + 2 * static_cast<size_t>(CodesOf(variant));
        size_t markersMore = 2 + 2 * static_cast<size_t>(CodesOf(marker));
        if (devicesSize + devicesMore > LimitFileSize || markersSize + markersMore > LimitFileSize)
            break;
        devices.push_back(variant);
        markers.push_back(marker);
        devicesSize += devicesMore;
        markersSize += markersMore;
    }
    cat.Files[9].Records = devices;
    cat.Files[11].Records = markers;
}

// The overviews of one View file, one after the other, each ended by the end marker.
void Overviews(Catalogue& cat, Filler& filler, uint8_t fileNo) {
    Rng rng = Stream(cat.Seed, fileNo);
    std::vector<RecordPlan> plan;
    for (auto& device : cat.Devices) {
        if (device.OverviewFile != fileNo)
            continue;
        device.OverviewStart = static_cast<int>(plan.size());
        // Most overviews fit one screen page; one in forty runs over several.
        int lines = Below(rng, 40) == 0 ? Between(rng, 40, 90) : Between(rng, 2, 8);
        plan.push_back({Title("Product overview") + " " + device.Name + "  " + std::string(Types[device.Type].Noun),
                        DocumentWidth});
        for (int k = 1; k < lines; ++k)
            plan.push_back({"", DocumentWidth});
        plan.push_back({EndMarkerText, 0});
    }
    cat.Files[fileNo].Records = FillRecords(plan, filler, LimitFileSize);
}

// ---- Related solutions ----

std::string RelatedLine(const DeviceRec& device) {
    return Padded(device.Name, 10) + Padded(std::string(Types[device.Type].Word), 10);
}

void RelatedSections(Catalogue& cat, Filler& filler) {
    std::vector<RecordPlan> plan;
    auto section = [&](const std::string& key, const std::string& title, const std::vector<int>& members) {
        plan.push_back({key, 0});
        plan.push_back({" " + Title(title), 0});
        plan.push_back({" Device    Type      How it fits", 0});
        plan.push_back({std::string(Rule70), 0});
        for (int d : members)
            plan.push_back({RelatedLine(cat.Devices[static_cast<size_t>(d)]), RelatedWidth});
        plan.push_back({EndMarkerText, 0});
    };
    for (int c = 1; c <= 8; ++c) {
        std::vector<int> members;
        for (const auto& line : cat.Lines)
            if (line.Category == c && !line.Continuation &&
                (members.empty() || members.back() != line.Device))
                members.push_back(line.Device);
        section(std::to_string(c), "Kelmarn " + std::string(MessageText(Msg::CategoryName(c))), members);
    }
    for (int t = 0; t < TypeCount; ++t) {
        std::vector<int> members;
        for (size_t d = 0; d < cat.Devices.size(); ++d)
            if (cat.Devices[d].Type == t)
                members.push_back(static_cast<int>(d));
        section(std::string(Types[t].Word), "Devices that work with " + std::string(Types[t].Word) + "s", members);
    }
    cat.Files[14].Records = FillRecords(plan, filler, LimitFileSize);
}

// ---- Technical literature ----

void LiteratureKeys(Catalogue& cat) {
    Rng rng = Stream(cat.Seed, 16);
    static const std::string_view Prefixes[] = {"DS", "AN", "UG", "DB", "RR", "AB", "PB", "TB"};
    std::set<std::string> keys;
    while (static_cast<int>(keys.size()) < LiteratureEntries)
        keys.insert(std::string(Prefixes[Below(rng, 8)]) + " " + Number(Between(rng, 10, 99)) + " " +
                    Number(Between(rng, 10, 99)) + " " + static_cast<char>('A' + Below(rng, 5)));
    cat.LiteratureKeys.assign(keys.begin(), keys.end());
    Shuffle(cat.LiteratureKeys, rng);
}

std::string CrossReference(const Catalogue& cat, const DeviceRec& device) {
    // The name, two separators, the note item, then the literature numbers, each
    // with the blank after its comma: the literature list's records begin with a
    // blank, and so every number is found where its record begins. (The first item
    // of a list can never begin with a blank, hence the note first.)
    std::string text = device.Name + "  Note:";
    for (int entry : device.Literature)
        text += ", " + cat.LiteratureKeys[static_cast<size_t>(entry)];
    return text;
}

void CrossReferences(Catalogue& cat) {
    Rng rng = Stream(cat.Seed, 15);
    std::vector<size_t> listed;
    for (size_t d = 0; d < cat.Devices.size(); ++d)
        // One device in 25 has no literature; KM40A17 always has, or its look-up
        // would find the entry of KM40A17L.
        if (Below(rng, 25) != 0 || cat.Devices[d].Name == OverviewSplitName)
            listed.push_back(d);
    long budget = static_cast<long>(LimitFileSize - 2) / 2 - static_cast<long>(listed.size());
    for (size_t i = 0; i < listed.size(); ++i) {
        DeviceRec& device = cat.Devices[listed[i]];
        long share = budget / static_cast<long>(listed.size() - i);
        device.Literature.clear();
        std::set<int> chosen;
        while (static_cast<int>(device.Literature.size()) < MaxLiteratureItems - 1) {
            int entry = Below(rng, LiteratureEntries);
            if (chosen.count(entry))
                continue;
            device.Literature.push_back(entry);
            chosen.insert(entry);
            if (CodesOf(CrossReference(cat, device)) > share) {
                if (device.Literature.size() > 1)
                    device.Literature.pop_back();
                break;
            }
        }
        budget -= CodesOf(CrossReference(cat, device));
    }
    for (size_t d : listed)
        cat.Files[15].Records.push_back(CrossReference(cat, cat.Devices[d]));
}

void LiteratureList(Catalogue& cat, Filler& filler) {
    std::vector<RecordPlan> plan;
    plan.push_back({"Kelmarn Technical Literature, Limit Edition", 0});
    plan.push_back({Title("Number        Title"), 0});
    for (const auto& key : cat.LiteratureKeys)
        plan.push_back({" " + key + " ", DocumentWidth});
    plan.push_back({"Note:  Please order by number.", DocumentWidth});
    plan.push_back({EndMarkerText, 0});
    // The document starts at record 2, under its one heading line.
    if (PageLines(static_cast<int>(plan.size()) - 2, 1) > LimitDocumentLines)
        ToolFail("generate: the literature list is longer than a page");
    cat.Files[16].Records = FillRecords(plan, filler, LimitFileSize);
}

// ---- The whole catalogue over one filler ----

const std::string_view FootnoteTexts[] = {
    "Typical", "Maximum", "Preview", "Derated", "Sampled", "On req.", "Planned", "Limited", "Special", "Per pin",
};

std::vector<GeneratedFile> MakeFiles(uint32_t seed, Filler& filler) {
    Catalogue cat;
    cat.Seed = seed;
    cat.Files.resize(DataFile::Count);
    for (int fileNo = 1; fileNo <= LoadedDataFiles; ++fileNo)
        if (fileNo != DataFile::Dictionary)
            cat.Files[static_cast<size_t>(fileNo)].FileName = std::string(DataFileNames[fileNo]) + ".txt";
    MakeDevices(cat);
    LiteratureKeys(cat);

    for (const auto& text : MessageTexts)
        cat.Files[1].Records.emplace_back(text);
    // The overviews come first: their start records go into Markers.Pro.
    Overviews(cat, filler, 2);
    Overviews(cat, filler, 3);
    cat.Files[4].Records = FullDocument(filler, {Title("About Kelmarn Semiconductor"), ""}, 0);
    cat.Files[5].Records = FullDocument(filler, {Title("Office and address                 Telephone and fax")}, 1);
    cat.Files[6].Records = FullDocument(filler, {Title("Office and address                 Telephone and fax")}, 1);
    cat.Files[7].Records = DeviceTable(cat, filler);
    cat.Files[8].Records = FullDocument(filler, {"            KELMARN SEMICONDUCTOR CORPORATION",
                                                 "                 LITERATURE REQUEST FORM", ""},
                                        0, FormBoxes());
    FamiliesAndMarkers(cat);
    cat.Files[10].Records =
        FullDocument(filler, {Title("Device    Type      Bits  Access  Supply  Packages"), std::string(Rule70)}, 2);
    cat.Files[12].Records =
        FullDocument(filler, {Title("Device    Function           Drivers  Rate  Supply"), std::string(Rule70)}, 2);
    {
        // The footnote texts are records 1 to 10, which the disk copy
        // instructions (opened from record 1) show as their first lines.
        std::vector<std::string> heading(std::begin(FootnoteTexts), std::end(FootnoteTexts));
        heading.push_back(Title("Disk Copy Instructions"));
        cat.Files[13].Records = FullDocument(filler, heading, 0);
    }
    RelatedSections(cat, filler);
    CrossReferences(cat);
    LiteratureList(cat, filler);
    cat.Files[17].Records = FullDocument(filler, {Title("Free Subscription Service"), ""}, 0);
    cat.Files[18].Records = FullDocument(filler, {Title("Bulletin Board Service"), ""}, 0);
    cat.Files[19].Records = FullDocument(filler, {Title("Device    Type    Bits   Organiz.  Access  Packages")}, 1);
    cat.Files[20].Records = FullDocument(filler, {Title("Device    Clock  ROM   RAM   I/O  Timers  Packages")}, 1);
    cat.Files[21].Records = FullDocument(filler, {Title("Device    Bits  Channels  Conversion  Supply")}, 1);
    cat.Files[22].Records = FullDocument(filler, {Title("Device    Output  Current  Dropout  Packages")}, 1);
    cat.Files[23].Records = FullDocument(filler, {Title("Office and address                 Telephone and fax")}, 1);
    cat.Files[24].Records = FullDocument(filler, {Title("New Products, Limit Edition"), ""}, 0);
    cat.Files[26].Records = FullDocument(filler, {Title("Device    Macrocells  Pins  Speed  Tools")}, 1);

    std::vector<GeneratedFile> files;
    for (int fileNo = 1; fileNo <= LoadedDataFiles; ++fileNo) {
        if (fileNo == DataFile::Dictionary)
            continue;
        files.push_back(cat.Files[static_cast<size_t>(fileNo)]);
        // The build drops blanks at the end of a line; the records here are as built.
        for (auto& record : files.back().Records)
            while (!record.empty() && record.back() == ' ')
                record.pop_back();
    }
    return files;
}

std::vector<TextFile> AsTextFiles(const std::vector<GeneratedFile>& files) {
    std::vector<TextFile> texts;
    for (const auto& file : files)
        texts.push_back({file.FileName, file.Records});
    return texts;
}

// ---- The filler word list ----

// Letters of the filler words: ASCII letters and the accented and Greek letters
// of the PC character set. No digits (part numbers and literature numbers hold
// them), no marks the formats give a meaning to.
std::vector<char> FillerAlphabet() {
    std::vector<char> letters;
    for (char c = 'a'; c <= 'z'; ++c)
        letters.push_back(c);
    for (char c = 'A'; c <= 'Z'; ++c)
        letters.push_back(c);
    for (int c = 128; c <= 154; ++c)
        letters.push_back(static_cast<char>(c));
    for (int c = 160; c <= 165; ++c)
        letters.push_back(static_cast<char>(c));
    for (int c = 224; c <= 235; ++c)
        letters.push_back(static_cast<char>(c));
    return letters;
}

bool IsAscii(std::string_view word) {
    return std::all_of(word.begin(), word.end(), [](char c) { return static_cast<uint8_t>(c) < 128; });
}

// Words the structure already uses, and the bare forms of its words that end in
// "." or ",", whose coding a filler word of that form would change.
std::unordered_set<std::string> TakenWords(const std::vector<GeneratedFile>& files, const CodedCatalog& coded) {
    std::unordered_set<std::string> taken(coded.Words.begin(), coded.Words.end());
    for (const auto& file : files)
        for (const auto& record : file.Records) {
            size_t pos = 0;
            while ((pos = record.find_first_not_of(' ', pos)) != std::string::npos) {
                size_t end = std::min(record.find(' ', pos), record.size());
                std::string token = record.substr(pos, end - pos);
                taken.insert(token);
                if (token.back() == '.' || token.back() == ',')
                    taken.insert(token.substr(0, token.size() - 1));
                pos = end;
            }
        }
    return taken;
}

// count words whose stored entries (length byte and letters) take bytes in all.
Filler PlannedFiller(uint32_t seed, size_t count, size_t bytes, const std::unordered_set<std::string>& taken) {
    Rng rng = Stream(seed, 100);
    std::vector<char> alphabet = FillerAlphabet();
    constexpr size_t Longest = 6;
    std::array<std::vector<std::string>, Longest + 1> free;   // lengths 1 and 2, all of them
    for (char a : alphabet)
        if (!taken.count(std::string(1, a)))
            free[1].emplace_back(1, a);
    for (char a : alphabet)
        for (char b : alphabet)
            if (std::string word{a, b}; !taken.count(word))
                free[2].push_back(word);
    auto capacity = [&](size_t length) {
        return length <= 2 ? free[length].size() : size_t{100000};
    };
    // The cheapest words first, then each one byte longer where the bytes allow.
    std::array<size_t, Longest + 1> planned{};
    size_t left = count;
    for (size_t length = 1; length <= Longest && left > 0; ++length) {
        planned[length] = std::min(left, capacity(length));
        left -= planned[length];
    }
    size_t used = 0;
    for (size_t length = 1; length <= Longest; ++length)
        used += planned[length] * (length + 1);
    if (left > 0 || used > bytes)
        ToolFail("generate: the structure leaves no room for a dictionary of " +
                 std::to_string(LimitDictionaryWords) + " words within " + std::to_string(DictionaryTarget) +
                 " bytes");
    size_t extra = bytes - used;
    for (size_t length : {3, 2, 1, 4, 5}) {
        size_t moved = std::min({extra, planned[length], capacity(length + 1) - planned[length + 1]});
        planned[length] -= moved;
        planned[length + 1] += moved;
        extra -= moved;
    }
    Filler filler;
    filler.Random = Stream(seed, 101);
    for (size_t length = 1; length <= Longest; ++length) {
        if (length <= 2) {
            Shuffle(free[length], rng);
            free[length].resize(planned[length]);
        } else {
            std::set<std::string> made;
            while (made.size() < planned[length]) {
                std::string word;
                for (size_t k = 0; k < length; ++k)
                    word += alphabet[static_cast<size_t>(Below(rng, static_cast<int>(alphabet.size())))];
                if (!taken.count(word))
                    made.insert(word);
            }
            free[length].assign(made.begin(), made.end());
        }
        for (const auto& word : free[length]) {
            filler.Fresh.push_back(word);
            if (length <= 2 && IsAscii(word))
                filler.Repeats[length].push_back(word);
        }
    }
    Shuffle(filler.Fresh, rng);
    if (filler.Repeats[1].empty())
        ToolFail("generate: no one-letter filler word is left to repeat");
    return filler;
}

// ---- The logo ----

// Noise that only seven-pixel literals can draw, around "KM3" in solid blocks, so
// the decoder meets every kind of code and the most codes a picture can need.
LogoPicture MakeLogo(uint32_t seed) {
    static const char* const Glyphs[3][7] = {
        {"X...X", "X..X.", "X.X..", "XX...", "X.X..", "X..X.", "X...X"},
        {"X...X", "XX.XX", "X.X.X", "X...X", "X...X", "X...X", "X...X"},
        {"XXXX.", "....X", "....X", ".XXX.", "....X", "....X", "XXXX."},
    };
    constexpr int Scale = 16, Top = 44, Left = 120, BoxTop = 28, BoxBottom = 172, BoxLeft = 96, BoxRight = 544;
    Rng rng = Stream(seed, 200);
    LogoPicture picture(LogoPixelCount, 0);
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < LogoWidth; x += 64) {
            uint64_t bits = NextRandom(rng);
            for (int k = 0; k < 64; ++k)
                picture[static_cast<size_t>(y * LogoWidth + x + k)] = static_cast<uint8_t>((bits >> k) & 1);
        }
    for (int y = BoxTop; y < BoxBottom; ++y)
        for (int x = BoxLeft; x < BoxRight; ++x)
            picture[static_cast<size_t>(y * LogoWidth + x)] = 0;
    for (int g = 0; g < 3; ++g)
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (Glyphs[g][row][col] == 'X')
                    for (int y = 0; y < Scale; ++y)
                        for (int x = 0; x < Scale; ++x)
                            picture[static_cast<size_t>((Top + row * Scale + y) * LogoWidth + Left + g * 6 * Scale +
                                                        col * Scale + x)] = 1;
    return picture;
}

}   // namespace

GeneratedCatalogue MakeLimitCatalogue(uint32_t seed) {
    // First the structure alone, each filler place holding one stand-in word.
    const std::string standIn = "\x7F";
    Filler counting;
    counting.Repeats[1] = {standIn};
    std::vector<GeneratedFile> structure = MakeFiles(seed, counting);
    CodedCatalog structureCoded = EncodeTexts(AsTextFiles(structure));
    size_t structureWords = structureCoded.Words.size() - 1;
    size_t structureBytes = 6;
    for (const auto& word : structureCoded.Words)
        structureBytes += 1 + word.size();
    structureBytes -= 1 + standIn.size();
    if (structureWords >= static_cast<size_t>(LimitDictionaryWords))
        ToolFail("generate: the structure alone needs " + std::to_string(structureWords) + " words");

    Filler filler = PlannedFiller(seed, LimitDictionaryWords - structureWords, DictionaryTarget - structureBytes,
                                  TakenWords(structure, structureCoded));
    GeneratedCatalogue catalogue;
    catalogue.Files = MakeFiles(seed, filler);
    if (filler.NextFresh != filler.Fresh.size())
        ToolFail("generate: " + std::to_string(filler.Fresh.size() - filler.NextFresh) +
                 " filler words found no place");

    CodedCatalog coded = EncodeTexts(AsTextFiles(catalogue.Files));
    if (coded.Words.size() != static_cast<size_t>(LimitDictionaryWords))
        ToolFail("generate: the dictionary came out with " + std::to_string(coded.Words.size()) +
                 " words instead of " + std::to_string(LimitDictionaryWords));
    PackDictionary(coded.Words);   // fails when it passes 64 KB
    for (size_t i = 0; i < coded.Files.size(); ++i)
        PackDataFile(coded.Files[i], catalogue.Files[i].FileName);
    catalogue.Logo = MakeLogo(seed);
    return catalogue;
}

void GenerateCatalogue(const std::string& outDir, uint32_t seed) {
    GeneratedCatalogue catalogue = MakeLimitCatalogue(seed);
    CreateDirectory(outDir);
    for (const auto& file : catalogue.Files) {
        std::string text;
        for (const auto& record : file.Records)
            text += FormatSourceLine(record) + "\n";
        WriteWholeFile((fs::path(outDir) / file.FileName).string(),
                       {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    }
    std::vector<uint8_t> pbm = WritePbm(catalogue.Logo);
    WriteWholeFile((fs::path(outDir) / "Kelmarn.pbm").string(), {pbm.data(), pbm.size()});
}

int RunGenerate(const std::string& outDir, uint32_t seed) {
    // Mended: the sources go to a folder of a name no other user can take first.
    std::string folder = (fs::temp_directory_path() / "km3-generate-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr)
        ToolFail(QuotedPath(folder) + ": cannot create the directory: " + std::strerror(errno));
    fs::path sources = folder;
    std::error_code error;
    try {
        GenerateCatalogue(sources.string(), seed);
        CreateDirectory(outDir);
        BuildCatalog(sources.string(), (fs::path(outDir) / "KM3.DAT").string(), std::cout, std::cerr);
    } catch (const ToolFailure&) {
        fs::remove_all(sources, error);
        throw;
    }
    fs::remove_all(sources, error);
    return 0;
}

}   // namespace km3

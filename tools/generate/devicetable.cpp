// The device table: its heading rows, the values of every device line, and the
// description's filler.

#include "tools/generate/parts.h"

#include "catalog/marks.h"
#include "tools/km3tool.h"

#include <algorithm>

namespace km3::Generator {

namespace {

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

std::string Pick(Rng& rng, std::initializer_list<std::string_view> choices) {
    return std::string(*(choices.begin() + Below(rng, static_cast<int>(choices.size()))));
}

// first, between and second: two draws, each a statement of its own, since the
// operands of "+" may be evaluated in any order and compilers differ. The second is
// drawn first, as GCC's builds always drew it, so that their catalogues stay as they were.
std::string PickPair(Rng& rng, std::initializer_list<std::string_view> first, std::string_view between,
                     std::initializer_list<std::string_view> second) {
    std::string last = Pick(rng, second);
    return Pick(rng, first) + std::string(between) + last;
}

std::string Density(Rng& rng) {
    return Pick(rng, {"16K", "32K", "64K", "128K", "256K", "512K", "1M"});
}

std::string KeyFeature(Rng& rng, int category) {
    switch (category) {
    case 1: return PickPair(rng, {"2K", "8K", "32K", "64K", "128K"}, " x ", {"8", "16"});
    case 2: return PickPair(rng, {"2K", "4K", "8K", "16K"}, " ROM, ", {"128", "256", "512"}) + " RAM";
    case 3: return PickPair(rng, {"8", "10", "12", "14", "16"}, " bit, ", {"1", "2", "4", "8"}) + " ch";
    case 4: return PickPair(rng, {"RS-232", "RS-422", "RS-485", "V.35"}, " ", {"2/2", "4/0", "0/4", "3/5"});
    case 5: return Pick(rng, {"1 MHz", "3 MHz", "10 MHz", "50 MHz"}) + " GBW";
    case 6: return Pick(rng, {"100 mA", "250 mA", "500 mA", "1 A", "3 A"}) + " out";
    case 7:
        return PickPair(rng, {"300 bd", "1200 bd", "2400 bd", "DTMF", "CCITT"}, " ",
                        {"V.21", "V.22", "V.23", "Q.23"});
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
        std::string package = PickPair(rng, {"8", "14", "16", "20", "24", "28", "32", "40", "44"}, " ",
                                       {"DIP", "SOIC", "PLCC", "CDIP"});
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
    return PickPair(rng, {"1", "5", "10", "50", "100", "500"}, " ", {"\xE6" "A", "nA", "mA"});
}

std::string OrderCode(Rng& rng) {
    int tens = Between(rng, 1, 9);   // drawn first, as PickPair's second
    return Pick(rng, {"A", "B", "C", "T"}) + "-" + Number(10 * tens);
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
        v.Values[1] = "       " + CategoryMark(line.Category);
        v.Values[8] = Temperature(rng);
        v.Values[9] = Packages(rng);
        v.Values[10] = Status(rng);
        v.Values[11] = Price(rng);
        return v;
    }
    v.Values[1] = device.Name + CategoryMark(line.Category);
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

}   // namespace

std::vector<std::string> DeviceTable(Catalogue& cat, Filler& filler) {
    Rng rng = Stream(cat.Seed, RandomStream::DeviceTable);
    std::vector<LineValues> values;
    for (const auto& line : cat.Lines)
        values.push_back(DeviceValues(rng, cat, line));
    std::vector<std::string> records = {HeadingRow(true), HeadingRow(false)};
    long budget = static_cast<long>(LimitFileSize - 2) / 2 - Limit::DeviceLines - CodesOf(records[0]) -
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

}   // namespace km3::Generator

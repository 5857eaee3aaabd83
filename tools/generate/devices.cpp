// The devices: their names, types, runs of table lines, categories and families.

#include "tools/generate/parts.h"

#include "catalog/marks.h"
#include "catalog/specs.h"
#include "tools/km3tool.h"

#include <algorithm>
#include <set>

namespace km3::Generator {

namespace {

// Each draw is a statement of its own: the operands of "+" may be evaluated in any
// order, and compilers differ. The last part is drawn first, as GCC's builds always
// drew it.
std::string RandomName(Rng& rng) {
    int serial = Below(rng, 100);
    char letter = static_cast<char>('A' + Below(rng, 26));
    int series = Between(rng, 10, 69);
    return "KM" + Number(series) + letter + Number(serial, 2);
}

}   // namespace

constexpr TypeRec Types[] = {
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

// KM40A17 is where overviews move from View1 to View2; KM40A17L begins with it,
// so its lines join KM40A17's run and its overview lies in View2.
void MakeDevices(Catalogue& cat) {
    Rng rng = Stream(cat.Seed, RandomStream::Devices);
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
            // Every category, then five of them once more: a run as long as a menu.
            categories.clear();
            for (int c = 1; c <= CategoryCount; ++c)
                categories.push_back(c);
            for (int c = 1; c <= 5; ++c)
                categories.push_back(c);
        }
        while (static_cast<int>(categories.size()) < device.Lines) {
            int c = Between(rng, 1, CategoryCount);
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
    for (int f = 1; f <= Limit::MenuItems; ++f)
        for (int k = (f == 1 ? 2 : 0); k < 5; ++k)
            cat.Devices[static_cast<size_t>(members[taken++])].Family = f;
}

}   // namespace km3::Generator

// Technical literature: the literature numbers, each device's cross-reference,
// and the literature list.

#include "tools/generate/parts.h"

#include "catalog/specs.h"
#include "tools/km3tool.h"

#include <set>

namespace km3::Generator {

namespace {

constexpr int LiteratureEntries = 471;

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

}   // namespace

void LiteratureKeys(Catalogue& cat) {
    Rng rng = Stream(cat.Seed, RandomStream::LiteratureKeys);
    static const std::string_view Prefixes[] = {"DS", "AN", "UG", "DB", "RR", "AB", "PB", "TB"};
    std::set<std::string> keys;
    while (static_cast<int>(keys.size()) < LiteratureEntries) {
        // Each draw a statement of its own, the last part first, as GCC's builds always
        // drew them: the operands of "+" may be evaluated in any order, and compilers differ.
        char edition = static_cast<char>('A' + Below(rng, 5));
        int second = Between(rng, 10, 99);
        int first = Between(rng, 10, 99);
        std::string_view prefix = Prefixes[Below(rng, 8)];
        keys.insert(std::string(prefix) + " " + Number(first) + " " + Number(second) + " " + edition);
    }
    cat.LiteratureKeys.assign(keys.begin(), keys.end());
    Shuffle(cat.LiteratureKeys, rng);
}

void CrossReferences(Catalogue& cat) {
    Rng rng = Stream(cat.Seed, RandomStream::LiteratureXref);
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
        // A literature page is one screen page.
        while (static_cast<int>(device.Literature.size()) < Limit::LiteratureLines - 1) {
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
        cat.Files[DataFile::LiteratureXref].Records.push_back(CrossReference(cat, cat.Devices[d]));
}

void LiteratureList(Catalogue& cat, Filler& filler) {
    std::vector<RecordPlan> plan;
    plan.push_back({"Kelmarn Technical Literature, Limit Edition", 0});
    plan.push_back({Title("Number        Title"), 0});
    for (const auto& key : cat.LiteratureKeys)
        plan.push_back({" " + key + " ", Limit::PageWidth});
    plan.push_back({"Note:  Please order by number.", Limit::PageWidth});
    plan.push_back({EndMarkerText, 0});
    // The document starts at record 2, under its one heading line.
    if (PageLines(static_cast<int>(plan.size()) - 2, 1) > Limit::PageLines)
        ToolFail("generate: the literature list is longer than a page");
    cat.Files[DataFile::LiteratureList].Records = FillRecords(plan, filler, LimitFileSize);
}

}   // namespace km3::Generator

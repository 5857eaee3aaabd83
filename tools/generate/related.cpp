// The related-solutions sections: one per category, one per device type.

#include "tools/generate/parts.h"

#include "catalog/marks.h"
#include "tools/km3tool.h"

namespace km3::Generator {

namespace {

constexpr int RelatedWidth = 70;   // puts a related page's text in screen column 6

std::string RelatedLine(const DeviceRec& device) {
    return Padded(device.Name, 10) + Padded(std::string(Types[device.Type].Word), 10);
}

}   // namespace

void RelatedSections(Catalogue& cat, Filler& filler) {
    std::vector<RecordPlan> plan;
    // Appends one whole section to the shared plan. Only the device lines carry RelatedWidth, and
    // a section without members still gets its headings and end marker.
    auto section = [&](const std::string& key, const std::string& title, const std::vector<int>& members) {
        plan.push_back({key, 0});
        plan.push_back({" " + Title(title), 0});
        plan.push_back({" Device    Type      How it fits", 0});
        plan.push_back({std::string(Rule70), 0});
        for (int d : members)
            plan.push_back({RelatedLine(cat.Devices[static_cast<size_t>(d)]), RelatedWidth});
        plan.push_back({EndMarkerText, 0});
    };
    for (int c = 1; c <= CategoryCount; ++c) {
        std::vector<int> members;
        // Comparing with the last member alone relies on a device's lines within a category
        // standing together: devices 4, 4, 7 become 4, 7.
        for (const auto& line : cat.Lines)
            if (line.Category == c && !line.Continuation &&
                (members.empty() || members.back() != line.Device))
                members.push_back(line.Device);
        section(std::to_string(c), "Kelmarn " + std::string(MessageText(Msg::CategoryName(c))), members);
    }
    // Types count from 0, as indexes into Types, while categories count from 1; the section key
    // here is the type's word, not a number.
    for (int t = 0; t < TypeCount; ++t) {
        std::vector<int> members;
        for (size_t d = 0; d < cat.Devices.size(); ++d)
            if (cat.Devices[d].Type == t)
                members.push_back(static_cast<int>(d));
        section(std::string(Types[t].Word), "Devices that work with " + std::string(Types[t].Word) + "s", members);
    }
    // The plan is handed over once, complete, with the categories before the types.
    cat.Files[DataFile::Related].Records = FillRecords(plan, filler, LimitFileSize);
}

}   // namespace km3::Generator

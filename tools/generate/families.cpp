// Product families, the overviews, and their markers.

#include "tools/generate/parts.h"

#include "catalog/documents.h"
#include "catalog/menutable.h"

#include <iterator>

namespace km3::Generator {

namespace {

std::string FamilyEntry(const Catalogue& cat, int family, Rng& rng) {
    std::string names;
    for (const auto& device : cat.Devices)
        if (device.Family == family)
            names += (names.empty() ? "" : ", ") + device.Name;
    // Five families name all seven documents and six of them again: thirteen items.
    int elements = family <= 5 ? Limit::MenuItems : Between(rng, 1, Limit::MenuItems - 1);
    std::vector<int> list;
    for (const FamilyDocument& document : FamilyDocuments)
        list.push_back(document.MsgNo);
    Shuffle(list, rng);
    std::string tail;
    for (int k = 0; k < elements; ++k)
        tail += (k == 0 ? "" : ",") + std::to_string(list[static_cast<size_t>(k) % list.size()]);
    return "Family " + Number(family, 2) + ": " + names + "~" + tail;
}

}   // namespace

// Devices.Pro and Markers.Pro keep one record for each other: the families, one
// record a device (the overview look-up), then ordering variants of the devices,
// each pointing at its device's overview, until both files are full.
void FamiliesAndMarkers(Catalogue& cat) {
    Rng rng = Stream(cat.Seed, RandomStream::Families);
    std::vector<std::string> devices;
    std::vector<std::string> markers;
    for (int f = 1; f <= Limit::MenuItems; ++f) {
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
    cat.Files[DataFile::Devices].Records = devices;
    cat.Files[DataFile::Markers].Records = markers;
}

// The overviews of one View file, one after the other, each ended by the end marker.
void Overviews(Catalogue& cat, Filler& filler, uint8_t fileNo) {
    Rng rng = Stream(cat.Seed, fileNo == DataFile::View1 ? RandomStream::View1Overviews
                                                          : RandomStream::View2Overviews);
    std::vector<RecordPlan> plan;
    for (auto& device : cat.Devices) {
        if (device.OverviewFile != fileNo)
            continue;
        device.OverviewStart = static_cast<int>(plan.size());
        // Most overviews fit one screen page; one in forty runs over several.
        // Their lines keep the box clear of the header's frame: a filler line that ends
        // between the two widths would set it beside the frame.
        int lines = Below(rng, 40) == 0 ? Between(rng, 40, 90) : Between(rng, 2, 8);
        plan.push_back({Title("Product overview") + " " + device.Name + "  " + std::string(Types[device.Type].Noun),
                        Limit::ClearPageWidth});
        for (int k = 1; k < lines; ++k)
            plan.push_back({"", Limit::ClearPageWidth});
        plan.push_back({EndMarkerText, 0});
    }
    cat.Files[fileNo].Records = FillRecords(plan, filler, LimitFileSize);
}

}   // namespace km3::Generator

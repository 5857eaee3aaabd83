/*
 * Turns the records of the devices file into family menus and lists. FamilyMenuOf finds a name's
 * entry, splits its tail with FamilyElements and reads each element's number with ElementMessage,
 * while FamilyList walks the same records for the names before a "~". FamilyDocumentTitled goes
 * back from a message's text to its document. No state is kept between calls.
 */
#include "catalog/family.h"

#include "catalog/limits.h"

namespace km3 {

int FindFamilyEntry(const FileRecords& devices, std::string_view name) {
    return FirstRecordHolding(devices, name);
}

std::vector<std::string> FamilyElements(std::string_view entry) {
    std::vector<std::string> elements;
    size_t tilde = entry.find('~');
    if (tilde == std::string_view::npos)
        return elements;
    std::string_view rest = entry.substr(tilde + 1);
    while (!rest.empty()) {
        size_t comma = rest.find(',');
        // The comma stays with its element: "12,7" gives "12," and "7". A comma at the very end
        // adds no empty element, since rest is then used up.
        size_t length = comma == std::string_view::npos ? rest.size() : comma + 1;
        elements.emplace_back(rest.substr(0, length));
        rest.remove_prefix(length);
    }
    return elements;
}

int ElementMessage(std::string_view element) { return DecimalValue(element.substr(0, 2)); }

FamilyMenuItems FamilyMenuOf(const FileRecords& devices, const FileRecords& messages, std::string_view name) {
    FamilyMenuItems menu;
    int entryNo = FindFamilyEntry(devices, name);
    if (entryNo == 0)
        return menu;
    std::string entry = devices.Text(entryNo);
    // Taken from the entry alone, so HasMenu can be true while Messages stays empty.
    menu.HasMenu = entry.find('~') != std::string::npos;
    for (const std::string& element : FamilyElements(entry)) {
        // Counts the items kept, so skipped elements use up none of the places.
        if (static_cast<int>(menu.Messages.size()) >= Limit::MenuItems)
            break;
        // Mended: an element that names no message gives no item.
        int msgNo = ElementMessage(element);
        if (msgNo > 0 && !messages.Text(msgNo).empty())
            menu.Messages.push_back(static_cast<uint16_t>(msgNo));
    }
    return menu;
}

std::vector<std::string> FamilyList(const FileRecords& devices) {
    std::vector<std::string> names;
    for (int r = 1; r <= devices.Count && static_cast<int>(names.size()) < Limit::MenuItems; ++r) {
        std::string text = devices.Text(r);
        size_t tilde = text.find('~');
        if (tilde != std::string::npos)
            names.push_back(text.substr(0, tilde));
    }
    return names;
}

int FamilyDocumentTitled(const FileRecords& messages, std::string_view text) {
    // The whole text must match, case included, and the first document that matches wins.
    for (size_t d = 0; d < FamilyDocuments.size(); ++d)
        if (messages.Text(FamilyDocuments[d].MsgNo) == text)
            return static_cast<int>(d);
    return -1;
}

}  // namespace km3

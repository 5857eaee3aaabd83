// Families: the family documents' titles, and every family entry of Devices.Pro with
// the elements of its list as the family menu reads them.

#include "tools/check/checker.h"

#include "catalog/family.h"
#include "catalog/ids.h"
#include "catalog/menutable.h"

namespace km3::check {

// Compares the family documents' title texts with one another, then takes each Devices record that
// holds a "~" as a family entry and checks the name before the mark and the list elements
// FamilyElements gives. An element leads by its two digits to a message number, and that message's
// text must be the title of a family document. Findings go to the checker through Report, and
// nothing is checked unless both Devices and Messages are loaded. The set seenMessages belongs to
// the caller and is passed on to CheckMenuText, so a message already checked there is not checked
// again.
void CheckFamilies(Checker& c, std::set<int>& seenMessages) {
    if (!Loaded(c, DataFile::Devices) || !Loaded(c, DataFile::Messages))
        return;
    const FileRecords messages = Records(c, DataFile::Messages);
    for (size_t i = 0; i < std::size(FamilyDocuments); ++i)
        for (size_t j = 0; j < i; ++j) {
            const std::string& text = Text(c, FamilyDocuments[i].MsgNo, DataFile::Messages);
            // Two empty titles do not count as a repeat.
            if (!text.empty() && text == Text(c, FamilyDocuments[j].MsgNo, DataFile::Messages)) {
                Report(c, DataFile::Messages, FamilyDocuments[i].MsgNo,
                       "the same text as message " + std::to_string(FamilyDocuments[j].MsgNo) + ", so " +
                           Member(c, FamilyDocuments[i].File) + " is never shown");
                // One report for each document is enough: with three equal titles the third is
                // reported against the first only.
                break;
            }
        }
    const auto menuItems = static_cast<size_t>(Limit::MenuItems);
    size_t entries = 0;
    for (int m = 1; m <= Count(c, DataFile::Devices); ++m) {
        const std::string& record = Text(c, m, DataFile::Devices);
        size_t mark = record.find('~');
        if (mark == std::string::npos)
            continue;
        // Tested for equality, so only the first entry beyond the limit is reported; the entries
        // after it still get the checks below.
        if (++entries == menuItems + 1)
            Report(c, DataFile::Devices, m,
                   "family entry " + std::to_string(entries) + "; the family menu holds at most " +
                       std::to_string(menuItems));
        std::string name = record.substr(0, mark);
        if (name.empty())
            Report(c, DataFile::Devices, m, "a family entry without a name before its \"~\"");
        else if (name.size() > Limit::MenuTextWidth)
            Report(c, DataFile::Devices, m,
                   "family name of " + std::to_string(name.size()) +
                       " characters; a menu box fits the screen only for " +
                       std::to_string(Limit::MenuTextWidth));
        std::vector<std::string> elements = FamilyElements(record);
        // An empty list still gives the device its family item, which opens an empty
        // menu: it is reported as one empty element.
        if (elements.empty())
            elements.emplace_back();
        for (const std::string& element : elements) {
            std::string_view whole = element;
            // The separating comma is not counted: "12," passes as two characters, while "123,"
            // leaves three and is reported.
            if (whole.ends_with(','))
                whole.remove_suffix(1);
            if (whole.size() > 2)
                Report(c, DataFile::Devices, m,
                       "list element " + Quoted(whole) + ": only its first two characters count");
        }
        if (elements.size() > menuItems)
            Report(c, DataFile::Devices, m,
                   std::to_string(elements.size()) + " family documents listed; a menu holds at most " +
                       std::to_string(menuItems));
        for (const std::string& element : elements) {
            // On an empty element substr(0, 2) gives an empty string and does not throw.
            std::string counted = element.substr(0, 2);
            if (!AllDigits(counted)) {
                Report(c, DataFile::Devices, m,
                       "list element " + Quoted(counted) + " is not a two-digit message number");
                // Without digits there is no message number to look up, so ElementMessage is not
                // asked.
                continue;
            }
            int messageNo = ElementMessage(element);
            const std::string& text = Text(c, messageNo, DataFile::Messages);
            if (text.empty() || FamilyDocumentTitled(messages, text) < 0)
                Report(c, DataFile::Devices, m,
                       "list element " + Shown(counted) + " names message " + std::to_string(messageNo) +
                           " (" + Quoted(text) + "), which is no family document");
            else
                CheckMenuText(c, messageNo, "an item of the family menu", seenMessages);
        }
    }
}

}  // namespace km3::check

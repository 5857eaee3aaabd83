// km3tool's source reader over fuzzed text: it either refuses the source naming
// the file and line, or gives records that
//   - come back the same from their source form (FormatSourceLine, then the reader),
//   - word-code into a data file and a dictionary that the program's own record
//     expansion turns back into the records (cut after 255 characters, trailing
//     blanks removed), as km3tool's reader does too.

#include <string>
#include <vector>

#include "fuzzsupport.h"
#include "texts/texts.h"
#include "tools/archive/sourcetext.h"
#include "tools/archive/wordcoder.h"
#include "tools/km3tool.h"

namespace km3 {
namespace {

std::string AsShown(std::string text) {
    if (text.size() > 255)
        text.resize(255);
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

std::vector<uint16_t> WordIndexOf(const std::vector<uint8_t>& dictionary) {
    std::vector<uint16_t> index{0};
    size_t q = 6;
    size_t count = dictionary[4] | (dictionary[5] << 8);
    for (size_t w = 1; w <= count; ++w) {
        index.push_back(static_cast<uint16_t>(q));
        q += dictionary[q] + 1u;
    }
    return index;
}

void CheckCoding(const std::vector<std::string>& records) {
    CodedCatalog coded;
    std::vector<uint8_t> file, dictionary;
    try {
        coded = EncodeTexts({TextFile{"fuzz.txt", records}});
        file = PackDataFile(coded.Files.at(0), "fuzz.txt");
        dictionary = PackDictionary(coded.Words);
    } catch (const ToolFailure&) {
        return;   // a limit of the format: too many words, a file too large
    }
    std::vector<uint16_t> index = WordIndexOf(dictionary);
    size_t pos = 1;
    std::vector<std::string> words = UnpackDictionary(dictionary, "PT3.BIG");
    std::vector<RecordCodes> unpacked = UnpackDataFile(file, "FUZZ");
    fuzz::Require(unpacked.size() == records.size(), "the data file holds another number of records");
    for (size_t r = 0; r < records.size(); ++r) {
        std::string expected = AsShown(records[r]);
        std::string shown = ExpandRecord({file.data(), file.size()}, pos, {dictionary.data(), dictionary.size()}, index);
        fuzz::Require(shown == expected, "the program expands a record to another text than its source");
        fuzz::Require(ExpandCodes(unpacked[r], words, "FUZZ", static_cast<int>(r) + 1) == expected,
                      "km3tool expands a record to another text than its source");
        pos += 1 + (file[2 * pos] | (file[2 * pos + 1] << 8));
    }
}

}  // namespace
}  // namespace km3

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace km3;
    std::vector<std::string> warnings;
    std::vector<std::string> records;
    try {
        records = ParseSourceText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.txt", warnings);
    } catch (const ToolFailure& failure) {
        fuzz::Require(failure.Text.rfind("fuzz.txt:", 0) == 0, "a refusal that names no place");
        return 0;
    }
    for (const auto& record : records) {
        fuzz::Require(record.empty() || record.back() != ' ', "a record ending in a blank");
        fuzz::Require(record.find('\x60') == std::string::npos, "a record holding the grave accent");
        fuzz::Require(ParseSourceLine(FormatSourceLine(record), "again.txt", 1) == record,
                      "a record comes back from its source form changed");
    }
    CheckCoding(records);
    return 0;
}

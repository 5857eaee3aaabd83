/*
 * Turns UTF-8 source text into records of code page 437 bytes, one record per line.
 * ParseSourceText splits the text and numbers the lines, and ParseSourceLine converts each,
 * handing {N} escapes to ReadEscape. A character that cannot be stored ends the work with the file
 * and line named, while an overlong line only adds a warning. The line number is passed down
 * through each step for those messages.
 */
#include "tools/archive/sourcetext.h"

#include "platform/cp437.h"
#include "tools/km3tool.h"

#include <cstdio>

namespace km3 {

namespace {

std::string CodePointName(char32_t glyph) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(glyph));
    return name;
}

// At pos stands "{"; returns the byte of {N} and moves pos past the escape.
uint8_t ReadEscape(std::string_view line, size_t& pos, std::string_view fileName, int lineNo) {
    // At most four digits are read: enough to see that there are too many, and too few to overflow
    // value. So {065} gives 65, while {0065} and {256} are refused.
    size_t digitsStart = pos + 1;
    size_t end = digitsStart;
    int value = 0;
    while (end < line.size() && end - digitsStart < 4 && line[end] >= '0' && line[end] <= '9') {
        value = value * 10 + (line[end] - '0');
        ++end;
    }
    size_t digits = end - digitsStart;
    if (digits == 0 || digits > 3 || end >= line.size() || line[end] != '}' || value > 255) {
        std::string shown = QuotedUtf8(line.substr(pos), 6);
        SourceFail(fileName, lineNo,
                   "bad escape \"" + shown + "\": write {N} with N from 0 to 255, or {{ for \"{\"");
    }
    pos = end + 1;
    return static_cast<uint8_t>(value);
}

// Works on the converted codes, so a blank written as an escape is dropped at the end of a line
// too, and a line of blanks becomes an empty record.
void DropTrailingBlanks(std::string& text) {
    while (!text.empty() && static_cast<uint8_t>(text.back()) == Blank)
        text.pop_back();
}

}   // namespace

std::string ParseSourceLine(std::string_view line, std::string_view fileName, int lineNo) {
    std::string text;
    size_t pos = 0;
    while (pos < line.size()) {
        uint8_t code = 0;
        // The doubled brace must be tested before the escape, since ReadEscape would refuse it for
        // having no digits.
        if (line[pos] == '{' && pos + 1 < line.size() && line[pos + 1] == '{') {
            code = '{';
            pos += 2;
        } else if (line[pos] == '{') {
            code = ReadEscape(line, pos, fileName, lineNo);
        } else {
            auto glyph = NextUtf8(line, pos);
            if (!glyph)
                SourceFail(fileName, lineNo, "the line is not valid UTF-8");
            auto mapped = UnicodeToCp437(*glyph);
            if (!mapped) {
                std::string what = CodePointName(*glyph);
                if (*glyph == U'\t')
                    what = "a tab (U+0009)";
                else if (*glyph == U'\r')
                    what = "a carriage return (U+000D) not followed by a line feed";
                SourceFail(fileName, lineNo, what + " is not a code page 437 character");
            }
            code = *mapped;
        }
        // Tested after conversion, so {96} is refused just as the typed character is.
        if (code == WordCoding::RunMark)
            SourceFail(fileName, lineNo,
                       "the grave accent (`, byte 96) cannot be stored: the program reads a word "
                       "holding it as a run of blanks");
        text += static_cast<char>(code);
    }
    DropTrailingBlanks(text);
    return text;
}

std::vector<std::string> ParseSourceText(std::string_view text, std::string_view fileName,
                                         std::vector<std::string>& warnings) {
    // An editor's byte order mark is no part of the first record.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    std::vector<std::string> records;
    size_t start = 0;
    int lineNo = 0;
    // Every line feed ends a record, and a last line without one still counts: "a\n\nb" gives
    // three records, the middle one empty, and "a\n" gives one. Empty text gives none.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        size_t next = end == std::string_view::npos ? text.size() : end + 1;
        // A carriage return is dropped only before a line feed; anywhere else it stays in the line
        // and ParseSourceLine refuses it.
        if (end == std::string_view::npos)
            end = text.size();
        else if (end > start && text[end - 1] == '\r')
            --end;
        ++lineNo;
        records.push_back(ParseSourceLine(text.substr(start, end - start), fileName, lineNo));
        // The length is taken after conversion, so {200} counts as one character; the record is
        // kept whole.
        if (records.back().size() > Limit::TextLength)
            warnings.push_back(SourcePlace(fileName, lineNo) + ": warning: the line holds " +
                               std::to_string(records.back().size()) +
                               " characters; the program shows only the first 255");
        start = next;
    }
    return records;
}

}   // namespace km3

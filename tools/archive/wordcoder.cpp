/*
 * Turns record texts into 16-bit word codes over one shared dictionary, packs codes and dictionary
 * into their stored bytes, and reads and expands them again. Encoding takes two passes: the first
 * cuts the records into tokens and gaps and notes the words the dictionary must hold anyway; the
 * second emits codes and numbers a word when it first meets it. CoderState carries the dictionary,
 * the current place for messages and the target record through the second pass. The unpackers
 * compare the counts they read with the bytes left before they follow them.
 */
#include "tools/archive/wordcoder.h"

#include "tools/km3tool.h"

#include "catalog/wordcodes.h"

#include <unordered_map>
#include <unordered_set>

namespace km3 {

namespace {

struct Token {
    std::string_view Text;   // blanks neither inside nor around it
    size_t Gap = 0;          // blanks after it; 0 only for the last token
};

struct LineShape {
    size_t Lead = 0;   // blanks before the first token
    std::vector<Token> Tokens;
};

// The state of one run of EncodeTexts.
struct CoderState {
    // Points to the Words of the catalog under construction; it grows in step with Numbers, so
    // word n is (*Words)[n - 1].
    std::vector<std::string>* Words = nullptr;
    std::unordered_map<std::string, uint16_t> Numbers;
    std::unordered_set<std::string> Needed;   // words the dictionary holds in any case
    std::string_view FileName;
    int LineNo = 0;
    RecordCodes* Out = nullptr;
};

// For "  AB, CD " this gives Lead 2, then "AB," with Gap 1 and "CD" with Gap 0. The tokens are
// views into text, so the record has to outlive its shape.
LineShape ShapeOf(std::string_view text) {
    // Trailing blanks go first, which leaves the last token a Gap of 0; EncodeLine takes that as
    // the end of the line. A record of blanks alone ends up with no tokens, no lead and so no
    // codes.
    while (!text.empty() && static_cast<uint8_t>(text.back()) == Blank)
        text.remove_suffix(1);
    LineShape shape;
    size_t pos = 0;
    while (pos < text.size() && static_cast<uint8_t>(text[pos]) == Blank)
        ++pos;
    shape.Lead = pos;
    while (pos < text.size()) {
        size_t start = pos;
        while (pos < text.size() && static_cast<uint8_t>(text[pos]) != Blank)
            ++pos;
        size_t end = pos;
        while (pos < text.size() && static_cast<uint8_t>(text[pos]) == Blank)
            ++pos;
        shape.Tokens.push_back({text.substr(start, end - start), pos - end});
    }
    return shape;
}

// "word." and "word," can leave the mark to the ending and share "word".
bool EndsInMark(const Token& token) {
    // ShapeOf makes a token from at least one non-blank character, so back() has something to
    // read.
    char last = token.Text.back();
    return last == '.' || last == ',';
}

Ending MarkEnding(char mark) {
    return mark == '.' ? Ending::FullStop : Ending::Comma;
}

// Numbers start at 1, because 0 is the empty word: the number is the list's size after the word
// was added.
uint16_t NumberOf(CoderState& state, std::string_view word) {
    std::string key(word);
    auto found = state.Numbers.find(key);
    if (found != state.Numbers.end())
        return found->second;
    // Tested after the lookup, so a full dictionary still serves words it already holds and
    // refuses just a new one.
    if (state.Words->size() >= static_cast<size_t>(MaxWords))
        SourceFail(state.FileName, state.LineNo,
                   "the dictionary is full: it holds at most " + std::to_string(MaxWords) +
                       " words, and this line needs one more");
    state.Words->push_back(key);
    auto wordNo = static_cast<uint16_t>(state.Words->size());
    state.Numbers.emplace(std::move(key), wordNo);
    return wordNo;
}

// A word over MaxWordLength is cut into pieces whose codes end in nothing, so they join up again
// on expansion; the last piece alone carries the ending. With the limit of 255, 300 characters
// become pieces of 255 and 45.
void EmitWord(CoderState& state, std::string_view word, Ending ending) {
    while (word.size() > MaxWordLength) {
        state.Out->push_back(WordCode(NumberOf(state, word.substr(0, MaxWordLength)), Ending::Nothing));
        word.remove_prefix(MaxWordLength);
    }
    // The word is empty when the token was a lone "." or ",": the empty word then carries the mark
    // as its ending.
    state.Out->push_back(WordCode(word.empty() ? 0 : NumberOf(state, word), ending));
}

// One blank costs no word: the empty word with a blank ending. Longer runs take
// blank-run words, up to 255 blanks a code when the ending adds one.
void EmitBlanks(CoderState& state, size_t count) {
    // A run of 300 blanks becomes a 254-blank word with a blank ending (255 in total) and a
    // 45-blank word with no ending. For 256 the single blank left over needs no dictionary word.
    while (count > 0) {
        if (count == 1) {
            state.Out->push_back(WordCode(0, Ending::Blank));
            count = 0;
        } else if (count >= 255) {
            state.Out->push_back(WordCode(NumberOf(state, BlankRunWord(254)), Ending::Blank));
            count -= 255;
        } else {
            state.Out->push_back(
                WordCode(NumberOf(state, BlankRunWord(static_cast<int>(count))), Ending::Nothing));
            count = 0;
        }
    }
}

// Before a single blank, leaving the mark to the ending costs one code more (the
// blank then needs a code of its own); it is worth it only when the bare word is
// in the dictionary anyway. Everywhere else it costs nothing.
bool MarkGoesToEnding(const CoderState& state, const Token& token) {
    if (!EndsInMark(token))
        return false;
    std::string_view bare = token.Text.substr(0, token.Text.size() - 1);
    // In "end. Now" the token "end." with a blank ending is one code, while "end" with a full-stop
    // ending needs a second code for the blank. With three blanks after it both ways take two
    // codes, so sharing "end" wins. A lone mark needs no dictionary word at all.
    return token.Gap != 1 || bare.empty() || state.Needed.count(std::string(bare)) > 0;
}

// A marked token before a single blank is left out, because its form depends on this very set. The
// set has to cover all files before MarkGoesToEnding asks it.
void NoteNeededWords(CoderState& state, const LineShape& shape) {
    for (const Token& token : shape.Tokens) {
        if (!EndsInMark(token))
            state.Needed.emplace(token.Text);
        else if (token.Gap != 1)
            state.Needed.emplace(token.Text.substr(0, token.Text.size() - 1));
    }
}

void EncodeLine(CoderState& state, const LineShape& shape) {
    EmitBlanks(state, shape.Lead);
    for (const Token& token : shape.Tokens) {
        if (MarkGoesToEnding(state, token)) {
            EmitWord(state, token.Text.substr(0, token.Text.size() - 1), MarkEnding(token.Text.back()));
            // The mark took the ending, so the whole gap still has to be written.
            EmitBlanks(state, token.Gap);
        } else if (token.Gap == 0) {
            EmitWord(state, token.Text, Ending::Nothing);
        } else {
            EmitWord(state, token.Text, Ending::Blank);
            // The blank ending already stands for the first blank of the gap.
            EmitBlanks(state, token.Gap - 1);
        }
    }
}

// Low byte first. The caller has to make sure that pos + 1 lies inside data.
uint16_t WordAt(std::span<const uint8_t> data, size_t pos) {
    return static_cast<uint16_t>(data[pos] | (data[pos + 1] << 8));
}

}   // namespace

std::string BlankRunWord(int blanks) {
    // Three blanks are stored as the mark and byte 4. The limit of 254 blanks comes from the count
    // byte, which is then 255.
    std::string word(1, static_cast<char>(WordCoding::RunMark));
    word += static_cast<char>(blanks + 1);
    return word;
}

CodedCatalog EncodeTexts(const std::vector<TextFile>& files) {
    CodedCatalog catalog;
    CoderState state;
    state.Words = &catalog.Words;
    std::vector<std::vector<LineShape>> shapes(files.size());
    for (size_t f = 0; f < files.size(); ++f) {
        for (size_t r = 0; r < files[f].Records.size(); ++r) {
            // Expansion would take this byte for a blank run, so a text that holds it is refused,
            // before any record is coded.
            if (files[f].Records[r].find(static_cast<char>(WordCoding::RunMark)) != std::string::npos)
                SourceFail(files[f].SourceName, static_cast<int>(r) + 1,
                           "the grave accent (`, byte 96) cannot be stored");
            shapes[f].push_back(ShapeOf(files[f].Records[r]));
            NoteNeededWords(state, shapes[f].back());
        }
    }
    for (size_t f = 0; f < files.size(); ++f) {
        state.FileName = files[f].SourceName;
        auto& coded = catalog.Files.emplace_back();
        for (size_t r = 0; r < shapes[f].size(); ++r) {
            state.LineNo = static_cast<int>(r) + 1;
            // Set anew for each record: when coded grows, its earlier records may move, and a kept
            // pointer would dangle.
            state.Out = &coded.emplace_back();
            EncodeLine(state, shapes[f][r]);
        }
    }
    return catalog;
}

std::vector<uint8_t> PackDataFile(const std::vector<RecordCodes>& records, std::string_view label) {
    if (records.size() > MaxRecords)
        ToolFail(std::string(label) + ": " + std::to_string(records.size()) +
                 " records; a data file holds at most 65535");
    // Two bytes for the record count, then two per record and two per code: records of 3 and 0
    // codes take 2 + 8 + 2 = 12 bytes. Keeping the total below 64 KB also keeps a record's code
    // count within its 16 bits.
    size_t size = 2;
    for (const auto& codes : records)
        size += 2 + 2 * codes.size();
    if (size > MaxDataFileSize)
        ToolFail(std::string(label) + ": the data file would take " + std::to_string(size) +
                 " bytes; it must stay below 65536 bytes (64 KB): split it or shorten its texts");
    std::vector<uint8_t> out;
    out.reserve(size);
    AppendWord(out, static_cast<uint16_t>(records.size()));
    for (const auto& codes : records) {
        AppendWord(out, static_cast<uint16_t>(codes.size()));
        for (uint16_t code : codes)
            AppendWord(out, code);
    }
    return out;
}

std::vector<uint8_t> PackDictionary(const std::vector<std::string>& words) {
    if (words.size() > static_cast<size_t>(MaxWords))
        ToolFail("the dictionary would hold " + std::to_string(words.size()) + " words; at most " +
                 std::to_string(MaxWords) + " fit");
    // The first four bytes are never read.
    std::vector<uint8_t> out = {'P', 'T', '3', 0x1A};
    // UnpackDictionary looks for the count at this place, offset 4, and for the first word at
    // offset 6.
    AppendWord(out, static_cast<uint16_t>(words.size()));
    for (const auto& word : words) {
        if (word.size() > MaxWordLength)
            ToolFail("dictionary word of " + std::to_string(word.size()) + " characters; at most 255 fit");
        out.push_back(static_cast<uint8_t>(word.size()));
        out.insert(out.end(), word.begin(), word.end());
    }
    if (out.size() > MaxDataFileSize)
        ToolFail("the dictionary " + std::string(DictionaryMember) + " would take " +
                 std::to_string(out.size()) + " bytes; it must stay below 65536 bytes (64 KB)");
    return out;
}

std::vector<std::string> UnpackDictionary(std::span<const uint8_t> data, std::string_view memberName) {
    std::string name(memberName);
    if (data.size() < 6)
        ToolFail(name + ": " + std::to_string(data.size()) + " bytes, too short to hold a word count");
    uint16_t wordCount = WordAt(data, 4);
    std::vector<std::string> words;
    words.reserve(wordCount);
    size_t pos = 6;
    // An int counter, because a 16-bit one would wrap at a count of 65535 and the loop would not
    // end.
    for (int wordNo = 1; wordNo <= wordCount; ++wordNo) {
        // The first test guards the read of the length byte, the second the characters after it. A
        // word that ends exactly with the data passes.
        if (pos >= data.size() || pos + 1 + data[pos] > data.size())
            ToolFail(name + ": word " + std::to_string(wordNo) + " of " + std::to_string(wordCount) +
                     " runs past the end of the member (" + std::to_string(data.size()) + " bytes)");
        words.emplace_back(reinterpret_cast<const char*>(data.data() + pos + 1), data[pos]);
        pos += 1 + data[pos];
    }
    return words;
}

std::vector<RecordCodes> UnpackDataFile(std::span<const uint8_t> data, std::string_view memberName) {
    std::string name(memberName);
    if (data.size() < 2)
        ToolFail(name + ": " + std::to_string(data.size()) + " bytes, too short to hold a record count");
    uint16_t recordCount = WordAt(data, 0);
    std::vector<RecordCodes> records;
    records.reserve(recordCount);
    size_t pos = 2;
    for (int recordNo = 1; recordNo <= recordCount; ++recordNo) {
        std::string which =
            name + ": record " + std::to_string(recordNo) + " of " + std::to_string(recordCount);
        if (pos + 2 > data.size())
            ToolFail(which + " lies past the end of the member (" + std::to_string(data.size()) + " bytes)");
        uint16_t codeCount = WordAt(data, pos);
        pos += 2;
        // The whole record is tested at once, so the loop below reads its codes without further
        // tests.
        if (pos + 2 * size_t{codeCount} > data.size())
            ToolFail(which + " holds " + std::to_string(codeCount) +
                     " codes, which run past the end of the member (" + std::to_string(data.size()) +
                     " bytes)");
        auto& codes = records.emplace_back();
        for (int i = 0; i < codeCount; ++i, pos += 2)
            codes.push_back(WordAt(data, pos));
    }
    return records;
}

std::string ExpandReadable(const RecordCodes& codes, const std::vector<std::string>& words) {
    return ExpandWordCodes(
        codes.size(), [&](size_t i) { return codes[i]; },
        [&](uint16_t wordNo) {
            return wordNo <= words.size() ? std::string_view(words[wordNo - 1u]) : std::string_view();
        });
}

std::string ExpandCodes(const RecordCodes& codes, const std::vector<std::string>& words,
                        std::string_view memberName, int recordNo) {
    // The codes are tested before any text is made. Number 0 passes as the empty word and has no
    // dictionary entry to look at.
    for (uint16_t code : codes) {
        size_t wordNo = WordNoOf(code);
        if (wordNo > words.size())
            ToolFail(std::string(memberName) + ": record " + std::to_string(recordNo) + ": word number " +
                     std::to_string(wordNo) + " lies beyond the dictionary's " +
                     std::to_string(words.size()) + " words");
        if (wordNo != 0 && IsUncountedRun(words[wordNo - 1]))
            ToolFail(std::string(memberName) + ": record " + std::to_string(recordNo) +
                     ": dictionary word " + std::to_string(wordNo) + " is a blank run without its count");
    }
    return ExpandReadable(codes, words);
}

}   // namespace km3

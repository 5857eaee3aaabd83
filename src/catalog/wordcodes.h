#pragma once
// A record of a word-coded data file: a list of 16-bit codes over the dictionary
// that all data files share. A code holds its ending in bits 15-14 (a blank, ".",
// ",", nothing) and a word number in bits 13-0, 0 being the empty word. A word
// holding the grave accent stands for a run of blanks: the code of its second
// character, less one, is how many. A record's text keeps 255 characters, its
// trailing blanks removed. The expansion reads codes and words only through the
// accessors it is given, so that it never reads outside what the caller holds.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "catalog/limits.h"

namespace km3 {

namespace WordCoding {
constexpr uint16_t WordMask = 0x3FFF;
constexpr int EndingShift = 14;
constexpr unsigned NoEnding = 3;   // endings 0 to 2 are a blank, "." and ","
constexpr char RunMark = '`';
}  // namespace WordCoding

// Operations
constexpr uint16_t WordNoOf(uint16_t code) { return code & WordCoding::WordMask; }

constexpr bool IsBlankRun(std::string_view word) {
    // A plain loop: the words are short, and a call per word shows in every look-up.
    for (char ch : word)
        if (ch == WordCoding::RunMark)
            return true;
    return false;
}

// A run word too short to have its count: it gives no blanks.
constexpr bool IsUncountedRun(std::string_view word) { return word.size() < 2 && IsBlankRun(word); }

// The blanks a run word stands for.
constexpr size_t RunBlanks(std::string_view word) {
    int count = word.size() >= 2 ? static_cast<unsigned char>(word[1]) : 0;
    return count >= 2 ? static_cast<size_t>(count - 1) : 0;
}

// The text of a record of codeCount codes. codeAt(i), i from 0, gives code i;
// wordOf(wordNo), wordNo from 1, gives that word as a std::string_view, empty for a
// number the dictionary does not hold: such a code gives its ending alone.
//
// The text is put together in a buffer of the 255 characters it may keep and made
// a string once: every look-up of the catalogue (searches, documents, lists)
// expands records by the thousand, and on a catalogue at its limits a word-by-word
// string per code made a literature page take 5 ms.
template <typename CodeAt, typename WordOf>
std::string ExpandWordCodes(size_t codeCount, CodeAt codeAt, WordOf wordOf) {
    static constexpr char Endings[] = {' ', '.', ',', 0};
    char text[Limit::TextLength];
    size_t length = 0;
    // Once 255 characters stand, nothing more can be kept.
    for (size_t i = 0; i < codeCount && length < Limit::TextLength; ++i) {
        uint16_t code = codeAt(i);
        if (uint16_t wordNo = WordNoOf(code); wordNo != 0) {
            std::string_view word = wordOf(wordNo);
            size_t count = 0;
            if (IsBlankRun(word)) {
                count = std::min(RunBlanks(word), Limit::TextLength - length);
                std::memset(text + length, ' ', count);
            } else if (!word.empty()) {   // an empty view may point nowhere
                count = std::min(word.size(), Limit::TextLength - length);
                std::memcpy(text + length, word.data(), count);
            }
            length += count;
        }
        // Without a branch, since which codes carry an ending follows no pattern; the
        // place after the text may take a byte that is never kept.
        if (length < Limit::TextLength) {
            unsigned ending = code >> WordCoding::EndingShift;
            text[length] = Endings[ending];
            length += ending != WordCoding::NoEnding;
        }
    }
    while (length > 0 && text[length - 1] == ' ')
        --length;
    return std::string(text, length);
}

}  // namespace km3

#pragma once
// Records as the program stores them: lists of 16-bit word codes over one
// dictionary shared by all data files. A code holds the ending in bits 15-14
// (blank, ".", ",", nothing) and the word number in bits 13-0, 0 being the empty
// word. A dictionary word holding the grave accent stands for a run of blanks.
// The encoder fails with "FILE:LINE: ..." when a text cannot be stored; the
// readers fail naming the member when its counts run past its data.

#include "catalog/wordcodes.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace km3 {

// Records
enum class Ending : uint16_t { Blank = 0, FullStop = 1, Comma = 2, Nothing = 3 };

using RecordCodes = std::vector<uint16_t>;

struct TextFile {
    std::string SourceName;             // where the records came from, for messages
    std::vector<std::string> Records;   // code page 437 bytes, record 1 first
};

struct CodedCatalog {
    std::vector<std::string> Words;                // word 1 first
    std::vector<std::vector<RecordCodes>> Files;   // in the order of the TextFiles given
};

// Operations
constexpr uint16_t WordCode(uint16_t wordNo, Ending ending) {
    return static_cast<uint16_t>((static_cast<uint16_t>(ending) << WordCoding::EndingShift) | wordNo);
}
std::string BlankRunWord(int blanks);   // 1 to 254 blanks: the grave accent and blanks + 1

// Codes every record of every file over one new dictionary. Each record expands
// back to its text (cut after 255 characters, trailing blanks removed).
CodedCatalog EncodeTexts(const std::vector<TextFile>& files);

// The stored forms; label names the data file in the messages of a refusal.
std::vector<uint8_t> PackDataFile(const std::vector<RecordCodes>& records, std::string_view label);
std::vector<uint8_t> PackDictionary(const std::vector<std::string>& words);

std::vector<std::string> UnpackDictionary(std::span<const uint8_t> data, std::string_view memberName);
std::vector<RecordCodes> UnpackDataFile(std::span<const uint8_t> data, std::string_view memberName);
// The program's expansion of one record: word texts with blank runs expanded,
// endings appended, cut after 255 characters, trailing blanks removed. Fails
// naming the member and record on a word beyond the dictionary and on a blank run
// without its count.
std::string ExpandCodes(const RecordCodes& codes, const std::vector<std::string>& words,
                        std::string_view memberName, int recordNo);
// The same without the refusals: such a word gives nothing, as in the program.
std::string ExpandReadable(const RecordCodes& codes, const std::vector<std::string>& words);

}

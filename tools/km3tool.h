#pragma once
// What every part of km3tool shares: how a fault is reported, the program's
// data-file table, member names and the limits of the formats the tool writes.
// A fault stops the verb that found it: ToolFail throws a ToolFailure, which
// only main catches; it writes "km3tool: " and the text, and ends with status 1.

#include "catalog/datafiles.h"
#include "catalog/directory.h"
#include "catalog/ids.h"
#include "catalog/limits.h"
#include "catalog/wordcodes.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace km3 {

// Records
struct ToolFailure {
    std::string Text;   // "FILE:LINE: what is wrong" or "what is wrong"
};

// A wrong command line: main writes the verb's usage and ends with status 2.
struct UsageFailure {
    std::string Verb;   // empty for the tool as a whole
    std::string Text;   // what was wrong, or empty
};

// Limits of the stored formats
constexpr size_t MaxWordLength = 255;        // a dictionary word has one length byte
constexpr size_t MaxRecords = 65535;         // the record count is one 16-bit word
constexpr int MaxWords = WordCoding::WordMask;   // a word code holds the number in 14 bits
constexpr uint8_t Blank = 32;

extern const char* const ToolVersion;

// The data files the program loads at start-up are its DataFileNames 1 to 26
// (catalog/datafiles.h); number 25 is the dictionary. km3tool stores every name in
// capitals, made with the program's own UpperName (catalog/directory.h), as the
// program asks for it.
inline const std::string DictionaryMember = UpperName(DataFileNames[DataFile::Dictionary]);
inline const std::string LogoMember = UpperName(LogoMemberName);

// Operations
[[noreturn]] void ToolFail(std::string text);
[[noreturn]] void SourceFail(std::string_view fileName, int lineNo, std::string_view what);
std::string SourcePlace(std::string_view fileName, int lineNo);   // "FILE:LINE"

// 1 to 26 for a member name that is one of DataFileNames upper-cased, else 0.
int DataFileNoOf(std::string_view memberName);
// A name fit to be stored: 1 to 13 printable ASCII characters, no lower-case letter.
// Fails naming where, which says where the name came from.
void CheckMemberName(std::string_view name, std::string_view where);

// Little-endian 16-bit words, as every format here stores them.
void AppendWord(std::vector<uint8_t>& out, uint16_t value);

// The columns of the verbs' reports and of generated records: the text with blanks
// after it (Padded) or before it (PaddedLeft) up to width; a longer text stays whole.
std::string Padded(std::string text, size_t width);
std::string PaddedLeft(const std::string& text, size_t width);

// The folder and those above it, made where missing; fails naming the path.
void CreateDirectory(const std::string& dir);

// Files as whole byte strings; both fail with a message naming the path. A file is
// written through WriteOutputFile (platform/outfile.h): a temporary file beside it
// and a rename, so a failure leaves the old file as it was.
std::vector<uint8_t> ReadWholeFile(const std::string& path);
// shown names the file in the message when the path is not fit to be shown whole.
void WriteWholeFile(const std::string& path, std::span<const uint8_t> bytes, std::string_view shown = {});

}

#pragma once
// The word-coded data files: all of them loaded at start-up and indexed, every
// record expanded on demand through the shared dictionary. A file that is
// missing, short, damaged or too large stops the program with a line naming it;
// so does a shortage of memory.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/datafiles.h"
#include "catalog/ids.h"
#include "catalog/records.h"
#include "platform/machine.h"

namespace km3 {

// Operations
void LoadDataFiles();
std::string GetText(uint16_t recordNo, uint8_t fileNo);
uint16_t TextCount(uint8_t fileNo);
// Message msgNo: record msgNo of Messages.Pro.
std::string Message(uint16_t msgNo);
// The records of a loaded file for the catalogue's rules, each expanded by GetText
// when a rule reads it.
FileRecords LoadedRecords(uint8_t fileNo);
// forFilling: the caller fills the block whole at once (MemBlock::ForFilling).
MemBlock RequireMemory(int64_t size, bool forFilling = false);
// The same for memory only counted (MemBlock::Counted).
MemBlock RequireCounted(int64_t size);

// Pure expansion of one record of a word-coded file over a dictionary, used by
// GetText; out-of-range numbers and cut data give empty parts, never a read
// outside the bytes given.
struct ByteSpan { const uint8_t* Data = nullptr; size_t Size = 0; };
// wordIndex[w] is the offset of word w's length byte in dictionary; entry 0 unused.
std::string ExpandRecord(ByteSpan file, size_t recordPos, ByteSpan dictionary,
                         const std::vector<uint16_t>& wordIndex);

// Forgets every loaded file, for tests.
void ResetTexts();

}

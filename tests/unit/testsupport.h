#pragma once
// What the unit tests share: a headless machine, archives built in memory and
// written to a temporary folder, and a way to observe the end of the program.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalog/memory.h"
#include "platform/machine.h"
#include "platform/start/commandline.h"

namespace km3::test {

using Bytes = std::vector<uint8_t>;

// A fresh headless machine; keys come from keyScript.
void StartMachine(int64_t memory = DefaultMemory, const std::string& keyScript = "",
                  const std::string& dataPath = "");
// The status the program would end with, or -1 when fn returned.
int StopStatusOf(const std::function<void()>& fn);
// The text of screen row (1-based), code page 437 bytes.
std::string ScreenRow(int row);
bool ScreenHolds(std::string_view text);
// The 640 x 200 pixels of the two-colour mode's buffer, row by row, 1 for a lit one.
std::vector<uint8_t> GraphicsPicture();

// A folder of its own under the system's temporary folder, emptied first.
std::string TempDir(const std::string& name);
void WriteFile(const std::string& path, const Bytes& bytes);
Bytes ReadFileBytes(const std::string& path);

// Archive bytes: header, 1Ah, one byte, directory, member data.
Bytes MakeArchive(const std::vector<std::pair<std::string, Bytes>>& members, const std::string& header = "DATA");
Bytes PackedNumber(uint32_t value);
// piece, count times over.
std::string Times(const std::string& piece, int count);
// A logo member: the code count n, the signature word, then the codes.
Bytes LogoMember(uint16_t n, uint16_t signature, const Bytes& codes);

// A word-coded data file from records of word codes, and a dictionary.
Bytes MakeDataFile(const std::vector<std::vector<uint16_t>>& records);
Bytes MakeDictionary(const std::vector<std::string>& words);

// A whole data disk whose records are the given texts (each record one dictionary
// word), every other data file one record "x"; written to a folder of its own,
// opened and loaded on a fresh machine. Returns the folder.
std::string LoadTextDisk(const std::string& name, const std::map<int, std::vector<std::string>>& files,
                         int64_t memory = DefaultMemory, const std::string& keyScript = "");

}

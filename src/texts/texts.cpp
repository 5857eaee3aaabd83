#include "texts/texts.h"

#include <algorithm>
#include <vector>

#include "archive/hugefile.h"
#include "catalog/limits.h"
#include "catalog/memory.h"
#include "catalog/wordcodes.h"
#include "platform/machine.h"

namespace km3 {

namespace {

MemBlock RawFiles[DataFile::LastLoaded + 1];     // the files as read from the archive
// RecordIndex[f][r]: word position of record r's count word; entry 0 is the count.
std::vector<uint16_t> RecordIndex[DataFile::LastLoaded + 1];
MemBlock IndexMemory[DataFile::LastLoaded + 1];  // what the index tables take from the budget
std::vector<uint16_t> WordIndex;                 // byte offset of word w's length byte
MemBlock WordIndexMemory;
std::vector<std::string> TextList;               // device lines; TextList[r - 1] is record r
std::vector<MemBlock> TextListMemory;
MemBlock TextListTable;

uint16_t WordAt(const uint8_t* data, size_t wordPos) {
    return static_cast<uint16_t>(data[wordPos * 2] | (data[wordPos * 2 + 1] << 8));
}

// While the data files load, a shortage of memory does not stop at once: loading goes
// on, the budget running below zero, so that the stop can say how much this catalogue
// needs. The program then stops as it would have at the first shortage.
bool MeasuringNeed = false;
bool MemoryShort = false;
int64_t LowestFree = 0;   // while measuring: the least the budget had left after a block

[[noreturn]] void StopForMemory();

// A data file that the loader cannot hold or whose counts run past its contents.
// Mended: such a file stops the program with its name instead of being read beyond
// what was loaded.
[[noreturn]] void DataFileStop(std::string_view message) {
    if (MemoryShort)
        StopForMemory();   // the shortage came first
    // Mended: the line is written on the text screen even when the start-up picture
    // is showing, so that it can be read.
    if (GetVideoMode() == 6)
        SetVideoMode(3);
    WriteLine(message);
    HoldMessage(message);
    EndProgram(0, 1);
}

[[noreturn]] void Damaged(uint8_t fileNo) {
    DataFileStop(std::string(DataFileNames[fileNo]) + " is damaged !");
}

void BuildRecordIndex(uint8_t fileNo) {
    const MemBlock& raw = RawFiles[fileNo];
    size_t words = raw.Size() / 2;
    if (words < 1)
        Damaged(fileNo);
    uint16_t count = WordAt(raw.Data(), 0);
    if (fileNo == DataFile::DeviceTable && count > Limit::DeviceLines)
        DataFileStop(std::string(DataFileNames[fileNo]) + " has more than " + std::to_string(Limit::DeviceLines) +
                     " records !");
    IndexMemory[fileNo] = RequireCounted(2 * static_cast<int64_t>(count) + 2);
    std::vector<uint16_t>& index = RecordIndex[fileNo];
    index.assign(static_cast<size_t>(count) + 1, 0);
    index[0] = count;
    size_t p = 1;
    for (size_t r = 1; r <= count; ++r) {
        if (p >= words)
            Damaged(fileNo);
        index[r] = static_cast<uint16_t>(p);
        p += static_cast<size_t>(WordAt(raw.Data(), p)) + 1;
        if (p > words)
            Damaged(fileNo);
    }
}

void BuildWordIndex() {
    const MemBlock& raw = RawFiles[DataFile::Dictionary];
    if (raw.Size() < 6)
        Damaged(DataFile::Dictionary);
    uint16_t count = WordAt(raw.Data(), 2);
    WordIndexMemory = RequireCounted(2 * static_cast<int64_t>(count) + 2);
    WordIndex.assign(static_cast<size_t>(count) + 1, 0);
    WordIndex[0] = count;
    size_t q = 6;
    for (size_t w = 1; w <= count; ++w) {
        if (q >= raw.Size())
            Damaged(DataFile::Dictionary);
        WordIndex[w] = static_cast<uint16_t>(q);
        q += static_cast<size_t>(raw.Data()[q]) + 1;
        if (q > raw.Size())
            Damaged(DataFile::Dictionary);
    }
}

void LoadDataFile(uint8_t fileNo) {
    int16_t handle = OpenFile(DataFileNames[fileNo]);
    if (handle < 0)
        DataFileStop(std::string(DataFileNames[fileNo]) + " not found !");
    int32_t size = SizeOfFile(handle);
    // Mended: the loader's sizes are 16 bits; a larger member is reported, not cut.
    if (size < 0 || static_cast<size_t>(size) > MaxDataFileSize)
        DataFileStop(std::string(DataFileNames[fileNo]) + " is too large !");
    RawFiles[fileNo] = RequireMemory(size, true);
    uint16_t delivered = 0;
    ReadFile(handle, RawFiles[fileNo].Data(), static_cast<uint16_t>(size), delivered);
    if (delivered != size) {
        NoteMemberCutShort(handle);
        DataFileStop("Error in loading");
    }
    if (fileNo == DataFile::Dictionary)
        BuildWordIndex();
    else
        BuildRecordIndex(fileNo);
}

void MakeTextList() {
    TextListTable = RequireCounted(MemoryRule::TextListTable);
    uint16_t count = TextCount(DataFile::DeviceTable);
    TextList.assign(count, std::string());
    TextListMemory.clear();
    TextListMemory.reserve(count);
    for (uint16_t r = 1; r <= count; ++r) {
        std::string text = GetText(r, DataFile::DeviceTable);
        TextListMemory.push_back(RequireCounted(static_cast<int64_t>(text.size()) + 1));
        TextList[r - 1] = std::move(text);
    }
    RawFiles[DataFile::DeviceTable].Release();
}

bool ValidFile(uint8_t fileNo) { return fileNo >= 1 && fileNo <= DataFile::LastLoaded && fileNo != DataFile::Dictionary; }

}  // namespace

std::string ExpandRecord(ByteSpan file, size_t recordPos, ByteSpan dictionary,
                         const std::vector<uint16_t>& wordIndex) {
    size_t words = file.Size / 2;
    if (recordPos >= words)
        return std::string();
    // A count that runs past the file's end gives the codes the file holds.
    size_t codeCount = std::min<size_t>(WordAt(file.Data, recordPos), words - recordPos - 1);
    // The accessors hold copies: a text's bytes may alias anything a reference
    // reaches, which would have every look-up read them again after each word.
    const uint8_t* codes = file.Data + 2 * (recordPos + 1);
    auto codeAt = [codes](size_t i) { return WordAt(codes, i); };
    auto wordOf = [dictionary, index = wordIndex.data(), indexSize = wordIndex.size()](uint16_t wordNo) {
        if (wordNo >= indexSize || index[wordNo] >= dictionary.Size)
            return std::string_view();
        size_t offset = index[wordNo];
        size_t length = std::min<size_t>(dictionary.Data[offset], dictionary.Size - offset - 1);
        return std::string_view(reinterpret_cast<const char*>(dictionary.Data + offset + 1), length);
    };
    return ExpandWordCodes(codeCount, codeAt, wordOf);
}

namespace {

// Puts back the video state the program found at start-up. The screen module has
// saved it before any file is loaded or page made, and it is always the display's
// text mode in light grey on black with that mode's cursor, so the texts set it
// with the machine's own calls and need nothing from the layers above them.
void RestoreStartMode() {
    SetTextAttr(0x07);
    SetVideoMode(MonoDisplay() ? 7 : 3);
}

void StopForMemory() {
    RestoreStartMode();
    ClearScreen();
    SetCursorPos(25, 13);
    WriteLine("This program requires more memory.");
    SetCursorPos(1, 25);
    HoldMessage("This program requires more memory.");
    EndProgram(0, 1);
}

// Returns when the budget can give `size` (or the start-up is measuring); else the
// program ends with its message.
void RequireAvailable(int64_t size) {
    if (MemoryAvailable() >= size)
        return;
    if (MeasuringNeed) {
        MemoryShort = true;
        return;
    }
    HoldDetail("km3: " + std::to_string(size) + " bytes wanted, " + std::to_string(MemoryAvailable()) +
               " free of the memory budget of " + std::to_string(MemoryBudget()) +
               " bytes; --memory=BYTES gives the program more");
    StopForMemory();
}

}   // namespace

MemBlock RequireMemory(int64_t size, bool forFilling) {
    RequireAvailable(size);
    auto bytes = static_cast<size_t>(std::max<int64_t>(size, 0));
    MemBlock block = forFilling ? MemBlock::ForFilling(bytes) : MemBlock(bytes);
    LowestFree = std::min(LowestFree, MemoryAvailable());
    return block;
}

MemBlock RequireCounted(int64_t size) {
    RequireAvailable(size);
    MemBlock block = MemBlock::Counted(static_cast<size_t>(std::max<int64_t>(size, 0)));
    LowestFree = std::min(LowestFree, MemoryAvailable());
    return block;
}

void LoadDataFiles() {
    // Whatever stop ends the loading, the measuring ends with it.
    struct Measuring {
        Measuring() {
            MeasuringNeed = true;
            MemoryShort = false;
            LowestFree = MemoryAvailable();
        }
        ~Measuring() { MeasuringNeed = false; }
    } measuring;
    for (uint8_t fileNo = 1; fileNo <= DataFile::LastLoaded; ++fileNo)
        LoadDataFile(fileNo);
    MakeTextList();
    MeasuringNeed = false;
    if (MemoryShort) {
        MemoryShort = false;
        int64_t need = MemoryBudget() - LowestFree;
        HoldDetail("km3: this catalogue needs " + std::to_string(need) +
                   " bytes of memory to start, more than the budget of " + std::to_string(MemoryBudget()) +
                   "; give it more with --memory=BYTES (km3tool check says what its pages need as well)");
        StopForMemory();
    }
}

uint16_t TextCount(uint8_t fileNo) {
    if (!ValidFile(fileNo) || RecordIndex[fileNo].empty())
        return 0;
    return RecordIndex[fileNo][0];
}

std::string Message(uint16_t msgNo) { return GetText(msgNo, DataFile::Messages); }

FileRecords LoadedRecords(uint8_t fileNo) {
    FileRecords file;
    file.FileNo = fileNo;
    file.Count = TextCount(fileNo);
    file.Text = [fileNo, count = file.Count](int recordNo) {
        if (recordNo < 1 || recordNo > count)
            return std::string();
        return GetText(static_cast<uint16_t>(recordNo), fileNo);
    };
    return file;
}

std::string GetText(uint16_t recordNo, uint8_t fileNo) {
    if (!ValidFile(fileNo) || recordNo < 1 || recordNo > TextCount(fileNo))
        return std::string();
    if (RawFiles[fileNo].Empty()) {
        if (fileNo == DataFile::DeviceTable && recordNo <= TextList.size())
            return TextList[recordNo - 1];
        return std::string();
    }
    const MemBlock& raw = RawFiles[fileNo];
    const MemBlock& dictionary = RawFiles[DataFile::Dictionary];
    return ExpandRecord({raw.Data(), raw.Size()}, RecordIndex[fileNo][recordNo], {dictionary.Data(), dictionary.Size()},
                        WordIndex);
}

void ResetTexts() {
    MeasuringNeed = false;
    MemoryShort = false;
    for (int f = 0; f <= DataFile::LastLoaded; ++f) {
        RawFiles[f].Release();
        RecordIndex[f].clear();
        IndexMemory[f].Release();
    }
    WordIndex.clear();
    WordIndexMemory.Release();
    TextList.clear();
    TextListMemory.clear();
    TextListTable.Release();
}

}  // namespace km3

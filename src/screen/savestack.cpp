#include "screen/savestack.h"

#include <cstring>
#include <string_view>

namespace km3 {

namespace {

// Entries from the oldest to the newest. The entry records themselves are counted
// against the memory budget like the copies they own.
std::vector<SavedScreen> SaveStack;

void ReportAndWait(std::string_view text) {
    SetCursorPos(1, 1);
    ClearToEndOfLine();
    WriteLine(text);
    WriteLine("Press any key to continue.");
    WaitForKey();
}

void Pop() {
    SaveStack.pop_back();   // the copy goes back to the budget with its entry
    GiveMemory(SavedScreenEntrySize);
}

}  // namespace

void StartSaveStack() {
    while (!SaveStack.empty())
        Pop();
}

void SaveScreen() {
    if (!TakeMemory(SavedScreenEntrySize)) {
        ReportAndWait("Not enough memory for SaveScreen");
        return;
    }
    SaveStack.emplace_back();
    SavedScreen& entry = SaveStack.back();
    if (MemoryAvailable() < static_cast<int64_t>(ScreenBytes)) {
        // Mended: an entry whose copy could not be made is taken off again, so that
        // no restore can put back a screen that was never saved.
        Pop();
        ReportAndWait("Not enough memory for SaveCrt");
        return;
    }
    entry.Copy = MemBlock(ScreenBytes);
    std::memcpy(entry.Copy.Data(), ScreenMemory(), ScreenBytes);
    entry.CursorCol = static_cast<uint8_t>(CursorCol());
    entry.CursorRow = static_cast<uint8_t>(CursorRow());
}

void RestoreCrt() {
    if (SaveStack.empty()) {
        ReportAndWait("There is not a SaveCrt for this RestoreCrt.");
        return;
    }
    const SavedScreen& entry = SaveStack.back();
    std::memcpy(ScreenMemory(), entry.Copy.Data(), ScreenBytes);
    SetCursorPos(entry.CursorCol, entry.CursorRow);
    Pop();
}

void DiscardCrt() {
    if (SaveStack.empty()) {
        ReportAndWait("There is not a SaveCrt for this RestoreCrt.");
        return;
    }
    Pop();
}

size_t SaveStackDepth() { return SaveStack.size(); }

}  // namespace km3

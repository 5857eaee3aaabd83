#include "screen/savestack.h"

#include <cstring>
#include <string_view>

namespace km3 {

namespace {

// Entries from the oldest to the newest. The entry records themselves are counted
// against the memory budget like the copies they own; a marker (an entry without a
// copy) counts what it took, nothing when even its record could not be had.
std::vector<SavedScreen> SaveStack;

void ReportAndWait(std::string_view text) {
    SetCursorPos(1, 1);
    ClearToEndOfLine();
    WriteLine(text);
    WriteLine("Press any key to continue.");
    WaitForKey();
}

void Pop() {
    GiveMemory(SaveStack.back().EntryMemory);
    SaveStack.pop_back();   // the copy goes back to the budget with its entry
}

// Mended: a save that fails for want of memory still pushes an entry, a marker
// that restores nothing, so that every restore and discard takes the entry of its
// own save; taking the marker off again let the matching restore put back the
// screen below (a device list under its device page).
void PushMarker(int64_t entryMemory, std::string_view text) {
    SaveStack.emplace_back();
    SaveStack.back().EntryMemory = entryMemory;
    ReportAndWait(text);
}

}  // namespace

void StartSaveStack() {
    while (!SaveStack.empty())
        Pop();
}

void SaveScreen() {
    if (!TakeMemory(SavedScreenEntrySize)) {
        PushMarker(0, "Not enough memory for SaveScreen");
        return;
    }
    if (MemoryAvailable() < static_cast<int64_t>(ScreenBytes)) {
        PushMarker(SavedScreenEntrySize, "Not enough memory for SaveCrt");
        return;
    }
    SaveStack.emplace_back();
    SavedScreen& entry = SaveStack.back();
    entry.EntryMemory = SavedScreenEntrySize;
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
    if (!entry.Copy.Empty()) {
        std::memcpy(ScreenMemory(), entry.Copy.Data(), ScreenBytes);
        SetCursorPos(entry.CursorCol, entry.CursorRow);
    }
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

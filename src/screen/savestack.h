#pragma once
// The stack of saved text screens. Pop-ups, printer boxes and device pages save
// the screen before they draw and put it back (or drop it) when they leave; saves
// and restores nest. A shortage of memory or an unmatched restore is reported at
// the top left of the screen and the program goes on after a key; a save that
// failed leaves a marker, which its restore takes off without touching the screen.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/machine.h"

namespace km3 {

// Records
struct SavedScreen {
    MemBlock Copy;              // 4000 bytes of screen memory; empty in a marker
    int64_t EntryMemory = 0;    // what the entry itself took from the budget
    uint8_t CursorCol = 1;
    uint8_t CursorRow = 1;
};

// What one stack entry is reckoned to take, besides its copy.
constexpr int64_t SavedScreenEntrySize = 10;

// Operations
void StartSaveStack();
void SaveScreen();
void RestoreCrt();
void DiscardCrt();
size_t SaveStackDepth();

}

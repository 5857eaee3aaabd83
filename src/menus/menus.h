#pragma once
// The menus: their records, the current menu, and the key reader that carries out
// the global keys for every loop of the program.

#include <cstdint>

namespace km3 {

constexpr int MenuCount = 11;

// Shared state
extern uint8_t CurMenu;
extern bool F1Pressed;
extern bool F4Pressed;
extern bool PrinterChosen;
extern bool PrintCancel;

// Operations
void ResetMenus();               // every menu blanked, menu 1 current
void ShowMenu();
void CloseMenu();
void MoveUp();
void MoveDown();
void SelectItem(int item);
int ItemCount();
void SetMenuSelected(int menu, int item);
// Reads a key, acting on the global keys; true for an extended key (key is then
// its scan code), false for a character (upper-cased).
bool GetKey(uint8_t& key);

}

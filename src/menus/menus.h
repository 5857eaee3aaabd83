#pragma once
// The menus: the eleven menu records, their construction from the built-in menu
// table or at run time, their layout on the screen grid, their drawing and
// highlight, and the key reader that carries out the global keys (F1, F2, F4, F5,
// Ctrl-V) for every loop of the program. Nothing here fails.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "catalog/ids.h"
#include "catalog/limits.h"

namespace km3 {

constexpr int MenuCount = MenuId::Count;
constexpr int MaxMenuItems = Limit::MenuItems;
constexpr size_t MenuTextLength = Limit::MenuTextLength;   // what a stored item or title keeps
constexpr size_t WidestMenuText = Limit::MenuTextWidth;    // what the layout keeps on the screen

// Records
struct MenuRec {
    std::array<std::string, MaxMenuItems + 1> Items;   // 1..13; Items[0] the count in digits
    uint8_t Selected = 0;
    uint8_t Indent = 0;
    std::string Title;
    uint8_t X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;
    bool IsPopup = false;
};

// Shared state
extern std::array<MenuRec, MenuCount + 1> MenuTable;   // menus 1 to 11; entry 0 unused
extern uint8_t CurMenu;
extern bool F1Pressed;
extern bool F4Pressed;
extern bool PrinterChosen;
extern bool PrintCancel;

// Construction (all on MenuTable[CurMenu])
void ResetMenus();               // every menu blanked, menu 1 current
void ClearMenuItems();
void ClearMenu();
void SetItemCount(int n);
int ItemCount();
void SetItem(std::string_view text, int n);
void SetTitle(std::string_view text);
void SetSelected(int n);
int SelectedItem();
std::string SelectedText();
bool MenuBuilt();
void BuildMenu();
int WidestText();
void LayoutMenu();
int GetNumber(uint16_t recordNo, uint8_t fileNo);
// The decimal value of a text: leading blanks skipped, 0 unless the rest is a whole number.
int DecimalValue(std::string_view text);
MenuRec& CurrentMenu();

// Display and keys
void ShowMenu();
void DrawMenu();
void DrawItem(int item, bool highlighted);
void SelectItem(int item);
void MoveUp();
void MoveDown();
void DrawShadow();
void MenuStatusBox();
void CloseMenu();
void ShowVersion();
void PrinterPopup();
// Reads a key, acting on the global keys; true for an extended key (key is then
// its scan code), false for a character (letters upper-cased).
bool GetKey(uint8_t& key);

}

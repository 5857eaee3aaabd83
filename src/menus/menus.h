#pragma once
// The menus: the eleven menu records, their construction from the built-in menu
// table or at run time, their layout on the screen grid, their drawing and
// highlight, the key reader that carries out the global keys (F1, F4, F5, Ctrl-V)
// for every loop of the program, and the one way a menu is chosen from. F2 is each
// loop's own: the printing asks for the printer before the first printout. Every
// operation acts on the menu it is given. Nothing here fails.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "catalog/ids.h"
#include "catalog/limits.h"

namespace km3 {

// Records
struct MenuRec {
    std::array<std::string, Limit::MenuItems + 1> Items;   // 1..13; Items[0] the count in digits
    uint8_t Selected = 0;
    uint8_t Indent = 0;
    std::string Title;
    uint8_t X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;
    bool IsPopup = false;
    uint8_t Id = 0;   // its number in MenuTable (MenuId); the built-in table and the status line go by it
};

// How a key loop ended. Stay: it goes on. Back: ESC took it back one level, or it
// has done its work. ToMainMenu and ToServices: F1 or F4 asked for menu 1 or 2; every
// open loop then ends at once, drops the screen it saved instead of putting it back,
// and hands the Leave up to the main loop, which makes that menu current and draws it.
enum class Leave { Stay, Back, ToMainMenu, ToServices };
constexpr bool Unwinds(Leave how) { return how == Leave::ToMainMenu || how == Leave::ToServices; }

// A key as GetKey returns it.
struct KeyPress {
    uint8_t Code = 0;             // a character, letters upper-cased, or an extended key's scan code
    bool Extended = false;
    Leave Global = Leave::Stay;   // after F1 or F4; ReadMenuKey's also after F2 when they ended the printer pop-up
};

// What a key means to a menu on show (MenuKeyOf); ReadMenuKey has done what it says.
enum class MenuKey {
    Unwind,    // F1 or F4: the loop ends with the key's Global
    Up,        // the highlight moved up, from the first item to the last
    Down,      // the highlight moved down, from the last item to the first
    Print,     // F2: the screen was printed
    Own,       // the extended key the loop acts on itself
    Letter,    // an item's letter: the item is highlighted, and chosen
    Enter,     // the highlighted item is chosen
    Escape,
    Beep,      // a key without meaning: it beeped
    Ignored,   // a character without meaning where the loop passes over it
};
constexpr bool Chosen(MenuKey meaning) { return meaning == MenuKey::Letter || meaning == MenuKey::Enter; }

// Where the menu loops differ.
struct MenuKeyRules {
    // What F2 does (the screen's printout, which may first ask for the printer); it
    // returns Back, or the Leave of F1 or F4 pressed while it asked. None: F2 beeps.
    Leave (*Print)() = nullptr;
    bool BeepsOtherKeys = true;   // false: a character without meaning does nothing
    uint8_t OwnScan = 0;          // an extended key the loop acts on itself; 0 for none
};

struct MenuStep {
    MenuKey Meaning = MenuKey::Ignored;
    KeyPress Key;
};

// Shared state
// Menus 1 to 11 (entry 0 unused), one of each for the whole program, as the screen
// has one of each at a time: a menu keeps its highlight between showings, and a
// nested device page builds menus 5 and 9 over its outer page's.
extern std::array<MenuRec, MenuId::Count + 1> MenuTable;

// Construction
MenuRec& Menu(uint8_t id);      // an id outside 1 to 11 reads menu 1
void ResetMenus();              // every menu blanked
void ClearMenuItems(MenuRec& menu);
void ClearMenu(MenuRec& menu);
void SetItemCount(MenuRec& menu, int n);
int ItemCount(const MenuRec& menu);
void SetItem(MenuRec& menu, std::string_view text, int n);
void SetTitle(MenuRec& menu, std::string_view text);
void SetSelected(MenuRec& menu, int n);
int SelectedItem(const MenuRec& menu);
std::string SelectedText(const MenuRec& menu);
bool MenuBuilt(const MenuRec& menu);
void BuildMenu(MenuRec& menu);
int WidestText(MenuRec& menu);
void LayoutMenu(MenuRec& menu);
// The item a letter chooses (A = 1), or 0 for a key that is no item's letter.
int ItemOfLetter(const MenuRec& menu, uint8_t key);

// Display and keys
void ShowMenu(MenuRec& menu);
void DrawMenu(const MenuRec& menu);
void DrawItem(const MenuRec& menu, int item, bool highlighted);
void SelectItem(MenuRec& menu, int item);
void MoveUp(MenuRec& menu);
void MoveDown(MenuRec& menu);
void DrawShadow(const MenuRec& menu);
void MenuStatusBox(const MenuRec& menu);
void CloseMenu(const MenuRec& menu);
void ShowVersion();
// Reads a key, acting on the global keys: F5 and Ctrl-V show their line and read on;
// F1 and F4 come back with their Leave, F4 with Exit highlighted in menu 2.
KeyPress GetKey();

// Choosing from a menu on show
MenuKey MenuKeyOf(const MenuRec& menu, const KeyPress& key, const MenuKeyRules& rules);
// Reads one key and does what it means to the menu: moves the highlight, prints,
// highlights a letter's item, or beeps. F1 or F4 pressed while F2 asked for the
// printer make the step an Unwind.
MenuStep ReadMenuKey(MenuRec& menu, const MenuKeyRules& rules);
// Reads keys until an item is chosen (Letter, Enter), ESC or a global key.
MenuStep ChooseFromMenu(MenuRec& menu, const MenuKeyRules& rules);

}

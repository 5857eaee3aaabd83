#include "menus/menus.h"

#include "platform/machine.h"

namespace km3 {

uint8_t CurMenu = 1;
bool F1Pressed = false;
bool F4Pressed = false;
bool PrinterChosen = false;
bool PrintCancel = false;

void ResetMenus() {
    CurMenu = 1;
    PrinterChosen = false;
}

void ShowMenu() {}
void CloseMenu() {}
void MoveUp() {}
void MoveDown() {}
void SelectItem(int) {}
int ItemCount() { return 0; }
void SetMenuSelected(int, int) {}

bool GetKey(uint8_t& key) {
    F1Pressed = false;
    F4Pressed = false;
    uint8_t code = ReadKey();
    if (code != 0) {
        key = (code >= 'a' && code <= 'z') ? static_cast<uint8_t>(code - 'a' + 'A') : code;
        return false;
    }
    key = ReadKey();
    if (key == 59) {
        CurMenu = 1;
        F1Pressed = true;
    } else if (key == 62) {
        CurMenu = 2;
        F4Pressed = true;
    }
    return true;
}

}  // namespace km3

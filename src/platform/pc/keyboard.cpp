/*
 * Splits the console's keys into single codes: KeyBuffer holds what a key gave, and the console is
 * asked for another only once that is empty.
 */
#include "platform/pc/keyboard.h"

#include <deque>

#include "platform/pc/pcstate.h"

namespace km3 {

namespace {

std::deque<uint8_t> KeyBuffer;   // codes the keyboard has delivered and the program not yet read

// An extended key of code 72 goes in as 0, then 72, so two ReadKey calls take it.
void Buffer(Key key) {
    if (key.Extended) {
        KeyBuffer.push_back(0);
        KeyBuffer.push_back(key.Code);
    } else {
        KeyBuffer.push_back(key.Code);
    }
}

Console& TheConsole() { return *Pc().Screen; }

}  // namespace

// ---- Keyboard ----

void ClearKeyboard() { KeyBuffer.clear(); }

uint8_t ReadKey() {
    if (KeyBuffer.empty())
        Buffer(TheConsole().WaitKey(CurrentView()));
    uint8_t code = KeyBuffer.front();
    KeyBuffer.pop_front();
    return code;
}

bool KeyWaiting() {
    if (!KeyBuffer.empty())
        return true;
    // The polled key goes into KeyBuffer, so the next ReadKey returns it without waiting.
    if (auto key = TheConsole().PollKey(CurrentView())) {
        Buffer(*key);
        return true;
    }
    return false;
}

void WaitForKey() {
    if (KeyBuffer.empty())
        Buffer(TheConsole().WaitKey(CurrentView()));
}

// ---- Waits ----

void WaitMs(int ms) { TheConsole().Wait(CurrentView(), ms); }
void PresentFrame(int ms) { TheConsole().ShowFrame(CurrentView(), ms); }

}  // namespace km3

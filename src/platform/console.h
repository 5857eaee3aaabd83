#pragma once
// The one interface inside the platform: where keys come from and where the
// screen goes. The terminal console draws in the user's terminal; the headless
// console reads a key script and writes snapshots; another display (a window) is
// one more implementation, chosen at start-up beside them. Everything else of the
// PC (screen memory, BIOS state, files, printer, memory) lives in the services of
// pc/ and is the same for all of them; no module outside the platform knows which
// console is in use.

#include <cstdint>
#include <optional>
#include <string>

namespace km3 {

// The state of the PC's display as the console sees it whenever the program waits.
struct VideoView {
    const uint8_t* Text = nullptr;      // 4000 bytes
    const uint8_t* Graphics = nullptr;  // 16384 bytes, interlaced rows (mode 6)
    int Mode = 3;                       // 3, 6 or 7
    int CursorCol = 1;                  // 1-based
    int CursorRow = 1;
    uint16_t CursorShape = 0x0607;
    uint8_t Border = 0;
    uint8_t GraphicsForeground = 15;
};

// A key as the keyboard delivers it: an ordinary code 0..255, or an extended key
// given by its scan code.
struct Key {
    uint8_t Code = 0;
    bool Extended = false;
};

class Console {
public:
    virtual ~Console() = default;
    // The program waits for a key: show the screen and block until one comes. May
    // end the program (the script ran out, a signal arrived) by throwing ProgramEnd.
    virtual Key WaitKey(const VideoView& view) = 0;
    // The busy poll: a key pressed now, if any. Never blocks.
    virtual std::optional<Key> PollKey(const VideoView& view) = 0;
    // A fixed wait of the program (beep, printer retries, the logo's showing time).
    virtual void Wait(const VideoView& view, int ms) = 0;
    // A frame of an animation is complete and stays up for ms before the next.
    virtual void ShowFrame(const VideoView& view, int ms) { Wait(view, ms); }
    // The program leaves the two-colour mode (view still shows it): a console that
    // could not show the picture while the program drew it keeps it up a moment.
    // Nothing happens by default.
    virtual void HoldPicture(const VideoView& view) { (void)view; }
    // The speaker starts a tone of hertz (a console without a speaker rings its bell).
    virtual void Bell(int hertz) = 0;
    // The catalogue in use has a name (code page 437), for a display that shows one.
    virtual void ShowTitle(const std::string& title) { (void)title; }
    // The program has ended: give the display back (the terminal as it was found);
    // the headless console writes its pending and final snapshots here (none after
    // a signal).
    virtual void Finish(const VideoView& view, bool bySignal) = 0;
};

}

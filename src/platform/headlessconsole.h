#pragma once
// The headless console: keys from a key script, screens as text snapshots, waits
// on a virtual clock. It behaves like the terminal console in everything else.
// The script's part (the keys it presses, the snapshots it asks for) is a player of
// its own, which the window console plays too when a script drives it.

#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/keyscript.h"

namespace km3 {

// A key script played against the program's waits. Every snapshot goes to out in
// the documented text form; written, when given, hears of each one as well.
class ScriptPlayer {
public:
    using SnapWritten = std::function<void(int number, const VideoView& view)>;
    // out stays open until the player is finished; the player does not own it.
    ScriptPlayer(std::vector<ScriptItem> script, std::FILE* out, SnapWritten written = {});
    // The program waits for a key: the snapshots asked for before it, then the key;
    // the program ends with status 3 when the script has none left.
    Key NextKey(const VideoView& view);
    // The busy poll: the next key when it is marked as pressed while busy.
    std::optional<Key> BusyKey();
    void Beeped() { ++Beeps; }
    // The snapshots still asked for, then the final one.
    void Finish(const VideoView& view);

private:
    void WriteSnap(const VideoView& view);

    std::deque<ScriptItem> Items;
    std::FILE* Out;
    SnapWritten Written;
    int SnapCount = 0;
    int Beeps = 0;
    bool WriteFailed = false;   // reported once; nothing more is written
};

// snapOut stays open until the console is finished; the console does not own it.
std::unique_ptr<Console> MakeHeadlessConsole(std::vector<ScriptItem> script, std::FILE* snapOut);

// One snapshot in the documented text form.
std::string FormatSnapshot(int number, const VideoView& view, int beeps);

// The virtual clock of the headless console, in milliseconds since start.
long long VirtualClockMs();

}

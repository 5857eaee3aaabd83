#pragma once
// A key script played against the program's waits, and the snapshots it asks for:
// the headless console's part that the window console plays too when a script
// drives it. The program ends with status 3 when the script has no key left for a
// wait; a snapshot that cannot be written is reported once at the end and makes the
// run a failure, and nothing more is written.

#include <cstdio>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/headless/keyscript.h"

namespace km3 {

// Every snapshot goes to out in the documented text form; written, when given,
// hears of each one as well.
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

// One snapshot in the documented text form.
std::string FormatSnapshot(int number, const VideoView& view, int beeps);

// Where the snapshots go, for messages: the --snap file or "standard output".
std::string SnapshotDestination();
void NameSnapshotDestination(std::string name);

}

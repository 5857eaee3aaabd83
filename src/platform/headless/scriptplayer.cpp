/*
 * Plays one queue of keys and snapshot marks from the front as the program waits, polls or
 * finishes. A blocking wait writes the snapshots it passes; a busy poll steps over them and leaves
 * them queued. Beeps gather between snapshots, and each snapshot takes the count and clears it.
 * After a failed write, later snapshots are still numbered and handed to the callback but no
 * longer reach the stream.
 */
#include "platform/headless/scriptplayer.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/cp437.h"
#include "platform/pc/programend.h"
#include "platform/pc/video.h"

namespace km3 {

namespace {

std::string Destination = "standard output";   // of the snapshots, for messages

}  // namespace

ScriptPlayer::ScriptPlayer(std::vector<ScriptItem> script, std::FILE* out, SnapWritten written)
    : Items(script.begin(), script.end()), Out(out), Written(std::move(written)) {}

Key ScriptPlayer::NextKey(const VideoView& view) {
    while (!Items.empty() && Items.front().IsSnap) {
        Items.pop_front();
        WriteSnap(view);
    }
    // EndProgram throws, so front() is not reached on an empty queue.
    if (Items.empty())
        EndProgram(0, 3);   // the script has run out
    Key key = Items.front().Pressed;
    Items.pop_front();
    return key;
}

std::optional<Key> ScriptPlayer::BusyKey() {
    for (auto it = Items.begin(); it != Items.end(); ++it) {
        if (it->IsSnap)
            continue;
        if (!it->WhileBusy)
            return std::nullopt;
        Key key = it->Pressed;
        // Skipped snapshots stay ahead: for snapshot, busy key, plain key, this returns the busy
        // key, and the next wait writes the snapshot before giving the plain key.
        Items.erase(it);
        return key;
    }
    return std::nullopt;
}

void ScriptPlayer::Finish(const VideoView& view) {
    for (const auto& item : Items)
        if (item.IsSnap)
            WriteSnap(view);
    Items.clear();
    WriteSnap(view);
}

void ScriptPlayer::WriteSnap(const VideoView& view) {
    std::string text = FormatSnapshot(++SnapCount, view, Beeps);
    Beeps = 0;
    if (Written)
        Written(SnapCount, view);
    if (WriteFailed)
        return;
    // Cleared so that a short write which sets no errno is reported as EIO, not as some older
    // error.
    errno = 0;
    bool whole = std::fwrite(text.data(), 1, text.size(), Out) == text.size();
    // The flush comes first in the test so that it runs even after a short write; buffered bytes
    // may fail only here.
    if (std::fflush(Out) != 0 || !whole) {
        WriteFailed = true;
        NoteOutputFailure("km3: cannot write the snapshots to " + SnapshotDestination() + ": " +
                          std::strerror(errno != 0 ? errno : EIO));
    }
}

std::string FormatSnapshot(int number, const VideoView& view, int beeps) {
    static const char Hex[] = "0123456789ABCDEF";
    bool graphics = view.Mode != 3 && view.Mode != 7 && view.Mode != 2;
    // Bit 5 of the shape's high byte hides the cursor, as in 0x2000.
    bool hidden = ((view.CursorShape >> 8) & 0x20) != 0;
    std::string out = "=== snap " + std::to_string(number) + " mode=" + (graphics ? "graphics" : "text") +
                      " cursor=" + std::to_string(view.CursorCol) + "," + std::to_string(view.CursorRow) +
                      (hidden ? " hidden" : " shown") + " beeps=" + std::to_string(beeps) + "\n";
    if (graphics)
        return out;
    for (int row = 0; row < ScreenRows; ++row) {
        for (int col = 0; col < ScreenCols; ++col)
            AppendUtf8(out, Cp437ToUnicode(view.Text[(row * ScreenCols + col) * 2]));
        out += '\n';
    }
    out += "--- attributes\n";
    for (int row = 0; row < ScreenRows; ++row) {
        for (int col = 0; col < ScreenCols; ++col) {
            // Each cell is a character byte, then its attribute: column 3 of row 0 uses bytes 6
            // and 7.
            uint8_t attr = view.Text[(row * ScreenCols + col) * 2 + 1];
            out += Hex[attr >> 4];
            out += Hex[attr & 15];
        }
        out += '\n';
    }
    return out;
}

std::string SnapshotDestination() { return Destination; }
void NameSnapshotDestination(std::string name) { Destination = std::move(name); }

}  // namespace km3

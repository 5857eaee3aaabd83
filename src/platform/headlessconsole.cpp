/*
 * Plays a key script in place of a keyboard and screen: a wait for a key first writes the
 * snapshots queued ahead of it, then hands over the key. Waits only advance a virtual clock, so no
 * real time passes. Key requests and waits first check for a pending signal, which ends the run.
 * Beeps are counted between snapshots and reported in the next one, and finishing writes what is
 * still queued plus a closing snapshot.
 */
#include "platform/headlessconsole.h"

#include <cerrno>
#include <cstring>

#include "platform/cp437.h"
#include "platform/machine.h"
#include "platform/pcstate.h"

namespace km3 {

namespace {

long long Clock = 0;

class HeadlessConsole : public Console {
public:
    HeadlessConsole(std::vector<ScriptItem> script, std::FILE* out) : Player(std::move(script), out) {}

    Key WaitKey(const VideoView& view) override {
        CheckSignal();
        return Player.NextKey(view);
    }

    std::optional<Key> PollKey(const VideoView&) override {
        CheckSignal();
        return Player.BusyKey();
    }

    void Wait(const VideoView&, int ms) override {
        CheckSignal();
        if (ms > 0)
            Clock += ms;
    }

    void Bell(int) override { Player.Beeped(); }

    void Finish(const VideoView& view, bool bySignal) override {
        // After a signal the queued snapshots and the closing one are left out.
        if (!bySignal)
            Player.Finish(view);
    }

private:
    static void CheckSignal() {
        if (int signal = PendingSignal())
            EndBySignal(signal);
    }

    ScriptPlayer Player;
};

}  // namespace

ScriptPlayer::ScriptPlayer(std::vector<ScriptItem> script, std::FILE* out, SnapWritten written)
    : Items(script.begin(), script.end()), Out(out), Written(std::move(written)) {}

Key ScriptPlayer::NextKey(const VideoView& view) {
    while (!Items.empty() && Items.front().IsSnap) {
        Items.pop_front();
        WriteSnap(view);
    }
    if (Items.empty())
        EndProgram(0, 3);   // the script has run out
    Key key = Items.front().Pressed;
    Items.pop_front();
    return key;
}

// Snapshots ahead of a busy key are passed over but stay queued, so they are written later than
// the key is given. With snap, busy A, B queued, this returns A, and the next NextKey writes the
// snapshot and returns B.
std::optional<Key> ScriptPlayer::BusyKey() {
    for (auto it = Items.begin(); it != Items.end(); ++it) {
        if (it->IsSnap)
            continue;
        if (!it->WhileBusy)
            return std::nullopt;
        Key key = it->Pressed;
        Items.erase(it);
        return key;
    }
    return std::nullopt;
}

void ScriptPlayer::Finish(const VideoView& view) {
    // Queued snapshots all show this same view, and unused keys are dropped. Two left over give
    // three in total, only the first carrying the beeps.
    for (const auto& item : Items)
        if (item.IsSnap)
            WriteSnap(view);
    Items.clear();
    WriteSnap(view);
}

void ScriptPlayer::WriteSnap(const VideoView& view) {
    std::string text = FormatSnapshot(++SnapCount, view, Beeps);
    Beeps = 0;
    // Runs before the failure check, so the callback still hears of snapshots after output has
    // failed.
    if (Written)
        Written(SnapCount, view);
    if (WriteFailed)
        return;
    // A short write may leave errno unset; clearing it keeps a stale value out of the message, and
    // EIO stands in.
    errno = 0;
    bool whole = std::fwrite(text.data(), 1, text.size(), Out) == text.size();
    if (std::fflush(Out) != 0 || !whole) {
        WriteFailed = true;
        NoteOutputFailure("km3: cannot write the snapshots to " + SnapshotDestination() + ": " +
                          std::strerror(errno != 0 ? errno : EIO));
    }
}

std::unique_ptr<Console> MakeHeadlessConsole(std::vector<ScriptItem> script, std::FILE* snapOut) {
    return std::make_unique<HeadlessConsole>(std::move(script), snapOut);
}

long long VirtualClockMs() { return Clock; }

std::string FormatSnapshot(int number, const VideoView& view, int beeps) {
    static const char Hex[] = "0123456789ABCDEF";
    bool graphics = view.Mode != 3 && view.Mode != 7 && view.Mode != 2;
    // Bit 5 of the shape's high byte hides the cursor: 0x2000 is hidden, 0x0607 shown.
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
            // Each cell is two bytes, character then attribute; 0x1F prints as 1F.
            uint8_t attr = view.Text[(row * ScreenCols + col) * 2 + 1];
            out += Hex[attr >> 4];
            out += Hex[attr & 15];
        }
        out += '\n';
    }
    return out;
}

}  // namespace km3

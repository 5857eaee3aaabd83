/*
 * Runs the program without a display: keys come from a ScriptPlayer, which also gets the view when
 * the program waits for a key or ends normally. Delays only advance a shared clock, so they take
 * no real time. Waiting, polling and delays look for a pending signal first, before a script key
 * is used up or the clock moves.
 */
#include "platform/headless/console.h"

#include <utility>

#include "platform/headless/scriptplayer.h"
#include "platform/pc/programend.h"
#include "platform/pc/signals.h"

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
        // Animation frames come here too, through the default ShowFrame, and so advance the clock.
        CheckSignal();
        if (ms > 0)
            Clock += ms;
    }

    void Bell(int) override { Player.Beeped(); }

    void Finish(const VideoView& view, bool bySignal) override {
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

std::unique_ptr<Console> MakeHeadlessConsole(std::vector<ScriptItem> script, std::FILE* snapOut) {
    return std::make_unique<HeadlessConsole>(std::move(script), snapOut);
}

long long VirtualClockMs() { return Clock; }

}  // namespace km3

#include "platform/browser/console.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "platform/browser/glyphs.h"
#include "platform/browser/keymap.h"
#include "platform/cp437.h"
#include "platform/headless/scriptplayer.h"
#include "platform/pc/pcstate.h"
#include "platform/pc/video.h"
#include "platform/window/render.h"

// The page's side, in library.js.
extern "C" {
void km3_page_show(const uint8_t* rgba, int width, int height, int x, int y, int w, int h);
void km3_page_wait(int ms);   // yields until a key comes or ms have passed (-1: no limit)
void km3_page_waiting();      // the program waits for a key and none is there
void km3_page_beep(int hertz);
void km3_page_title(const char* utf8);
void km3_page_copy(const char* utf8);
void km3_page_full_screen();
void km3_page_finished();
}

namespace km3 {

namespace {

constexpr size_t KeyBufferSize = 15;   // the PC's keyboard buffer

class BrowserConsole;
BrowserConsole* Shown = nullptr;   // the console of this run, for the page's calls
// The snapshots that the page asks for, before the program ends and after.
int SnapCount = 0;
int Beeps = 0;                     // since the last snapshot

class BrowserConsole final : public Console {
public:
    BrowserConsole() { Shown = this; }
    ~BrowserConsole() override { Shown = nullptr; }

    Key WaitKey(const VideoView& view) override {
        for (;;) {
            Present(view);
            if (!Keys.empty())
                return TakeKey();
            km3_page_waiting();
            Yield(MsToNextPhase(view, ShownMs()));
        }
    }

    std::optional<Key> PollKey(const VideoView& view) override {
        Present(view);
        if (emscripten_get_now() - LastYield > PollYieldMs)
            Yield(0);
        if (Keys.empty())
            return std::nullopt;
        return TakeKey();
    }

    void Wait(const VideoView& view, int ms) override {
        double end = emscripten_get_now() + std::max(ms, 0);
        for (;;) {
            Present(view);
            int left = static_cast<int>(end - emscripten_get_now());
            if (left <= 0)
                return;
            int phase = MsToNextPhase(view, ShownMs());
            Yield(phase < 0 ? left : std::min(left, phase));
        }
    }

    void HoldPicture(const VideoView& view) override {
        Present(view);
        if (PictureSince < 0)
            return;
        size_t before = Keys.size();
        KeyPressed = false;
        for (;;) {
            // The key that ends the showing early was meant for the picture only.
            if (KeyPressed) {
                Keys.resize(std::min(Keys.size(), before));
                return;
            }
            int left = static_cast<int>(PictureSince + PictureShowMs - emscripten_get_now());
            if (left <= 0)
                return;
            Yield(left);
        }
    }

    void Bell(int hertz) override {
        ++Beeps;
        km3_page_beep(hertz);
    }

    void ShowTitle(const std::string& title) override { km3_page_title(Cp437ToUtf8(title).c_str()); }

    void Finish(const VideoView& view, bool) override {
        Present(view);
        km3_page_finished();
    }

    // ---- The page's calls ----

    bool KeyDown(const PageKeyEvent& event) {
        PageKey mapped = MapPageKey(event);
        KeyPressed = KeyPressed || mapped.Kept;
        if (mapped.Action == PageAction::CopyScreen && IsTextMode(GetVideoMode()))
            km3_page_copy(ScreenText(ScreenMemory()).c_str());
        if (mapped.Action == PageAction::ToggleFullScreen)
            km3_page_full_screen();
        if (mapped.Pressed) {
            if (!Keys.empty())
                if (auto function = EscDigitKey(Keys.back(), *mapped.Pressed)) {
                    Keys.back() = *function;
                    return true;
                }
            if (Keys.size() < KeyBufferSize)
                Keys.push_back(*mapped.Pressed);
        }
        return mapped.Kept;
    }

    bool KeysPending() const { return !Keys.empty(); }

private:
    long long ShownMs() const { return static_cast<long long>(emscripten_get_now() - Started); }

    Key TakeKey() {
        Key key = Keys.front();
        Keys.pop_front();
        return key;
    }

    void Yield(int ms) {
        km3_page_wait(ms);
        LastYield = emscripten_get_now();
    }

    void Present(const VideoView& view) {
        if (view.Mode == 6) {
            if (PictureSince < 0)
                PictureSince = emscripten_get_now();
        } else {
            PictureSince = -1;
        }
        PixelRect changed = Frames.Render(view, PageGlyphs(view.Mode), PhasesAt(ShownMs()), Frame);
        if (changed.Width == 0)
            return;
        size_t size = Frame.Pixels.size() * 4;
        if (Rgba.size() != size)
            Rgba.assign(size, 255);
        for (int y = changed.Y; y < changed.Y + changed.Height; ++y)
            for (int x = changed.X; x < changed.X + changed.Width; ++x) {
                size_t at = static_cast<size_t>(y) * Frame.Width + x;
                uint32_t pixel = Frame.Pixels[at];
                Rgba[4 * at] = static_cast<uint8_t>(pixel >> 16);
                Rgba[4 * at + 1] = static_cast<uint8_t>(pixel >> 8);
                Rgba[4 * at + 2] = static_cast<uint8_t>(pixel);
            }
        km3_page_show(Rgba.data(), Frame.Width, Frame.Height, changed.X, changed.Y, changed.Width, changed.Height);
    }

    double Started = emscripten_get_now();
    double LastYield = emscripten_get_now();
    double PictureSince = -1;        // when the two-colour picture was first shown
    std::deque<Key> Keys;            // typed and not yet read
    bool KeyPressed = false;         // a key went down since this was cleared
    Renderer Frames;
    Picture Frame;                   // what the canvas shows, at scale 1
    std::vector<uint8_t> Rgba;       // the same as the canvas takes it
};

std::string Returned;              // the text an export hands to the page, until the next
std::vector<uint8_t> StillRgba;

}  // namespace

std::unique_ptr<Console> MakeBrowserConsole() { return std::make_unique<BrowserConsole>(); }

}  // namespace km3

using km3::Shown;

// The page's calls. mods: 1 Shift, 2 Ctrl, 4 Alt, 8 AltGraph. Returns 1 when the
// browser must not act on the key.
extern "C" EMSCRIPTEN_KEEPALIVE int km3_key_down(const char* name, const char* place, int mods) {
    if (Shown == nullptr)
        return 0;
    km3::PageKeyEvent event{name, place, (mods & 1) != 0, (mods & 2) != 0, (mods & 4) != 0, (mods & 8) != 0};
    return Shown->KeyDown(event) ? 1 : 0;
}

extern "C" EMSCRIPTEN_KEEPALIVE int km3_keys_pending() { return Shown != nullptr && Shown->KeysPending() ? 1 : 0; }

extern "C" EMSCRIPTEN_KEEPALIVE const char* km3_snapshot() {
    km3::Returned = km3::FormatSnapshot(++km3::SnapCount, km3::CurrentView(), km3::Beeps);
    km3::Beeps = 0;
    return km3::Returned.c_str();
}

// The picture as RGBA at scale 1; its width and height stand in the first 8 bytes.
extern "C" EMSCRIPTEN_KEEPALIVE const uint8_t* km3_picture() {
    // As --shots draws it: blinking characters and the cursor shown.
    km3::VideoView view = km3::CurrentView();
    km3::Picture picture = km3::RenderView(view, km3::PageGlyphs(view.Mode), km3::BlinkPhases{});
    std::vector<uint8_t>& out = km3::StillRgba;
    out.assign(8 + picture.Pixels.size() * 4, 255);
    auto put32 = [&](size_t at, int value) {
        for (int i = 0; i < 4; ++i)
            out[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
    };
    put32(0, picture.Width);
    put32(4, picture.Height);
    for (size_t i = 0; i < picture.Pixels.size(); ++i) {
        out[8 + 4 * i] = static_cast<uint8_t>(picture.Pixels[i] >> 16);
        out[8 + 4 * i + 1] = static_cast<uint8_t>(picture.Pixels[i] >> 8);
        out[8 + 4 * i + 2] = static_cast<uint8_t>(picture.Pixels[i]);
    }
    return out.data();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* km3_screen_text() {
    km3::Returned = km3::ScreenText(km3::ScreenMemory());
    return km3::Returned.c_str();
}

// What the printer received, as text: code page 437 as UTF-8, line ends, form feeds
// and tabs kept, as the spooler hands a printout on.
extern "C" EMSCRIPTEN_KEEPALIVE const char* km3_printout(const char* path) {
    km3::Returned.clear();
    std::FILE* in = std::fopen(path, "rb");
    if (in == nullptr)
        return km3::Returned.c_str();
    int byte = 0;
    while ((byte = std::fgetc(in)) != EOF) {
        if (byte == 9 || byte == 10 || byte == 12 || byte == 13)
            km3::Returned += static_cast<char>(byte);
        else
            km3::AppendUtf8(km3::Returned, km3::Cp437ToUnicode(static_cast<uint8_t>(byte)));
    }
    std::fclose(in);
    return km3::Returned.c_str();
}

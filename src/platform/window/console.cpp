// The window console.
//
// The picture is drawn by the renderer (render.h) into a frame at scale 1, and only
// the cells that changed since the last frame are drawn again; the changed part is
// scaled up by a whole number into a picture of the window's size and copied to the
// window's surface, which SDL puts on the screen. Nothing goes through a graphics
// card, so the window shows exactly the renderer's pixels, on any desktop.
//
// Whenever the program waits (for a key, a poll, a delay) the console shows the
// screen and reads the window's events; while it waits it sleeps in one SDL wait
// until an event comes or the next blink phase is due, and at most half a second,
// so that a display that has gone is noticed (SDL's wait would never end). The
// program's signals are held back in this thread and every other; a thread of their
// own takes them and wakes the wait with an event (signalwaker.h), so that Ctrl-C or
// a hang-up ends the program at once, however long it sleeps.
//
// Which display it opens on is display.h's choice; on the offscreen driver, which
// serves a key script that saves its pictures, nothing waits, since nobody watches.

#include "platform/window/console.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "platform/cp437.h"
#include "platform/headless/scriptplayer.h"
#include "platform/pc/programend.h"
#include "platform/pc/signals.h"
#include "platform/window/display.h"
#include "platform/window/font.h"
#include "platform/window/keymap.h"
#include "platform/window/lostdisplay.h"
#include "platform/window/render.h"
#include "platform/window/shots.h"
#include "platform/window/signalwaker.h"
#include "platform/window/speaker.h"

namespace km3 {

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr int PictureShowMs = 1500;   // the start-up picture stays up so long from when it was drawn
constexpr int ExitScreenMs = 2000;    // the last screen stays so long after the end, unless a key
constexpr size_t KeyBufferSize = 15;  // the PC's keyboard buffer
constexpr int IconSize = 64;
constexpr int TitleBarAllowance = 48; // of the desktop's height, for the window's frame

class WindowConsole final : public Console {
public:
    explicit WindowConsole(WindowOptions options);
    ~WindowConsole() override { Close(); }

    Key WaitKey(const VideoView& view) override {
        for (;;) {
            Present(view);
            Pump();
            CheckEnd();
            if (Player)
                return Player->NextKey(view);
            if (!Keys.empty()) {
                Key key = Keys.front();
                Keys.pop_front();
                return key;
            }
            Sleep(view, -1);
        }
    }

    std::optional<Key> PollKey(const VideoView& view) override {
        Present(view);
        Pump();
        CheckEnd();
        if (Player)
            return Player->BusyKey();
        if (Keys.empty())
            return std::nullopt;
        Key key = Keys.front();
        Keys.pop_front();
        return key;
    }

    void Wait(const VideoView& view, int ms) override {
        auto end = SteadyClock::now() + std::chrono::milliseconds(std::max(ms, 0));
        for (;;) {
            Present(view);
            Pump();
            CheckEnd();
            int left = MsUntil(end);
            if (left <= 0 || Unseen)
                return;
            Sleep(view, left);
        }
    }

    void HoldPicture(const VideoView& view) override;

    void Bell(int hertz) override {
        Sound.Beep(hertz);
        if (Player)
            Player->Beeped();
    }

    void ShowTitle(const std::string& title) override {
        std::string text = "km3 - " + Cp437ToUtf8(title);
        SDL_SetWindowTitle(Window, text.c_str());
    }

    void Finish(const VideoView& view, bool bySignal) override;

private:
    static int MsUntil(SteadyClock::time_point end) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - SteadyClock::now()).count();
        return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, 1 << 30));
    }

    long long ShownMs() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - Started).count();
    }

    void CheckEnd() {
        if (int signal = PendingSignal())
            EndBySignal(signal);
        // Closing the window ends the program as a hang-up does, and so does the loss
        // of its display.
        if (DisplayWentAway()) {
            const char* display = std::getenv("DISPLAY");
            HoldMessage("km3: the display " + QuotedPath(display != nullptr ? display : "") + " went away");
            EndBySignal(SIGHUP);
        }
        if (CloseAsked)
            EndBySignal(SIGHUP);
    }

    const GlyphSet& GlyphsFor(int mode);
    void Present(const VideoView& view);
    void Draw(PixelRect changed, bool everything);
    void Pump();
    void TakeKey(const SDL_KeyboardEvent& event);
    void ToggleFullScreen();
    void Sleep(const VideoView& view, int limitMs);
    void SaveShot(int number, const VideoView& view);
    void SetIcon(const VideoView& view);
    void Close();

    WindowOptions Options;
    std::optional<ScriptPlayer> Player;
    SignalWaker Waker;
    SDL_Window* Window = nullptr;
    SDL_Surface* Scaled = nullptr;        // the window's picture, in the frame's pixel format
    bool SurfaceStale = true;             // the window's surface must be fetched again
    bool Fullscreen = false;
    bool Unmanaged = false;               // full screen made by hand: no window manager
    SDL_Rect Windowed{};                  // the window's place before that
    bool CloseAsked = false;
    bool Finished = false;
    bool IconSet = false;
    bool ShotFailed = false;
    bool Unseen = false;                  // on a driver that shows nothing: no wait takes time
    uint32_t WakeEvent = 0;
    Speaker Sound;

    std::optional<LoadedFont> Fonts[2];   // colour (8 x 16) and monochrome (9 x 14), read when first needed
    GlyphSet NoGlyphs;                    // for the two-colour mode
    Renderer Frames;
    Picture Frame;                        // what the window shows, at scale 1
    PicturePlace Place;
    uint32_t DrawnBorder = 0;
    SteadyClock::time_point Started = SteadyClock::now();
    std::optional<SteadyClock::time_point> PictureSince;   // when the two-colour picture was first shown

    std::deque<Key> Keys;                 // typed and not yet read
    bool LastKeyTaken = false;            // the last key event was a key of its own: its text is not
    bool KeyPressed = false;              // a key went down since this was cleared
};

WindowConsole::WindowConsole(WindowOptions options) : Options(std::move(options)) {
    GlyphsFor(Options.Mono ? 7 : 3);   // a font that cannot be read stops the program before a window opens
    Waker.Block();
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // The window's surface as the display system's own picture, not a graphics card's
    // texture: the pixels stay exact and no graphics driver is started.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (std::string refused = ChooseVideoDrivers(Options.Unseen); !refused.empty()) {
        HoldMessage("km3: cannot open a window: " + refused);
        Waker.Stop();
        EndProgram(0, 1);
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        HoldMessage("km3: cannot open a window: " + NoDisplayReason());
        Waker.Stop();
        EndProgram(0, 1);
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    Unseen = driver != nullptr && (std::strcmp(driver, "offscreen") == 0 ||
                                   std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "evdev") == 0);
    if (Unseen && (!Options.Script || !Options.ShotsDir)) {
        HoldMessage(std::string("km3: cannot open a window: SDL's video driver ") + driver +
                    " shows nothing; it serves only a key script with --shots=DIR");
        SDL_Quit();
        Waker.Stop();
        EndProgram(0, 1);
    }
    int mode = Options.Mono ? 7 : 3;
    int width = PictureWidthOf(mode);
    int height = PictureHeightOf(mode);
    int scale = Options.Scale;
    if (scale <= 0) {
        SDL_Rect desktop{0, 0, width, height};
        SDL_GetDisplayUsableBounds(0, &desktop);
        scale = std::max(1, std::min(desktop.w / width, (desktop.h - TitleBarAllowance) / height));
    }
    Window = SDL_CreateWindow("km3", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width * scale, height * scale,
                              SDL_WINDOW_RESIZABLE);
    if (Window == nullptr) {
        HoldMessage(std::string("km3: cannot open a window: ") + SDL_GetError());
        SDL_Quit();
        Waker.Stop();
        EndProgram(0, 1);
    }
    // Mended: the window keeps at least one PC screen at scale 1; a window manager that
    // makes it smaller all the same gets the picture shrunk to fit.
    SDL_SetWindowMinimumSize(Window, width, height);
    WatchForLostDisplay(Window);
    SDL_StartTextInput();
    WakeEvent = SDL_RegisterEvents(1);
    Waker.Start(WakeEvent);
    if (Options.Script)
        Player.emplace(std::move(*Options.Script), Options.SnapOut,
                       [this](int number, const VideoView& view) { SaveShot(number, view); });
}

const GlyphSet& WindowConsole::GlyphsFor(int mode) {
    if (!IsTextMode(mode))
        return NoGlyphs;
    std::optional<LoadedFont>& font = Fonts[mode == 7 ? 1 : 0];
    if (font)
        return font->Glyphs;
    const char* named = std::getenv("KM3_FONT");
    bool own = named != nullptr && *named != '\0';
    std::string path = own ? named : DefaultFontPath(mode);
    try {
        font = LoadFont(path, CellWidthOf(mode), CellHeightOf(mode));
    } catch (const FontError& error) {
        if (own)
            HoldMessage("km3: cannot use the font " + QuotedPath(path) + " that KM3_FONT names: " +
                        error.what());
        else
            HoldMessage("km3: cannot read the PC font " + path + " (" + error.what() +
                        "); it comes with the package fonts-pc (apt-get install fonts-pc), or KM3_FONT names "
                        "another font");
        EndProgram(0, 1);
    }
    for (const std::string& notice :
         FontNotices(QuotedPath(path), *font, CellWidthOf(mode), CellHeightOf(mode)))
        std::fprintf(stderr, "%s\n", notice.c_str());
    return font->Glyphs;
}

void WindowConsole::Present(const VideoView& view) {
    if (view.Mode == 6) {
        if (!PictureSince)
            PictureSince = SteadyClock::now();
    } else {
        PictureSince.reset();
    }
    PixelRect changed = Frames.Render(view, GlyphsFor(view.Mode), PhasesAt(ShownMs()), Frame);
    if (changed.Width > 0 || SurfaceStale)
        Draw(changed, false);
}

void WindowConsole::Draw(PixelRect changed, bool everything) {
    SDL_Surface* surface = SDL_GetWindowSurface(Window);
    if (surface == nullptr)
        return;
    if (SurfaceStale || Scaled == nullptr || Scaled->w != surface->w || Scaled->h != surface->h) {
        if (Scaled != nullptr)
            SDL_FreeSurface(Scaled);
        Scaled = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_RGB888);
        if (Scaled == nullptr)
            return;
        everything = true;
        SurfaceStale = false;
    }
    PicturePlace place = PlacePicture(Scaled->w, Scaled->h, Frame.Width, Frame.Height);
    uint32_t border = Frame.Pixels.empty() ? 0 : Frame.Pixels[0];
    if (everything || place.Scale != Place.Scale || place.X != Place.X || place.Y != Place.Y ||
        place.Width != Place.Width || border != DrawnBorder || changed.Width == Frame.Width ||
        place.Scale == 0) {
        // Beyond the picture the window shows the border colour, as the overscan did.
        SDL_FillRect(Scaled, nullptr, border);
        changed = PixelRect{0, 0, Frame.Width, Frame.Height};
        everything = true;
    }
    Place = place;
    DrawnBorder = border;
    auto* pixels = static_cast<uint8_t*>(Scaled->pixels);
    if (place.Scale == 0) {
        // A window smaller than the picture: the whole picture, shrunk.
        Picture small = ShrinkPicture(Frame, place.Width, place.Height);
        for (int y = 0; y < small.Height; ++y) {
            int to = place.Y + y;
            if (to < 0 || to >= Scaled->h)
                continue;
            auto* line = reinterpret_cast<uint32_t*>(pixels + static_cast<ptrdiff_t>(to) * Scaled->pitch);
            for (int x = 0; x < small.Width; ++x)
                if (place.X + x >= 0 && place.X + x < Scaled->w)
                    line[place.X + x] = small.At(x, y);
        }
        SDL_BlitSurface(Scaled, nullptr, surface, nullptr);
        SDL_UpdateWindowSurface(Window);
        return;
    }
    int scale = place.Scale;
    for (int y = changed.Y; y < changed.Y + changed.Height; ++y) {
        const uint32_t* from = Frame.Pixels.data() + static_cast<size_t>(y) * Frame.Width;
        for (int copy = 0; copy < scale; ++copy) {
            int to = place.Y + y * scale + copy;
            if (to < 0 || to >= Scaled->h)
                continue;
            auto* line = reinterpret_cast<uint32_t*>(pixels + static_cast<ptrdiff_t>(to) * Scaled->pitch);
            for (int x = changed.X; x < changed.X + changed.Width; ++x) {
                int left = place.X + x * scale;
                for (int i = std::max(0, -left); i < scale && left + i < Scaled->w; ++i)
                    line[left + i] = from[x];
            }
        }
    }
    SDL_Rect area{place.X + changed.X * scale, place.Y + changed.Y * scale, changed.Width * scale,
                  changed.Height * scale};
    if (everything)
        area = SDL_Rect{0, 0, Scaled->w, Scaled->h};
    SDL_Rect target = area;
    SDL_BlitSurface(Scaled, &area, surface, &target);
    if (everything)
        SDL_UpdateWindowSurface(Window);
    else
        SDL_UpdateWindowSurfaceRects(Window, &target, 1);
}

void WindowConsole::Pump() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
        case SDL_QUIT: CloseAsked = true; break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
            case SDL_WINDOWEVENT_CLOSE: CloseAsked = true; break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED:
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED: SurfaceStale = true; break;
            default: break;
            }
            break;
        case SDL_KEYDOWN: TakeKey(event.key); break;
        case SDL_TEXTINPUT:
            if (!LastKeyTaken && !Player)
                for (Key key : MapText(event.text.text))
                    if (Keys.size() < KeyBufferSize)
                        Keys.push_back(key);
            break;
        default: break;
        }
    }
    if (SurfaceStale && !Frame.Pixels.empty())
        Draw(PixelRect{}, true);
}

void WindowConsole::TakeKey(const SDL_KeyboardEvent& event) {
    MappedKey mapped = MapKeyDown(event.keysym.sym, event.keysym.mod);
    LastKeyTaken = mapped.Taken;
    KeyPressed = true;
    if (mapped.Action == WindowAction::ToggleFullScreen) {
        ToggleFullScreen();
    } else if (mapped.Action == WindowAction::CopyScreen) {
        // The text modes' characters; the two-colour picture has none.
        if (IsTextMode(GetVideoMode()))
            SDL_SetClipboardText(ScreenText(ScreenMemory()).c_str());
    } else if (mapped.Pressed && !Player && Keys.size() < KeyBufferSize) {
        Keys.push_back(*mapped.Pressed);
    }
}

// A desktop's window manager makes a window full-screen when asked. Where none runs
// (its frame round the window is missing), the window is made to cover the display
// itself, without a frame, and given back its place afterwards.
void WindowConsole::ToggleFullScreen() {
    Fullscreen = !Fullscreen;
    SurfaceStale = true;
    if (Fullscreen) {
        int top = 0, left = 0, bottom = 0, right = 0;
        SDL_GetWindowBordersSize(Window, &top, &left, &bottom, &right);
        Unmanaged = top == 0 && left == 0 && bottom == 0 && right == 0;
        SDL_Rect display{};
        if (Unmanaged && SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(Window)), &display) == 0) {
            SDL_GetWindowPosition(Window, &Windowed.x, &Windowed.y);
            SDL_GetWindowSize(Window, &Windowed.w, &Windowed.h);
            SDL_SetWindowBordered(Window, SDL_FALSE);
            SDL_SetWindowPosition(Window, display.x, display.y);
            SDL_SetWindowSize(Window, display.w, display.h);
            SDL_RaiseWindow(Window);
        } else {
            Unmanaged = false;
            SDL_SetWindowFullscreen(Window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        }
    } else if (Unmanaged) {
        SDL_SetWindowSize(Window, Windowed.w, Windowed.h);
        SDL_SetWindowPosition(Window, Windowed.x, Windowed.y);
        SDL_SetWindowBordered(Window, SDL_TRUE);
    } else {
        SDL_SetWindowFullscreen(Window, 0);
    }
}

void WindowConsole::Sleep(const VideoView& view, int limitMs) {
    if (Unseen)
        return;
    int wait = MsToNextPhase(view, ShownMs());
    if (limitMs >= 0 && (wait < 0 || limitMs < wait))
        wait = limitMs;
    if (PendingSignal() != 0 || CloseAsked)
        return;
    SDL_WaitEventTimeout(nullptr, wait < 0 ? LongestWaitMs : std::clamp(wait, 1, LongestWaitMs));
}

void WindowConsole::HoldPicture(const VideoView& view) {
    Present(view);
    SetIcon(view);
    if (!PictureSince || Unseen)
        return;
    auto end = *PictureSince + std::chrono::milliseconds(PictureShowMs);
    size_t before = Keys.size();
    KeyPressed = false;
    for (;;) {
        Pump();
        CheckEnd();
        // The key that ends the showing early was meant for the picture only.
        if (KeyPressed) {
            Keys.resize(std::min(Keys.size(), before));
            return;
        }
        int left = MsUntil(end);
        if (left <= 0)
            return;
        Sleep(view, left);
        Present(view);
    }
}

void WindowConsole::SetIcon(const VideoView& view) {
    if (IconSet || view.Mode != 6 || view.Graphics == nullptr)
        return;
    IconSet = true;
    Picture icon = MakeIcon(view.Graphics, view.GraphicsForeground, IconSize);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.Pixels.data(), icon.Width, icon.Height, 32,
                                                              icon.Width * 4, SDL_PIXELFORMAT_RGB888);
    if (surface == nullptr)
        return;
    SDL_SetWindowIcon(Window, surface);
    SDL_FreeSurface(surface);
}

void WindowConsole::SaveShot(int number, const VideoView& view) {
    if (!Options.ShotsDir || ShotFailed)
        return;
    // In the phase where blinking characters and the cursor are shown, so that a
    // snapshot's picture is the same on every run.
    Picture picture = RenderView(view, GlyphsFor(view.Mode), BlinkPhases{});
    std::string path = *Options.ShotsDir + "/snap-" + std::to_string(number) + ".png";
    std::string error;
    if (!WritePicturePng(picture, path, error)) {
        ShotFailed = true;
        NoteOutputFailure("km3: cannot write the snapshot picture " + QuotedPath(path) + ": " + error);
    }
}

void WindowConsole::Finish(const VideoView& view, bool bySignal) {
    if (Finished)
        return;
    Finished = true;
    try {
        if (!bySignal) {
            Present(view);
            if (Player)
                Player->Finish(view);
            if (Unseen) {
                Close();
                return;
            }
            // The last screen stays up a moment, as the PC left it, unless a key ends it.
            auto end = SteadyClock::now() + std::chrono::milliseconds(ExitScreenMs);
            KeyPressed = false;
            for (;;) {
                Pump();
                int left = MsUntil(end);
                if (KeyPressed || CloseAsked || PendingSignal() != 0 || left <= 0)
                    break;
                Sleep(view, left);
                Present(view);
            }
        }
    } catch (const ProgramEnd&) {
        // A font that cannot be read now has been reported; the end goes on.
    }
    Close();
}

void WindowConsole::Close() {
    Waker.Stop();
    if (Scaled != nullptr) {
        SDL_FreeSurface(Scaled);
        Scaled = nullptr;
    }
    if (Window != nullptr) {
        Sound.Close();
        // A display that has gone is not asked to take its window down: SDL would
        // wait for ever for the answer. The program is ending; the system takes the rest.
        if (!DisplayWentAway()) {
            SDL_DestroyWindow(Window);
            SDL_Quit();
        }
        Window = nullptr;
    }
}

}  // namespace

std::unique_ptr<Console> MakeWindowConsole(WindowOptions options) {
    return std::make_unique<WindowConsole>(std::move(options));
}

extern "C" Console* km3_MakeWindowConsole(WindowOptions* options) {
    return MakeWindowConsole(std::move(*options)).release();
}

}  // namespace km3

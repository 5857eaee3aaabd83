#pragma once
// The graphics services of the PC, as the start-up logo uses them: adapter drivers
// that are registered before use, detection and initialisation of the adapter, its
// palette, and the end of the graphics system. Registration fails with a negative
// number and detection reports a result code; nothing here stops the program.
// Every console stands for a VGA adapter (a monochrome display has none that the
// services can drive); tests can make registration and detection fail.
//
// The platform's own side: the picture's geometry, and what happens when the
// program leaves the two-colour mode (the console holds the picture, and the start
// may keep it, as --logo does).

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace km3 {

// Records
enum class GraphicsDriver { Cga, EgaVga };

constexpr int GraphicsOk = 0;
constexpr int NoAdapterFound = -2;       // detection found nothing the drivers can drive
constexpr int DriverNotRegistered = -3;  // the adapter's driver was never registered
constexpr int EgaAdapter = 3;            // driver numbers that detection reports
constexpr int VgaAdapter = 9;

struct AdapterFound {
    int Result = NoAdapterFound;   // GraphicsOk or a negative code
    int Driver = 0;                // EgaAdapter, VgaAdapter, or 0 when none
};

// The adapter's palette: 16 entries of six-bit colour values (bits 0-2 the strong
// blue, green, red, bits 3-5 the weak ones). In the default palette entry 9 is
// light blue.
struct Palette {
    std::array<uint8_t, 16> Colours{};
};

// Operations
void StartGraphicsServices();                 // no driver registered, nothing initialised
int RegisterDriver(GraphicsDriver driver);    // the driver's number, negative on failure
// Detects the adapter automatically and initialises it; driverDir is where drivers
// that were not registered would be looked for.
AdapterFound DetectAndInitialise(std::string_view driverDir);
bool GraphicsInitialised();
Palette ReadPalette();                        // the default one after initialisation
// In the two-colour mode palette entry 1 is the colour of lit pixels.
void SetPaletteEntry(int entry, uint8_t colour);
// Ends the graphics system: the video mode found at initialisation comes back.
void CloseGraphicsServices();

// The PC colour 0..15 that a six-bit palette value shows as.
uint8_t PcColourOfPaletteValue(uint8_t value);

// ---- For tests ----

struct GraphicsFaults {
    bool CgaDriverRefused = false;
    bool EgaVgaDriverRefused = false;
    bool AdapterMissing = false;
};
void SetGraphicsFaults(const GraphicsFaults& faults);   // stays until set again

// ---- The platform's side ----

constexpr int PictureWidth = 640;
constexpr int PictureHeight = 200;
constexpr size_t PictureRowBytes = PictureWidth / 8;

// Offset in the interlaced 16 KB buffer of picture row r (0 to 199).
constexpr size_t GraphicsRowOffset(int row) {
    return 0x2000 * static_cast<size_t>(row % 2) + PictureRowBytes * static_cast<size_t>(row / 2);
}

// The program leaves the two-colour mode: the picture goes to the keeper, if any,
// and the terminal keeps it up long enough to be seen. The buffer still holds it.
void LeaveGraphicsMode();
// What LeaveGraphicsMode does with the 16 KB buffer before the console holds it;
// none (an empty function) keeps nothing.
using PictureKeeper = std::function<void(const uint8_t* graphics)>;
void KeepPictureWith(PictureKeeper keeper);

}

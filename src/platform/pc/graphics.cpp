// The graphics services.
//
// The adapter behind every console is a VGA: detection finds it once its driver is
// registered, initialisation loads the default palette, and in the two-colour mode
// palette entry 1 and the BIOS foreground colour are one and the same thing, the
// colour of lit pixels, which the console draws them in.

#include "platform/pc/graphics.h"

#include <utility>

#include "platform/pc/pcstate.h"
#include "platform/pc/video.h"

namespace km3 {

namespace {

// The default palette of an EGA or VGA: the sixteen PC colours as six-bit values.
constexpr Palette DefaultPalette = {{0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63}};

constexpr int CgaDriverNo = 1;
constexpr int EgaVgaDriverNo = 3;
constexpr int Refused = -1;

GraphicsFaults Faults;
bool EgaVgaRegistered = false;
bool Initialised = false;
int ModeBefore = 3;               // the video mode found at initialisation
Palette Current = DefaultPalette;

PictureKeeper Keeper;            // what LeaveGraphicsMode does with the picture

}  // namespace

// ---- The services ----

void StartGraphicsServices() {
    EgaVgaRegistered = false;
    Initialised = false;
    Current = DefaultPalette;
}

int RegisterDriver(GraphicsDriver driver) {
    if (driver == GraphicsDriver::Cga) {
        if (Faults.CgaDriverRefused)
            return Refused;
        return CgaDriverNo;
    }
    if (Faults.EgaVgaDriverRefused)
        return Refused;
    EgaVgaRegistered = true;
    return EgaVgaDriverNo;
}

AdapterFound DetectAndInitialise(std::string_view) {
    AdapterFound found;
    // No driver directory holds driver files here: an unregistered driver is missing.
    if (Faults.AdapterMissing || MonoDisplay())
        return found;
    found.Driver = VgaAdapter;
    if (!EgaVgaRegistered) {
        found.Result = DriverNotRegistered;
        return found;
    }
    found.Result = GraphicsOk;
    Initialised = true;
    ModeBefore = GetVideoMode();
    Current = DefaultPalette;
    return found;
}

bool GraphicsInitialised() { return Initialised; }

Palette ReadPalette() { return Current; }

void SetPaletteEntry(int entry, uint8_t colour) {
    if (!Initialised || entry < 0 || entry >= static_cast<int>(Current.Colours.size()))
        return;
    Current.Colours[static_cast<size_t>(entry)] = colour & 0x3F;
    if (entry == 1 && GetVideoMode() == 6)
        SetGraphicsForeground(PcColourOfPaletteValue(colour));
}

void CloseGraphicsServices() {
    if (Initialised && GetVideoMode() != ModeBefore)
        SetVideoMode(ModeBefore);
    StartGraphicsServices();
}

uint8_t PcColourOfPaletteValue(uint8_t value) {
    value &= 0x3F;
    for (size_t pc = 0; pc < DefaultPalette.Colours.size(); ++pc)
        if (DefaultPalette.Colours[pc] == value)
            return static_cast<uint8_t>(pc);
    // Otherwise the strong bits give the colour and any weak bit its intensity.
    return static_cast<uint8_t>((value & 0x07) | ((value & 0x38) != 0 ? 0x08 : 0));
}

void SetGraphicsFaults(const GraphicsFaults& faults) { Faults = faults; }

// ---- The platform's side ----

void LeaveGraphicsMode() {
    PcState& pc = Pc();
    if (Keeper)
        Keeper(pc.Graphics.data());
    if (pc.Screen)
        pc.Screen->HoldPicture(CurrentView());
}

void KeepPictureWith(PictureKeeper keeper) { Keeper = std::move(keeper); }

}  // namespace km3

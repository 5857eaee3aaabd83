#pragma once
// The start-up logo: the compressed picture "Kelmarn.Big", decoded straight into
// the video memory of the 640 x 200 two-colour mode and shown in light blue while
// the data loads, or a banner of block characters on a monochrome display. A fault
// stops the program with a "**** ERROR: " line (exit code 1); a missing member stops
// in the archive module, and a failed allocation is a run-time failure.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/logocodes.h"
#include "platform/machine.h"

namespace km3 {

// Records
constexpr int LogoAllocationFailure = 203;   // the run-time failure of a failed allocation

// Shared state
// Loaded data, as every member read at start-up: "Kelmarn.Big" as LoadLogo read it,
// kept (and counted against the memory budget) until the program ends.
extern MemBlock LogoData;

// Operations
void StartGraphics();
void ShowLogo();
void CloseGraphics();

void ShowTextBanner();
void LoadLogo();
// n: the number of code bytes; data: the whole member, head included.
void DecodeLogo(uint16_t n, std::span<const uint8_t> data);
[[noreturn]] void LogoError(std::string_view text);

// The banner's fourteen lines, code page 437 (blanks and full blocks).
std::vector<std::string> TextBannerLines();

}

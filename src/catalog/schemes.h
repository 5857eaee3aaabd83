#pragma once
// The program's ten colour schemes: for each, the colour of every slot (Slot::Plain
// to Slot::PopupBackground), a PC text colour 0 to 15, of which a background takes
// the three low bits. The program draws by them; the web site takes its colours from
// the first. Nothing here reads anything.

#include <array>
#include <cstdint>

#include "catalog/ids.h"

namespace km3 {

constexpr int SchemeCount = 10;
constexpr int DefaultScheme = 1;   // the scheme of a first run, without a settings file

// ColorTable[s - 1][slot - 1] for scheme s and slot.
inline constexpr std::array<std::array<uint8_t, Slot::Count>, SchemeCount> ColorTable = {{
    {7, 0, 15, 15, 0, 15, 7, 0, 15, 15, 0},
    {14, 15, 0, 0, 4, 11, 9, 3, 1, 15, 0},
    {14, 15, 0, 15, 5, 9, 5, 0, 13, 14, 0},
    {15, 14, 0, 0, 2, 9, 14, 15, 2, 10, 0},
    {3, 15, 0, 15, 1, 12, 1, 3, 0, 15, 13},
    {14, 15, 4, 4, 0, 9, 4, 15, 4, 15, 1},
    {6, 0, 15, 14, 0, 9, 5, 5, 0, 15, 4},
    {4, 15, 2, 2, 0, 13, 3, 3, 0, 15, 5},
    {9, 15, 1, 2, 0, 12, 4, 15, 1, 0, 2},
    {5, 15, 5, 14, 0, 11, 14, 3, 0, 1, 15},
}};

}  // namespace km3

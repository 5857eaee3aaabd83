#pragma once
// Finding the data disk: the archive is looked for where the typed command says
// the program came from, then in the working directory. When it is in neither
// place the user is told where to log on and the program stops.

#include <string>
#include <string_view>

namespace km3 {

// The characters that end the backward scan of the typed command.
constexpr std::string_view PathDelimiters = "$<=>|";

// Returns the prefix (no extension) under which prefix + ".DAT" exists.
std::string FindDataPath(std::string_view baseName);
// Reads the cell at (column, row), both from 0, then steps back one cell.
uint8_t ReadCharBackward(int& column, int& row, bool& reachedTop);

}

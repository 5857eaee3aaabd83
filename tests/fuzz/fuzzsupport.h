#pragma once
// What the fuzz targets share: a folder of their own for the files a run writes,
// the split of an input into parts, and the judgement of how a run ended. A run
// that the program stops (a ProgramEnd) is a clean end when its status is one
// the target allows; anything else aborts, so that libFuzzer keeps the input.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine.h"

namespace km3::fuzz {

// A folder under $TMPDIR (or /tmp) made once per process and removed at its end.
// It becomes TMPDIR, so that the unit tests' helpers write inside it too.
const std::string& FuzzDir();
// A folder of that name inside FuzzDir, made when missing.
std::string FuzzSubDir(std::string_view name);

// Splits text at every separator; a text without one is one part.
std::vector<std::string> SplitParts(std::string_view text, char separator);
// The lines of a part as record texts: split at line ends, each cut to 255 characters.
std::vector<std::string> RecordLines(std::string_view part);

// Runs fn; a ProgramEnd whose status is among allowed is a clean end (returns
// false), none returns true. Any other status aborts with the status shown.
bool RunsThrough(const std::function<void()>& fn, std::initializer_list<int> allowed);

// Aborts with the message when the condition does not hold.
void Require(bool condition, std::string_view what);

// The status of the most recent clean stop seen by RunsThrough.
int LastStopStatus();

}

#pragma once
// The warning line that the archive verbs write. Nothing here fails.

#include <ostream>
#include <string_view>

namespace km3 {

// Operations
// "km3tool: " and the text on a line of its own.
void Warn(std::ostream& err, std::string_view text);

}   // namespace km3

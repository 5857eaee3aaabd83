/*
 * Puts the tool's name before a warning and ends its line.
 */
#include "tools/archive/verbsupport.h"

namespace km3 {

void Warn(std::ostream& err, std::string_view text) {
    err << "km3tool: " << text << "\n";
}

}   // namespace km3

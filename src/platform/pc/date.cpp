/*
 * Gives the program the fixed date if one is set, otherwise today's local date.
 */
#include "platform/pc/files.h"

#include <ctime>

namespace km3 {

namespace {

std::optional<DosDate> FixedDate;   // --date; none: the system's own

}  // namespace

void FixDate(std::optional<DosDate> date) { FixedDate = date; }

DosDate GetDate() {
    if (FixedDate)
        return *FixedDate;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, so 95 and 0 mean January 1995.
    return DosDate{static_cast<uint16_t>(local.tm_year + 1900), static_cast<uint16_t>(local.tm_mon + 1),
                   static_cast<uint16_t>(local.tm_mday)};
}

}  // namespace km3

#pragma once
// The archive's file table: the member name of every data file, by its number, and
// that of the logo picture. The program opens the members by these names; km3tool
// builds and checks them.

#include <string_view>

#include "catalog/ids.h"

namespace km3 {

// DataFileNames[n] for the DataFileNo n, 1 to 27; entry 0 is empty.
inline constexpr std::string_view DataFileNames[DataFile::Count + 1] = {
    "",            "Messages.Pro", "View1.Pro",   "View2.Pro",    "AboutKM.Pro",  "Nad.Pro",
    "Naso.Pro",    "KMdat3.Pro",   "KMLitreq.Pro", "Devices.Pro", "Zel55.Pro",    "Markers.Pro",
    "Vantor.Pro",  "Copynote.Pro", "Related.Pro", "KMlitXrf.Pro", "KMlitLst.Pro", "Subscrip.Pro",
    "BBS.Pro",     "Brel.Pro",     "Mivo.Pro",    "Sardel.Pro",   "Quindar.Pro",  "Iso.Pro",
    "NewProd.Pro", "Pt3.Big",      "Zel56.Pro",   "KM3.Usr",
};

// The compressed logo picture, opened at start-up on a colour display.
inline constexpr std::string_view LogoMemberName = "Kelmarn.Big";

}  // namespace km3

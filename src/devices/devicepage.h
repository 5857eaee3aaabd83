#pragma once
// The device table and the device page with its menu of detail pages.

namespace km3 {

void ResetDevicePage();

}

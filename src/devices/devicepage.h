#pragma once
// The device table and the device page with its menu of detail pages.

namespace km3 {

void ResetDevicePage();
// The specification table of the current device, printed after its overview.
void PrintSpecifications();

}

#pragma once
// The start-up logo: the compressed picture shown in the 640 x 200 two-colour mode
// while the data loads, or a text banner on a monochrome display.

namespace km3 {

void StartGraphics();
void ShowLogo();
void CloseGraphics();

}

#pragma once
// Printer output: the primitives every printout is made of, and print screen.

namespace km3 {

void PrintScreen();

}

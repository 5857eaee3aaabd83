#pragma once
// Frames of boxes, single (pop-ups) and double (the work area's boxes), and their
// animations: a box that grows from its centre, and one that shrinks away. Nothing
// here fails; every frame stays on the screen.

namespace km3 {

void SingleFrame(int x1, int x2, int y1, int y2);
void DoubleFrame(int x1, int x2, int y1, int y2);
void ZoomFrame(int x1, int x2, int y1, int y2);
void ShrinkFrame(int x1, int x2, int y1, int y2);

}  // namespace km3

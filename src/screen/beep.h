#pragma once
// The error beep: a key without meaning, a refused move.

namespace km3 {

void Beep();   // 1200 Hz for 100 ms

}  // namespace km3

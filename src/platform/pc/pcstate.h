#pragma once
// State of the PC shared by the platform's own files: the video hardware and the
// console in use. Nothing outside src/platform/ includes this.

#include <array>
#include <cstdint>
#include <memory>

#include "platform/console.h"
#include "platform/pc/video.h"

namespace km3 {

struct PcState {
    std::array<uint8_t, ScreenBytes> Text{};
    std::array<uint8_t, GraphicsBytes> Graphics{};
    int Mode = 3;
    int CursorCol = 1;
    int CursorRow = 1;
    uint16_t CursorShape = 0x0607;
    uint8_t Border = 0;
    uint8_t Attr = 0x07;
    uint8_t GraphicsFg = 15;
    bool Mono = false;                 // the display is a monochrome adapter
    std::unique_ptr<Console> Screen;   // the console; none before StartPlatform
};

PcState& Pc();
// The display as the console is shown it.
VideoView CurrentView();

}

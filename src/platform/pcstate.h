#pragma once
// State of the PC shared by the platform's own files: the video hardware, the
// console in use. Nothing outside src/platform/ includes this.

#include <array>
#include <memory>

#include "platform/console.h"
#include "platform/machine.h"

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
    std::unique_ptr<Console> Screen;   // the console; none before StartPlatform
};

PcState& Pc();
VideoView CurrentView();
void ResetVideo(int mode);
void ClearKeyboard();

// An output of the platform (the snapshots, the start-up picture, the exit screen)
// could not be written whole: the message goes to standard error at the end, and the
// program's status becomes 1.
void NoteOutputFailure(std::string_view message);
// Where the snapshots go, for messages: the --snap file or "standard output".
std::string SnapshotDestination();

// Printer destinations, set up by StartPlatform.
void StartPrinter(const std::string& destination);
void StopPrinter();
// What went wrong with the printouts, on standard error; once the terminal is back.
void WritePrinterReport();

}

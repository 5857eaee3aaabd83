#pragma once
// The PC as the program sees it: the one header of the platform that the modules
// include. Behind these services sits the console chosen at start-up (terminal,
// window or headless); the modules never know which one. Each service has a header
// of its own beside its body; the section of a header headed "The platform's side"
// is for the platform's start, its consoles and the tests, never for the modules.
// Nothing inside src/platform/ includes this list.

#include "platform/pc/files.h"         // DOS-like files, the date, the program's folders
#include "platform/pc/graphics.h"      // the graphics library of the start-up logo
#include "platform/pc/keyboard.h"      // keys and waits
#include "platform/pc/memory.h"        // the memory budget
#include "platform/pc/printerport.h"   // the parallel port and its destinations
#include "platform/pc/programend.h"    // the end of the program, its held messages
#include "platform/pc/speaker.h"       // the speaker
#include "platform/pc/video.h"         // text screen memory, the video BIOS, text output
#include "platform/start/startstop.h"  // the start and stop of the platform, for main

// The program's entry: every end, normal or not, comes back here as a ProgramEnd,
// runs the end-of-program steps newest first, and gives the terminal back before
// the held messages are written to standard error.
// Mended: the process status tells success from failure (0 after the Exit item, 1
// after a stop on an error), where the DOS program ended with 1 after Exit and 0
// after several fatal stops.

#include <exception>
#include <new>
#include <string>

#include "platform/machine.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
    km3::ProgramEnd end;
    try {
        km3::StartPlatform(argc, argv);
        km3::RunProgram();
    } catch (const km3::ProgramEnd& stop) {
        end = stop;
    } catch (const std::bad_alloc&) {
        km3::HoldDetail("km3: the system has no more memory for the program");
        end = km3::ProgramEnd{km3::HeapOverflow, 1, 0, 0, false};
    } catch (const std::exception& failure) {
        km3::HoldDetail(std::string("km3: ") + failure.what());
        end = km3::ProgramEnd{km3::GeneralFailure, 1, 0, 0, false};
    }
    km3::RunEndSteps(end);
    return km3::StopPlatform(end);
}

#pragma once
// The first parallel port, as the BIOS printer service and the DOS printer output
// see it, and the destinations behind it (--printer): a file, the system's spooler,
// or none. Whatever the destination, the program sees the BIOS status byte; nothing
// here stops the program or waits without a bound. What went wrong is told on
// standard error once the terminal has been given back (WritePrinterReport).

#include <cstdint>
#include <string>

namespace km3 {

// ---- Printer port (BIOS status byte semantics) ----

uint8_t PrinterSendByte(uint8_t byte);
uint8_t PrinterInitialise();
uint8_t PrinterStatus();
// A printout has ended (or stopped): what the spooler has not had of it goes as one job.
void PrinterJobEnd();
void DosPrinterOutput(uint8_t byte);

// ---- The platform's side ----

// The destination of --printer: FILE:path, LP, LP:queue or NONE.
void StartPrinter(const std::string& destination);
void StartPrinterForTests(const std::string& destination);
// The program ends: the printout under way is ended, the spooler's runs left to go
// on alone.
void StopPrinter();
// What went wrong with the printouts, on standard error; once the terminal is back.
void WritePrinterReport();

}

#pragma once
// The spooler behind the LP destination: each printout handed to lp as one job,
// without a shell, its standard error kept for the printer's report. Nothing here
// waits without a bound: lp is waited for at most SpoolerWaitMs, a run it has not
// finished by then goes on without the program, and its end is collected when it
// comes. Used by the printer port only.

#include <functional>
#include <string>

namespace km3 {

// What a run of lp said or why it failed, for the printer's report: failed is false
// when lp took the printout all the same.
using SpoolerNote = std::function<void(const std::string& reason, bool failed)>;

// Hands a printout (code page 437 bytes, which lp gets as UTF-8 text) to lp for the
// queue (empty: lp's default one). Empty when lp took the job or is still at it,
// else why not. A signal that ends the program ends it at once (signalsEnd), or
// only the wait.
std::string HandToSpooler(const std::string& job, const std::string& queue, bool signalsEnd,
                          const SpoolerNote& note);
// The runs that ended since the last look: their faults go to note.
void TakeEndedRuns(const SpoolerNote& note);
// The program ends: the runs not yet ended are left to the system; their number.
int LeaveSpoolerRuns();

}

#pragma once
// How the program ends. Every end goes one way: a stop throws a ProgramEnd, main
// catches it once, runs the registered end steps newest first and gives the
// platform back, and only then are the held messages written to standard error.
// An end step that stops again ends nothing more.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace km3 {

// Carried from a stop to main. ExitCode is what the end-of-program handler sees
// (0 for a quiet end, above 0 for a failure that gets a report line); Status is
// what the process returns.
struct ProgramEnd {
    int ExitCode = 0;
    int Status = 0;
    uint16_t FailSegment = 0;     // where a run-time failure happened, 0 when none
    uint16_t FailOffset = 0;
    bool BySignal = false;        // ended by SIGINT, SIGTERM or SIGHUP
};

[[noreturn]] void EndProgram(int exitCode, int status);
// A fatal stop with a report: an empty line, the message line and an empty line
// written at the cursor, the line held for standard error, then exit code 1.
[[noreturn]] void StopWithReport(std::string_view line);
[[noreturn]] void RunTimeFailure(int exitCode, uint16_t segment, uint16_t offset);
// Ends the program as the signal asked: status 128 + signal, no snapshots, no settings.
[[noreturn]] void EndBySignal(int signal);
// Steps that run when the program ends, newest first.
void RegisterEndStep(std::function<void(const ProgramEnd&)> step);
void RunEndSteps(const ProgramEnd& end);

// ---- Held messages ----

// A message a stop wrote on the screen, written again on standard error once the
// terminal has been given back.
void HoldMessage(std::string_view line);
const std::vector<std::string>& HeldMessages();
// What the screen's message does not say (the file, the system's reason), for
// standard error only: written, in UTF-8 as it stands, after the held messages.
void HoldDetail(std::string_view line);
const std::vector<std::string>& HeldDetails();

// ---- The platform's side ----

// No message nor detail held any more.
void ForgetHeldMessages();
// An output of the platform (the snapshots, the start-up picture, the exit screen)
// could not be written whole: the message is held as a detail, and the program's
// status becomes 1 (see StopPlatform).
void NoteOutputFailure(std::string_view message);
bool OutputFailed();
void ForgetOutputFailure();

}

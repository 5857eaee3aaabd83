#include "platform/pc/programend.h"

#include <utility>

#include "platform/pc/video.h"

namespace km3 {

namespace {

std::vector<std::function<void(const ProgramEnd&)>> EndSteps;
std::vector<std::string> Held;      // the stops' messages, for standard error
std::vector<std::string> Details;   // what they do not say, for standard error only
bool OutputsFailed = false;         // an output could not be written: the status becomes 1

}  // namespace

void EndProgram(int exitCode, int status) {
    ProgramEnd end;
    end.ExitCode = exitCode;
    end.Status = status;
    throw end;
}

void StopWithReport(std::string_view line) {
    NewLine();
    PutText(line);
    NewLine();
    NewLine();
    HoldMessage(line);
    EndProgram(1, 1);
}

void RunTimeFailure(int exitCode, uint16_t segment, uint16_t offset) {
    ProgramEnd end;
    end.ExitCode = exitCode;
    end.Status = 1;
    end.FailSegment = segment;
    end.FailOffset = offset;
    throw end;
}

void EndBySignal(int signal) {
    ProgramEnd end;
    end.ExitCode = 0;
    end.Status = 128 + signal;
    end.BySignal = true;
    throw end;
}

void RegisterEndStep(std::function<void(const ProgramEnd&)> step) { EndSteps.push_back(std::move(step)); }

void RunEndSteps(const ProgramEnd& end) {
    while (!EndSteps.empty()) {
        auto step = std::move(EndSteps.back());
        EndSteps.pop_back();
        try {
            step(end);
        } catch (const ProgramEnd&) {
            // An end step that stops again ends nothing more; the next step still runs.
        }
    }
}

// ---- Held messages ----

void HoldMessage(std::string_view line) { Held.emplace_back(line); }
const std::vector<std::string>& HeldMessages() { return Held; }
void HoldDetail(std::string_view line) { Details.emplace_back(line); }
const std::vector<std::string>& HeldDetails() { return Details; }

void ForgetHeldMessages() {
    Held.clear();
    Details.clear();
}

void NoteOutputFailure(std::string_view message) {
    HoldDetail(message);
    OutputsFailed = true;
}

bool OutputFailed() { return OutputsFailed; }
void ForgetOutputFailure() { OutputsFailed = false; }

}  // namespace km3

// Keyboard, speaker, waits, date, the memory budget and the end of the program.

#include <csignal>
#include <ctime>
#include <deque>
#include <vector>

#include "platform/pcstate.h"
#include "platform/settings.h"

namespace km3 {

namespace {

std::deque<uint8_t> KeyBuffer;   // codes the keyboard has delivered and the program not yet read
int64_t Budget = 0;       // what SetMemoryBudget gave
int64_t FreeMemory = 0;
std::vector<std::function<void(const ProgramEnd&)>> EndSteps;
volatile std::sig_atomic_t LastSignal = 0;

void Buffer(Key key) {
    if (key.Extended) {
        KeyBuffer.push_back(0);
        KeyBuffer.push_back(key.Code);
    } else {
        KeyBuffer.push_back(key.Code);
    }
}

Console& TheConsole() { return *Pc().Screen; }

extern "C" void RecordSignal(int signal) { LastSignal = signal; }

}  // namespace

// ---- Keyboard ----

void ClearKeyboard() { KeyBuffer.clear(); }

uint8_t ReadKey() {
    if (KeyBuffer.empty())
        Buffer(TheConsole().WaitKey(CurrentView()));
    uint8_t code = KeyBuffer.front();
    KeyBuffer.pop_front();
    return code;
}

bool KeyWaiting() {
    if (!KeyBuffer.empty())
        return true;
    if (auto key = TheConsole().PollKey(CurrentView())) {
        Buffer(*key);
        return true;
    }
    return false;
}

void WaitForKey() {
    if (KeyBuffer.empty())
        Buffer(TheConsole().WaitKey(CurrentView()));
}

// ---- Speaker and time ----

void Sound(int hertz) { TheConsole().Bell(hertz); }
void NoSound() {}
void WaitMs(int ms) { TheConsole().Wait(CurrentView(), ms); }
void PresentFrame(int ms) { TheConsole().ShowFrame(CurrentView(), ms); }

void NameCatalogue(std::string_view title) { TheConsole().ShowTitle(std::string(title)); }

// ---- Date ----

DosDate GetDate() {
    const PlatformSettings& settings = Settings();
    if (settings.DateGiven)
        return settings.Date;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return DosDate{static_cast<uint16_t>(local.tm_year + 1900), static_cast<uint16_t>(local.tm_mon + 1),
                   static_cast<uint16_t>(local.tm_mday)};
}

// ---- Memory budget ----

void SetMemoryBudget(int64_t bytes) {
    Budget = bytes;
    FreeMemory = bytes;
}
int64_t MemoryBudget() { return Budget; }
int64_t MemoryAvailable() { return FreeMemory; }

bool TakeMemory(int64_t size) {
    if (size < 0 || size > FreeMemory)
        return false;
    FreeMemory -= size;
    return true;
}

void GiveMemory(int64_t size) { FreeMemory += size; }

MemBlock::MemBlock(size_t size) : Bytes(size) { FreeMemory -= static_cast<int64_t>(size); }

MemBlock MemBlock::Counted(size_t size) {
    MemBlock block;
    block.CountedOnly = size;
    FreeMemory -= static_cast<int64_t>(size);
    return block;
}

MemBlock::MemBlock(MemBlock&& other) noexcept : Bytes(std::move(other.Bytes)), CountedOnly(other.CountedOnly) {
    other.Bytes.clear();
    other.CountedOnly = 0;
}

MemBlock& MemBlock::operator=(MemBlock&& other) noexcept {
    if (this != &other) {
        Release();
        Bytes = std::move(other.Bytes);
        CountedOnly = other.CountedOnly;
        other.Bytes.clear();
        other.CountedOnly = 0;
    }
    return *this;
}

MemBlock::~MemBlock() { Release(); }

void MemBlock::Release() {
    FreeMemory += static_cast<int64_t>(Bytes.size() + CountedOnly);
    CountedOnly = 0;
    Bytes.clear();
    Bytes.shrink_to_fit();
}

// ---- End of the program ----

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

int PendingSignal() { return LastSignal; }

// A process starts with no handler of its own, so the program always installs these.
// A test process may already have one from its harness (a fuzzing engine stops on
// Ctrl-C and SIGTERM and reports what it found); that one is left in place, since
// recording the signal instead would end the target as if it had failed.
void InstallSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = RecordSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction before {};
        if (sigaction(signal, nullptr, &before) != 0)
            continue;
        bool someoneElses = (before.sa_flags & SA_SIGINFO) != 0 ||
                            (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN &&
                             before.sa_handler != RecordSignal);
        if (!someoneElses)
            sigaction(signal, &action, nullptr);
    }
}

void EndBySignal(int signal) {
    ProgramEnd end;
    end.ExitCode = 0;
    end.Status = 128 + signal;
    end.BySignal = true;
    throw end;
}

}  // namespace km3

// Fault handlers that give the terminal back, the note of a resume, and the signals
// held while the console works.

#include "platform/terminal/signals.h"

#include "platform/pc/signals.h"

#include <algorithm>
#include <array>
#include <csignal>
#include <cstring>

#include <pthread.h>
#include <unistd.h>

namespace km3 {

namespace {

constexpr int TerminalFd = STDOUT_FILENO;   // ncurses sets the modes on its output

// ---- What a fault handler needs, prepared while it is safe to do so ----

termios SavedModes;                 // the terminal's modes before ncurses started
bool ModesSaved = false;
std::array<char, 512> ResetBytes;
size_t ResetLength = 0;
volatile sig_atomic_t Continued = 0;   // set on SIGCONT: the screen must be drawn anew

constexpr std::array<int, 6> FaultSignals = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGQUIT};
std::array<struct sigaction, FaultSignals.size()> OldFaultActions;
std::array<bool, FaultSignals.size()> FaultHandled{};
struct sigaction OldContinueAction;

void RestoreTerminalOnFault(int signal) {
    if (ResetLength > 0 && write(TerminalFd, ResetBytes.data(), ResetLength) < 0) {
        // Nothing more can be done from here.
    }
    if (ModesSaved)
        tcsetattr(TerminalFd, TCSANOW, &SavedModes);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void NoteContinue(int) {
    Continued = 1;
}

sigset_t SignalsBefore;             // the mask the console found
bool SignalsHeld = false;

}   // namespace

void PrepareFaultRestore(std::string_view resetBytes, const termios* modes) {
    ResetLength = std::min(resetBytes.size(), ResetBytes.size());
    std::memcpy(ResetBytes.data(), resetBytes.data(), ResetLength);
    ModesSaved = modes != nullptr;
    if (modes != nullptr)
        SavedModes = *modes;
}

void InstallTerminalHandlers() {
    struct sigaction fault {};
    fault.sa_handler = RestoreTerminalOnFault;
    sigemptyset(&fault.sa_mask);
    fault.sa_flags = SA_RESETHAND | SA_NODEFER;
    for (size_t i = 0; i < FaultSignals.size(); ++i) {
        sigaction(FaultSignals[i], nullptr, &OldFaultActions[i]);
        // Ctrl-\ is left to whoever took it; by default it dumps core like a fault.
        if (FaultSignals[i] == SIGQUIT && OldFaultActions[i].sa_handler != SIG_DFL)
            continue;
        FaultHandled[i] = sigaction(FaultSignals[i], &fault, nullptr) == 0;
    }
    struct sigaction resume {};
    resume.sa_handler = NoteContinue;
    sigemptyset(&resume.sa_mask);
    resume.sa_flags = SA_RESTART;
    sigaction(SIGCONT, &resume, &OldContinueAction);
}

void RemoveTerminalHandlers() {
    for (size_t i = 0; i < FaultSignals.size(); ++i) {
        if (FaultHandled[i])
            sigaction(FaultSignals[i], &OldFaultActions[i], nullptr);
        FaultHandled[i] = false;
    }
    sigaction(SIGCONT, &OldContinueAction, nullptr);
}

bool Resumed() { return Continued != 0; }
void ResumeSeen() { Continued = 0; }

void HoldSignals() {
    sigset_t held;
    sigemptyset(&held);
    for (int signal : {SIGWINCH, SIGCONT})
        sigaddset(&held, signal);
    SignalsHeld = pthread_sigmask(SIG_BLOCK, &held, &SignalsBefore) == 0;
}

void ReleaseSignals() {
    if (SignalsHeld)
        pthread_sigmask(SIG_SETMASK, &SignalsBefore, nullptr);
    SignalsHeld = false;
}

void Sleep(pollfd* input, std::optional<std::chrono::steady_clock::duration> limit) {
    timespec time{};
    if (limit) {
        auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(*limit).count();
        time.tv_sec = static_cast<time_t>(ns / 1000000000);
        time.tv_nsec = static_cast<long>(ns % 1000000000);
    }
    // A signal that ends the program and comes between the look and the sleep is
    // not lost: it is held for that moment, and the sleep lets it in.
    sigset_t ending;
    sigemptyset(&ending);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&ending, signal);
    sigset_t outside;
    bool held = pthread_sigmask(SIG_BLOCK, &ending, &outside) == 0;
    const sigset_t* during = SignalsHeld ? &SignalsBefore : held ? &outside : nullptr;
    if (PendingSignal() == 0)
        ppoll(input, input != nullptr ? 1 : 0, limit ? &time : nullptr, during);
    if (held)
        pthread_sigmask(SIG_SETMASK, &outside, nullptr);
}

}

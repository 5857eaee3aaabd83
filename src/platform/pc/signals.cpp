#include "platform/pc/signals.h"

#include <csignal>
#include <initializer_list>

namespace km3 {

namespace {

volatile std::sig_atomic_t LastSignal = 0;

extern "C" void RecordSignal(int signal) { LastSignal = signal; }

}  // namespace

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

}  // namespace km3

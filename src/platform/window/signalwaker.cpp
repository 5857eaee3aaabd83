/*
 * Turns SIGINT, SIGTERM and SIGHUP into SDL events through a thread that waits in ppoll. Block
 * comes first, since Start does nothing unless it succeeded. Stop ends the thread through the pipe
 * and then restores the saved signal mask.
 */
#include "platform/window/signalwaker.h"

#include <SDL.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace km3 {

void SignalWaker::Block() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&set, signal);
    // Threads started later inherit this mask, so start them after Block.
    Blocked = pthread_sigmask(SIG_BLOCK, &set, &Saved) == 0;
}

void SignalWaker::Start(uint32_t wakeEvent) {
    if (!Blocked || pipe2(Pipe, O_CLOEXEC) != 0)
        return;
    WakeEvent = wakeEvent;
    Thread = std::thread([this] { Run(); });
}

void SignalWaker::Stop() {
    if (Thread.joinable()) {
        char stop = 0;
        // An interrupted write is tried again, as the join needs that byte to end.
        while (write(Pipe[1], &stop, 1) < 0 && errno == EINTR) {
        }
        Thread.join();
        close(Pipe[0]);
        close(Pipe[1]);
    }
    if (Blocked)
        pthread_sigmask(SIG_SETMASK, &Saved, nullptr);
    Blocked = false;
}

void SignalWaker::Run() {
    // The signals are let in only inside the poll, where their handler runs.
    sigset_t none;
    sigemptyset(&none);
    for (;;) {
        pollfd stop{Pipe[0], POLLIN, 0};
        int got = ppoll(&stop, 1, nullptr, &none);
        if (got > 0)
            return;
        if (got < 0 && errno == EINTR) {
            SDL_Event event{};
            event.type = WakeEvent;
            SDL_PushEvent(&event);
        }
    }
}

}  // namespace km3

#pragma once
// The program's signals, held back from every thread but one of their own, which
// wakes the window console's wait with an event when one comes: Ctrl-C or a hang-up
// ends the program at once, however long the console sleeps.

#include <pthread.h>
#include <signal.h>

#include <cstdint>
#include <thread>

namespace km3 {

class SignalWaker {
public:
    // Before SDL starts its own threads, so that they hold the signals back too.
    void Block();
    // The thread that takes the signals, pushing an SDL event of type wakeEvent.
    void Start(uint32_t wakeEvent);
    // Ends the thread and lets the signals in again.
    void Stop();

private:
    void Run();

    bool Blocked = false;
    sigset_t Saved{};
    int Pipe[2] = {-1, -1};
    uint32_t WakeEvent = 0;
    std::thread Thread;
};

}  // namespace km3

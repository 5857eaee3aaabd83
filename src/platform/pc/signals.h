#pragma once
// The signals that ask the program to end (SIGINT, SIGTERM, SIGHUP). The handler
// only records the signal; the consoles end the program at their next wait
// (EndBySignal). A console's own signals (the terminal's faults, a change of its
// size) are its own affair, in its folder.

namespace km3 {

// The last signal that asked the program to end, 0 if none.
int PendingSignal();
// Installed by the start-up, the tests' too.
void InstallSignalHandlers();

}

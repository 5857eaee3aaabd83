#pragma once
// The terminal console's signals.
//
// A fault (SIGSEGV, SIGABRT and the like) gives the terminal back before the program
// dies of it. A handler may only make async-signal-safe calls, so the bytes it writes
// and the modes it puts back are prepared at start-up. SIGCONT is noted: after Ctrl-Z
// the screen must be drawn anew.
//
// A change of the terminal's size and a resume are held back while the program runs
// and let in only while the console sleeps: whatever the console looked at before it
// went to sleep cannot change unseen between the look and the sleep. The program's
// own signals (SIGINT, SIGTERM, SIGHUP) are never held back across a call that can
// wait: their handler only notes them, at any time, and the program ends at its next
// wait; the sleep holds them only from its own last look at them until it sleeps.

#include <chrono>
#include <optional>
#include <string_view>

#include <poll.h>
#include <termios.h>

namespace km3 {

// What a fault handler writes to the terminal (attributes off, cursor on, keypad off,
// screen back) and the modes it puts back (none when nullptr).
void PrepareFaultRestore(std::string_view resetBytes, const termios* modes);
// The fault handlers and the note of SIGCONT, and their removal.
void InstallTerminalHandlers();
void RemoveTerminalHandlers();

// SIGCONT came since ResumeSeen.
bool Resumed();
void ResumeSeen();

// The hold of a size change and a resume, for the whole run, and its end.
void HoldSignals();
void ReleaseSignals();
// Until the input (if any) has something, a signal comes or the time (if any) has passed.
void Sleep(pollfd* input, std::optional<std::chrono::steady_clock::duration> limit);

}

// The first parallel port. Whatever the destination, the program sees the BIOS
// status byte: 10h (selected, nothing wrong) when a byte was taken, 30h (selected,
// out of paper) when it could not be, as a printer without paper answers.
//   FILE:path  every byte appended to path, unchanged;
//   LP[:queue] each printout handed to the spooler as one job, when its form feed
//              arrives (or when the program ends), as UTF-8 text;
//   NONE       a printer that is never ready.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/pcstate.h"

extern char** environ;

namespace km3 {

namespace {

constexpr uint8_t Ready = 0x10;
constexpr uint8_t NoPaper = 0x30;

enum class Destination { None, File, Spooler };

Destination Kind = Destination::None;
std::string Target;            // the file, or the spooler's queue (may be empty)
std::string PendingJob;        // bytes of the printout the spooler has not yet had

bool AppendToFile(uint8_t byte) {
    std::string path = ResolvePath(Target);
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool written = ::write(fd, &byte, 1) == 1;
    return ::close(fd) == 0 && written;
}

// Runs lp without a shell, the job on its standard input; true when it took the job.
bool SendToSpooler(const std::string& job) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], 0);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = {"lp"};
    if (!Target.empty()) {
        args.push_back("-d");
        args.push_back(Target);
    }
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    // The spooler starts with no signal held back, whatever the console holds.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    pid_t child = 0;
    int spawned = posix_spawnp(&child, "lp", &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[0]);
    if (spawned != 0) {
        ::close(pipeEnds[1]);
        return false;
    }
    // The spooler gets text: code page 437 as UTF-8, line ends and form feeds kept.
    std::string text;
    for (char c : job) {
        uint8_t byte = static_cast<uint8_t>(c);
        if (byte == 10 || byte == 12 || byte == 13 || byte == 9)
            text += c;
        else
            AppendUtf8(text, Cp437ToUnicode(byte));
    }
    size_t done = 0;
    while (done < text.size()) {
        ssize_t put = ::write(pipeEnds[1], text.data() + done, text.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            break;
        done += static_cast<size_t>(put);
    }
    ::close(pipeEnds[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return done == text.size() && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

void StartPrinter(const std::string& destination) {
    if (destination.rfind("FILE:", 0) == 0) {
        Kind = Destination::File;
        Target = destination.substr(5);
    } else if (destination == "LP" || destination.rfind("LP:", 0) == 0) {
        Kind = Destination::Spooler;
        Target = destination.size() > 3 ? destination.substr(3) : "";
    } else {
        Kind = Destination::None;
    }
    // Printing runs the spooler as a child; a broken pipe must not end the program.
    std::signal(SIGPIPE, SIG_IGN);
}

void PrinterJobEnd() {
    if (Kind == Destination::Spooler && !PendingJob.empty()) {
        std::string job;
        job.swap(PendingJob);
        SendToSpooler(job);
    }
    PendingJob.clear();
}

void StopPrinter() { PrinterJobEnd(); }

uint8_t PrinterSendByte(uint8_t byte) {
    switch (Kind) {
    case Destination::None:
        return NoPaper;
    case Destination::File:
        return AppendToFile(byte) ? Ready : NoPaper;
    case Destination::Spooler:
        PendingJob += static_cast<char>(byte);
        if (byte == 12) {
            std::string job;
            job.swap(PendingJob);
            return SendToSpooler(job) ? Ready : NoPaper;
        }
        return Ready;
    }
    return NoPaper;
}

uint8_t PrinterInitialise() { return PrinterStatus(); }

uint8_t PrinterStatus() { return Kind == Destination::None ? NoPaper : Ready; }

void DosPrinterOutput(uint8_t byte) { PrinterSendByte(byte); }

}  // namespace km3

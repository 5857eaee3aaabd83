// The LP destination's runs of lp.
//
// A run's end is collected by the SIGCHLD handler as soon as it comes, and by every
// call here; both take only the runs of the table, never another child's end.

#include "platform/pc/spooler.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/pc/programend.h"
#include "platform/pc/signals.h"

extern char** environ;

namespace km3 {

namespace {

constexpr int SpoolerWaitMs = 2000;        // what a spooler gets to take a job and answer
constexpr int SpoolerPollMs = 10;
constexpr size_t SaidLimit = 2000;         // of a spooler's standard error, kept per job

struct SpoolerRun {
    volatile sig_atomic_t Pid = 0;         // 0: the slot is free
    volatile sig_atomic_t Ended = 0;
    volatile sig_atomic_t Status = 0;      // as waitpid gives it
    int ErrorFd = -1;                      // what the spooler writes on standard error
};
std::array<SpoolerRun, 16> Runs;
bool ChildHandlerSet = false;
struct sigaction ChildActionBefore;

void CollectEnds() {
    for (auto& run : Runs) {
        pid_t pid = run.Pid;
        int status = 0;
        if (pid > 0 && run.Ended == 0 && ::waitpid(pid, &status, WNOHANG) == pid) {
            run.Status = status;
            run.Ended = 1;
        }
    }
}

void CollectEndsOnSignal(int) {
    int saved = errno;
    CollectEnds();
    errno = saved;
}

void SetChildHandler() {
    if (ChildHandlerSet)
        return;
    struct sigaction action {};
    action.sa_handler = CollectEndsOnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_NOCLDSTOP;
    ChildHandlerSet = sigaction(SIGCHLD, &action, &ChildActionBefore) == 0;
}

void RemoveChildHandler() {
    if (ChildHandlerSet)
        sigaction(SIGCHLD, &ChildActionBefore, nullptr);
    ChildHandlerSet = false;
}

// Bytes a program wrote, as indented lines that show nothing but text.
std::string PrintableLines(const std::string& said) {
    std::string text = "  ";
    for (char c : said) {
        if (c == '\n') {
            text += "\n  ";
            continue;
        }
        auto byte = static_cast<unsigned char>(c);
        if (byte == '\t' || byte >= 0x20)
            text += byte == 0x7F ? '?' : c;
        else if (byte != '\r')
            text += '?';
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

std::string Said(int fd) {
    std::string said(SaidLimit, '\0');
    ssize_t got = ::pread(fd, said.data(), said.size(), 0);
    said.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return PrintableLines(said);
}

bool TookTheJob(const SpoolerRun& run) {
    int status = static_cast<int>(run.Status);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Why an ended run failed, with what it said; for a run that took its job, what it
// said, if anything.
std::string EndedRunFault(const SpoolerRun& run) {
    int status = static_cast<int>(run.Status);
    std::string said = Said(run.ErrorFd);
    std::string reason;
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        reason = "lp ended with status " + std::to_string(WEXITSTATUS(status));
    else if (WIFSIGNALED(status))
        reason = "lp was ended by signal " + std::to_string(WTERMSIG(status));
    if (said.empty())
        return reason;
    return reason.empty() ? "lp said:\n" + said : reason + "; lp said:\n" + said;
}

void FreeRun(SpoolerRun& run) {
    if (run.ErrorFd >= 0)
        ::close(run.ErrorFd);
    run.ErrorFd = -1;
    run.Ended = 0;
    run.Pid = 0;
}

int MemoryFile(const char* name) { return static_cast<int>(::memfd_create(name, MFD_CLOEXEC)); }

// Starts lp without a shell, the job (as text) on its standard input and its
// standard error kept; the slot of the run, or nullptr with why not.
SpoolerRun* StartSpooler(const std::string& job, const std::string& queue, std::string& why) {
    SpoolerRun* slot = nullptr;
    for (auto& run : Runs)
        if (run.Pid == 0 && slot == nullptr)
            slot = &run;
    if (slot == nullptr) {
        why = std::to_string(Runs.size()) + " earlier printouts are still with lp";
        return nullptr;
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
    // The job lies in memory, not in a pipe, so that writing it never waits for lp.
    int jobFd = MemoryFile("km3-job");
    int errorFd = MemoryFile("km3-lp-said");
    bool written = jobFd >= 0 && errorFd >= 0 &&
                   ::write(jobFd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                   ::lseek(jobFd, 0, SEEK_SET) == 0;
    if (!written) {
        why = "cannot keep the job for lp: " + std::string(std::strerror(errno));
        if (jobFd >= 0)
            ::close(jobFd);
        if (errorFd >= 0)
            ::close(errorFd);
        return nullptr;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, jobFd, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, errorFd, 2);
    std::vector<std::string> args = {"lp"};
    if (!queue.empty()) {
        args.push_back("-d");
        args.push_back(queue);
    }
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    // The spooler starts with no signal held back and a broken pipe as it always is,
    // in a process group of its own: the keys that end the program do not end the
    // job it was handed.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    SetChildHandler();
    pid_t child = 0;
    int spawned = posix_spawnp(&child, "lp", &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(jobFd);
    if (spawned != 0) {
        ::close(errorFd);
        why = "cannot run lp: " + std::string(std::strerror(spawned));
        return nullptr;
    }
    slot->ErrorFd = errorFd;
    slot->Ended = 0;
    slot->Pid = child;
    return slot;
}

void PauseForSpooler(int ms) {
    timespec time{0, static_cast<long>(ms) * 1000000L};
    ::ppoll(nullptr, 0, &time, nullptr);
}

}  // namespace

// The job is waited for at most SpoolerWaitMs.
std::string HandToSpooler(const std::string& job, const std::string& queue, bool signalsEnd,
                          const SpoolerNote& note) {
    TakeEndedRuns(note);
    std::string why;
    SpoolerRun* run = StartSpooler(job, queue, why);
    if (run == nullptr)
        return why;
    for (int waited = 0; waited < SpoolerWaitMs; waited += SpoolerPollMs) {
        CollectEnds();
        if (run->Ended != 0)
            break;
        if (int signal = PendingSignal(); signal != 0) {
            if (signalsEnd)
                EndBySignal(signal);
            break;
        }
        PauseForSpooler(SpoolerPollMs);
    }
    CollectEnds();
    if (run->Ended == 0)
        return "";   // the job goes on without the program; its end is collected later
    std::string fault = EndedRunFault(*run);
    bool took = TookTheJob(*run);
    FreeRun(*run);
    if (!took)
        return fault;
    if (!fault.empty())
        note(fault, false);
    return "";
}

void TakeEndedRuns(const SpoolerNote& note) {
    CollectEnds();
    for (auto& run : Runs)
        if (run.Pid > 0 && run.Ended != 0) {
            if (std::string fault = EndedRunFault(run); !fault.empty())
                note(fault, !TookTheJob(run));
            FreeRun(run);
        }
}

int LeaveSpoolerRuns() {
    int left = 0;
    for (auto& run : Runs)
        if (run.Pid > 0) {
            ++left;
            FreeRun(run);   // the spooler goes on alone; the system collects its end
        }
    RemoveChildHandler();
    return left;
}

}  // namespace km3

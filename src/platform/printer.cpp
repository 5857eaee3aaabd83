// The first parallel port. Whatever the destination, the program sees the BIOS
// status byte: 10h (selected, nothing wrong) when a byte was taken, 30h (selected,
// out of paper) when it could not be, as a printer without paper answers.
//   FILE:path  every byte appended to path, unchanged;
//   LP[:queue] each printout handed to the spooler as one job, when its form feed
//              arrives (or when the program ends), as UTF-8 text;
//   NONE       a printer that is never ready.
//
// Mended: nothing here waits without a bound. A destination is opened and written
// without blocking: a FIFO that no program reads, a full pipe or a busy device
// answers "out of paper" at once, and the program's retries and its not-ready box
// take over. The spooler is waited for at most SpoolerWaitMs, and a signal that ends
// the program cuts that wait short; a job it has not finished by then goes on
// without the program, and its end is collected when it comes, so that no finished
// spooler is left as a zombie. The spooler's standard error never reaches the
// screen: it is kept, with the reason of every printout that failed, and told on
// standard error once the terminal has been given back (WritePrinterReport).

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/pcstate.h"

extern char** environ;

namespace km3 {

namespace {

constexpr uint8_t Ready = 0x10;
constexpr uint8_t NoPaper = 0x30;
constexpr int SpoolerWaitMs = 2000;        // what a spooler gets to take a job and answer
constexpr int SpoolerPollMs = 10;
constexpr size_t SaidLimit = 2000;         // of a spooler's standard error, kept per job

enum class Destination { None, File, Spooler };

Destination Kind = Destination::None;
std::string Given;             // the destination as the user named it, for the report
std::string Target;            // the file, or the spooler's queue (may be empty)
std::string PendingJob;        // bytes of the printout the spooler has not yet had
int FileFd = -1;               // the FILE destination, open while a printout runs

// ---- What went wrong, for the report at the end ----

struct Trouble {
    std::string Reason;        // one line, or a line and what the spooler said
    bool Failed = true;        // false: the spooler took the printouts, and said this
    int Printouts = 0;
};
std::vector<Trouble> Troubles; // each reason once, in the order they came
std::string Refusal;           // why the last byte of this printout was not taken
int Unfinished = 0;            // jobs the spooler had not finished when the program ended

void NoteTrouble(const std::string& reason, bool failed = true) {
    for (auto& trouble : Troubles)
        if (trouble.Reason == reason && trouble.Failed == failed) {
            ++trouble.Printouts;
            return;
        }
    Troubles.push_back(Trouble{reason, failed, 1});
}

std::string SystemReason(int error) { return std::strerror(error); }

// ---- FILE: ----

void CloseFileDestination() {
    if (FileFd >= 0)
        ::close(FileFd);
    FileFd = -1;
}

// Empty when the byte was taken, else why not.
std::string AppendToFile(uint8_t byte) {
    if (FileFd < 0) {
        std::string path = ResolvePath(Target);
        FileFd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0644);
        if (FileFd < 0) {
            int error = errno;
            struct stat info {};
            if (error == ENXIO && ::stat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode))
                return SystemReason(error) + " (no program reads the FIFO)";
            return SystemReason(error);
        }
    }
    ssize_t put = ::write(FileFd, &byte, 1);
    if (put == 1)
        return "";
    int error = put < 0 ? errno : EIO;
    // A destination that is only busy stays open (a FIFO's reader must not see an
    // end); after a fault, whatever comes next opens it again.
    if (error == EAGAIN || error == EWOULDBLOCK)
        return "the destination takes no more bytes now";
    CloseFileDestination();
    return SystemReason(error);
}

// ---- LP: the spooler's runs ----
//
// A run's end is collected by the SIGCHLD handler as soon as it comes, and by every
// call here; both take only the runs of the table, never another child's end.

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

// The runs that ended since the last look: their faults go into the report.
void TakeEndedRuns() {
    CollectEnds();
    for (auto& run : Runs)
        if (run.Pid > 0 && run.Ended != 0) {
            if (std::string fault = EndedRunFault(run); !fault.empty())
                NoteTrouble(fault, !TookTheJob(run));
            FreeRun(run);
        }
}

int MemoryFile(const char* name) { return static_cast<int>(::memfd_create(name, MFD_CLOEXEC)); }

// Starts lp without a shell, the job (as text) on its standard input and its
// standard error kept; the slot of the run, or nullptr with why not.
SpoolerRun* StartSpooler(const std::string& job, std::string& why) {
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
        why = "cannot keep the job for lp: " + SystemReason(errno);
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
    if (!Target.empty()) {
        args.push_back("-d");
        args.push_back(Target);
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
        why = "cannot run lp: " + SystemReason(spawned);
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

// Hands a job to the spooler and waits for its answer, at most SpoolerWaitMs. Empty
// when the spooler took the job or is still at it, else why not. A signal that ends
// the program ends it at once (signalsEnd), or only the wait.
std::string HandToSpooler(const std::string& job, bool signalsEnd) {
    TakeEndedRuns();
    std::string why;
    SpoolerRun* run = StartSpooler(job, why);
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
        NoteTrouble(fault, false);
    return "";
}

void EndPrintout(bool signalsEnd) {
    // A printout whose last byte was refused failed; what the spooler refused is not
    // handed to it once more.
    if (!Refusal.empty()) {
        NoteTrouble(Refusal);
        Refusal.clear();
        PendingJob.clear();
    }
    if (Kind == Destination::Spooler && !PendingJob.empty()) {
        std::string job;
        job.swap(PendingJob);
        if (std::string why = HandToSpooler(job, signalsEnd); !why.empty())
            NoteTrouble(why);
    }
    PendingJob.clear();
    CloseFileDestination();
}

uint8_t Answer(std::string why) {
    Refusal = std::move(why);
    return Refusal.empty() ? Ready : NoPaper;
}

}  // namespace

void StartPrinter(const std::string& destination) {
    CloseFileDestination();
    PendingJob.clear();
    Refusal.clear();
    Troubles.clear();
    Unfinished = 0;
    Given = destination;
    if (destination.rfind("FILE:", 0) == 0) {
        Kind = Destination::File;
        Target = destination.substr(5);
    } else if (destination == "LP" || destination.rfind("LP:", 0) == 0) {
        Kind = Destination::Spooler;
        Target = destination.size() > 3 ? destination.substr(3) : "";
    } else {
        Kind = Destination::None;
    }
    // A FIFO or a spooler whose reader went away must not end the program.
    std::signal(SIGPIPE, SIG_IGN);
}

void PrinterJobEnd() { EndPrintout(true); }

void StopPrinter() {
    // After a signal the program ends at once: a printout it cut short is not handed on.
    if (PendingSignal() != 0)
        PendingJob.clear();
    EndPrintout(false);
    TakeEndedRuns();
    for (auto& run : Runs)
        if (run.Pid > 0) {
            ++Unfinished;
            FreeRun(run);   // the spooler goes on alone; the system collects its end
        }
    RemoveChildHandler();
}

void WritePrinterReport() {
    for (const auto& trouble : Troubles)
        std::fprintf(stderr, "km3: printer %s: %d printout%s %s: %s\n", Given.c_str(), trouble.Printouts,
                     trouble.Printouts == 1 ? "" : "s", trouble.Failed ? "failed" : "printed", trouble.Reason.c_str());
    if (Unfinished > 0)
        std::fprintf(stderr, "km3: printer %s: lp had not finished %d printout%s when km3 ended\n", Given.c_str(),
                     Unfinished, Unfinished == 1 ? "" : "s");
    Troubles.clear();
    Unfinished = 0;
}

uint8_t PrinterSendByte(uint8_t byte) {
    switch (Kind) {
    case Destination::None:
        return NoPaper;
    case Destination::File: {
        uint8_t status = Answer(AppendToFile(byte));
        // The form feed ends a printout: a program reading a FIFO sees its end.
        if (byte == 12 && status == Ready)
            CloseFileDestination();
        return status;
    }
    case Destination::Spooler:
        if (byte != 12) {
            PendingJob += static_cast<char>(byte);
            return Answer("");
        }
        // The form feed hands the printout over; one the spooler refused stays, to be
        // tried again when the form feed is sent again.
        PendingJob += static_cast<char>(byte);
        if (std::string why = HandToSpooler(PendingJob, true); !why.empty()) {
            PendingJob.pop_back();
            return Answer(why);
        }
        PendingJob.clear();
        return Answer("");
    }
    return NoPaper;
}

uint8_t PrinterInitialise() { return PrinterStatus(); }

uint8_t PrinterStatus() { return Kind == Destination::None ? NoPaper : Ready; }

void DosPrinterOutput(uint8_t byte) { PrinterSendByte(byte); }

}  // namespace km3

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
// take over. The spooler is waited for at most SpoolerWaitMs (spooler.cpp), and a
// signal that ends the program cuts that wait short; a job it has not finished by
// then goes on without the program, and its end is collected when it comes, so that
// no finished spooler is left as a zombie. The spooler's standard error never
// reaches the screen: it is kept, with the reason of every printout that failed, and
// told on standard error once the terminal has been given back (WritePrinterReport).

#include "platform/pc/printerport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/pc/files.h"
#include "platform/pc/signals.h"
#include "platform/pc/spooler.h"

namespace km3 {

namespace {

constexpr uint8_t Ready = 0x10;
constexpr uint8_t NoPaper = 0x30;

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

// A reason for the report, counted once per printout; the spooler's runs note
// what they say here too.
void NoteTrouble(const std::string& reason, bool failed = true) {
    for (auto& trouble : Troubles)
        if (trouble.Reason == reason && trouble.Failed == failed) {
            ++trouble.Printouts;
            return;
        }
    Troubles.push_back(Trouble{reason, failed, 1});
}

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
                return std::string(std::strerror(error)) + " (no program reads the FIFO)";
            return std::strerror(error);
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
    return std::strerror(error);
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
        if (std::string why = HandToSpooler(job, Target, signalsEnd, NoteTrouble); !why.empty())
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
    TakeEndedRuns(NoteTrouble);
    Unfinished += LeaveSpoolerRuns();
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
        if (std::string why = HandToSpooler(PendingJob, Target, true, NoteTrouble); !why.empty()) {
            PendingJob.pop_back();
            return Answer(why);
        }
        PendingJob.clear();
        return Answer("");
    }
    return NoPaper;
}

void StartPrinterForTests(const std::string& destination) { StartPrinter(destination); }

uint8_t PrinterInitialise() { return PrinterStatus(); }

uint8_t PrinterStatus() { return Kind == Destination::None ? NoPaper : Ready; }

void DosPrinterOutput(uint8_t byte) { PrinterSendByte(byte); }

}  // namespace km3

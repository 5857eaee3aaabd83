// km3tool: the authoring tool of the catalogue's archive. This file only reads
// the command line and hands it to a verb; the verbs live in km3toollib.

#include "tools/archive/verbs.h"
#include "tools/check/check.h"
#include "tools/generate/generate.h"
#include "tools/km3tool.h"
#include "tools/web/export.h"
#include "tools/web/site.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <exception>
#include <iostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace {

using km3::UsageFailure;

// Arguments is more than help text: for the verbs without options, ArgumentNames splits it at
// blanks and RunVerb takes the number of parts as the number of arguments required.
struct VerbRec {
    std::string_view Name;
    std::string_view Arguments;
    std::string_view Summary;
    std::string_view Details;   // the verb's own help, after its usage line
};

// The order here is the order of the help. A new row also needs its branch in RunVerb; without one
// the verb would pass the argument count, do nothing and end with status 0.
const VerbRec Verbs[] = {
    {"build", "SRC_DIR OUT.DAT", "word-code the sources of SRC_DIR into the archive OUT.DAT",
     "Word-codes every SRC_DIR/<Name>.txt into its data file with one shared dictionary\n"
     "PT3.BIG, compresses SRC_DIR/Kelmarn.pbm (or Kelmarn.png) into KELMARN.BIG, copies\n"
     "every SRC_DIR/<Name>.bin unchanged, and writes the archive OUT.DAT only when all\n"
     "succeeded. Refuses what the format cannot hold, and sources without one of the\n"
     "program's data files.\n"},
    {"list", "ARCHIVE", "list the members: number, name, size and offset",
     "Prints one line per member of ARCHIVE: its number, name, size and offset.\n"},
    {"extract", "ARCHIVE DIR", "write every member's bytes to DIR/<name>",
     "Writes every member of ARCHIVE, unchanged, to DIR/<name as stored>.\n"},
    {"decode", "ARCHIVE MEMBER", "print the records of a data file in source form",
     "Prints the records of the data file MEMBER (any letter case) in the source form:\n"
     "one record a line, control bytes as {N}.\n"},
    {"logo", "ARCHIVE OUT", "write the logo picture KELMARN.BIG as a PNG (or PBM)",
     "Decodes the logo as the program draws it and writes the 640 x 200 picture to OUT:\n"
     "a PBM file when OUT ends in .pbm, otherwise a PNG.\n"},
    {"check", "ARCHIVE", "report everything in ARCHIVE the program cannot show",
     "Checks the catalogue against what the program relies on and prints one line per\n"
     "problem, naming the member and record, and the memory the catalogue needs when\n"
     "that is more than the program's default budget. Exit status 0 when clean, 1 when not.\n"},
    {"generate", "OUT_DIR [--seed=N]", "write a catalogue at the format's limits to OUT_DIR",
     "Writes a synthetic catalogue at the format's limits (files just under 64 KB, a\n"
     "dictionary of close to 16,383 words, a 500-record device table) as OUT_DIR/KM3.DAT.\n"
     "The same seed always gives the same archive (default seed 1).\n"},
    {"site", "ARCHIVE DIR [--pc-look] [--program=WEBDIR]", "write the catalogue as a web site to DIR",
     "Writes every menu, document, category and device page of ARCHIVE as linked HTML\n"
     "pages with the searches, into DIR (written whole or not at all; DIR may be\n"
     "missing, empty or a site written before that holds only the files km3tool wrote\n"
     "there, as its .km3site lists them; a link is followed to the folder it leads to).\n"
     "The root, the current folder and a folder that holds ARCHIVE are refused.\n"
     "  --pc-look   add the PC font and its licence notice and show the pages in it\n"
     "  --program=WEBDIR  add program.html, km3 itself in the browser on the site's\n"
     "              archive, from km3's web build in WEBDIR (scripts/build-web); an\n"
     "              installed km3 that holds its web build adds it without this\n"},
    {"export", "ARCHIVE [OPTION]...", "write the catalogue as JSON, its devices as CSV",
     "Writes to standard output, or to FILE through a temporary file and a rename.\n"
     "  --format=json   the whole catalogue, in the form doc/export-schema.json describes\n"
     "  --format=csv    the device table (RFC 4180, UTF-8), one row per device\n"
     "  --what=devices|catalogue   what JSON holds (CSV holds the devices only)\n"
     "  -o FILE         write FILE instead of standard output (- for standard output);\n"
     "                  the archive itself is refused\n"
     "A CSV cell that begins with =, +, -, @, a tab or a carriage return is written with\n"
     "a ' before it, so that a spreadsheet shows it as text; figures such as -5, +5 V,\n"
     "-40/85°C and -0.5 to 7 V stay as they are. JSON holds every value as it is.\n"},
};

std::string UsageLine(const VerbRec& verb) {
    return "km3tool " + std::string(verb.Name) + " " + std::string(verb.Arguments);
}

void WriteHelp(std::ostream& out) {
    out << "km3tool " << km3::ToolVersion << ": builds and reads the catalogue's archive KM3.DAT\n\n"
        << "Usage:\n";
    // Pads the usage line to 37 characters so that the summaries line up: "km3tool list ARCHIVE"
    // has 20 and gets 17 blanks. A line of 37 or more gets a single blank, which also keeps the
    // subtraction from wrapping below zero.
    for (const VerbRec& verb : Verbs)
        out << "  " << UsageLine(verb) << std::string(UsageLine(verb).size() < 37 ? 37 - UsageLine(verb).size() : 1, ' ')
            << verb.Summary << "\n";
    out << "  km3tool VERB --help                  help on one verb\n"
        << "  km3tool --help | --version\n\n"
        << "A data file's source is SRC_DIR/<Name>.txt (Messages.Pro.txt), one record a line;\n"
        << "SRC_DIR/Kelmarn.pbm (or .png) is the logo, SRC_DIR/<Name>.bin a member copied\n"
        << "unchanged.\n"
        << "Exit status: 0 done, 1 a fault (\"km3tool: FILE:LINE: ...\"), 2 a wrong command line.\n";
}

// The match is exact, letter case included. The pointer leads into the static table, so it stays
// valid; RunTool also relies on nullptr for an empty name to choose the general help.
const VerbRec* FindVerb(std::string_view name) {
    for (const VerbRec& verb : Verbs)
        if (verb.Name == name)
            return &verb;
    return nullptr;
}

std::vector<std::string> ArgumentNames(const VerbRec& verb) {
    std::vector<std::string> names;
    for (size_t start = 0; start < verb.Arguments.size();) {
        // The last name has no blank after it, so find gives npos and min turns that into the end
        // of the text. For "ARCHIVE MEMBER" the parts are 0 to 7 and 8 to 14; start then becomes
        // 15 and the loop ends.
        size_t end = std::min(verb.Arguments.find(' ', start), verb.Arguments.size());
        names.emplace_back(verb.Arguments.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

// "list takes one argument, ARCHIVE", "decode takes two arguments, ARCHIVE and MEMBER".
std::string ArgumentsWanted(const VerbRec& verb) {
    std::vector<std::string> names = ArgumentNames(verb);
    // Indexed by the number of names; from four names on the number itself is written in figures.
    const char* const counts[] = {"no argument", "one argument, ", "two arguments, ", "three arguments, "};
    std::string wanted = std::string(verb.Name) + " takes " +
                         (names.size() < std::size(counts) ? counts[names.size()] : std::to_string(names.size()) + " arguments, ");
    // The last name is joined with "and", those between with a comma: three names read "A, B and
    // C".
    for (size_t i = 0; i < names.size(); ++i)
        wanted += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return wanted;
}

uint32_t SeedOf(const std::string& option) {
    std::string digits = option.substr(7);
    // Nine digits at most keep the value to 999,999,999, which fits 32 bits, so neither stoul nor
    // the cast can overflow. Signs and blanks are refused because only digits may follow the
    // equals sign.
    if (option.rfind("--seed=", 0) != 0 || digits.empty() || digits.size() > 9 ||
        digits.find_first_not_of("0123456789") != std::string::npos)
        throw UsageFailure{"generate", "malformed seed \"" + option + "\""};
    return static_cast<uint32_t>(std::stoul(digits));
}

// Needs at least the verb's name in args, which RunTool makes sure of. The result is the exit
// status; a wrong command line leaves as a UsageFailure instead.
int RunVerb(const std::vector<std::string>& args) {
    const VerbRec* verb = FindVerb(args[0]);
    if (!verb)
        throw UsageFailure{"", "unknown verb \"" + args[0] + "\""};
    // Tested before any argument count, so "list --help" prints help rather than taking --help for
    // an archive's name. It counts only as the sole argument after the verb.
    if (args.size() == 2 && (args[1] == "--help" || args[1] == "-h")) {
        std::cout << "usage: " << UsageLine(*verb) << "\n\n" << verb->Details;
        return 0;
    }
    if (verb->Name == "generate") {
        // The count includes the verb itself: 2 is OUT_DIR alone, 3 adds the seed.
        if (args.size() != 2 && args.size() != 3)
            throw UsageFailure{args[0], "generate takes OUT_DIR and an optional --seed=N"};
        return km3::RunGenerate(args[1], args.size() == 3 ? SeedOf(args[2]) : km3::DefaultGenerateSeed);
    }
    // These two take options, so they get the arguments after the verb uncounted and sort them out
    // themselves.
    if (verb->Name == "site" || verb->Name == "export") {
        std::vector<std::string> rest(args.begin() + 1, args.end());
        return verb->Name == "site" ? km3::RunSiteCommand(rest) : km3::RunExportCommand(rest);
    }
    // This count is what makes args[1] and args[2] below valid to read: decode names two
    // arguments, so args must hold three entries.
    if (args.size() != 1 + ArgumentNames(*verb).size())
        throw UsageFailure{args[0], ArgumentsWanted(*verb)};
    // The one verb from here on whose own result becomes the exit status. The branches after it
    // fall through to 0, so a failure in them has to arrive as an exception.
    if (verb->Name == "check")
        return km3::RunCheck(args[1], std::cout);
    if (verb->Name == "build")
        km3::BuildCatalog(args[1], args[2], std::cout, std::cerr);
    else if (verb->Name == "list")
        km3::ListArchive(args[1], std::cout);
    else if (verb->Name == "extract")
        km3::ExtractArchive(args[1], args[2], std::cout, std::cerr);
    else if (verb->Name == "decode")
        km3::DecodeMember(args[1], args[2], std::cout);
    else if (verb->Name == "logo")
        km3::ExtractLogo(args[1], args[2], std::cout, std::cerr);
    return 0;
}

// Mended: a standard stream that is closed at start is held open on /dev/null, so
// that no file the verb opens can take its number and receive its lines; the
// standard output is then known to be unwritable.
bool HoldStandardStreams() {
    bool outputOpen = true;
    for (int fd = 0; fd <= 2; ++fd) {
        // F_GETFD changes nothing and fails with EBADF when the descriptor is not open, so an open
        // stream is left as it is.
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // open takes the lowest free number. As the loop goes upwards, the lower ones are already
        // filled and the result is normally fd itself; the dup2 below covers any other number.
        int held = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (held >= 0 && held != fd) {
            ::dup2(held, fd);
            ::close(held);
        }
        // Writes to descriptor 1 will now succeed on /dev/null, so the loss has to be remembered
        // here for Finished to report it.
        if (fd == 1)
            outputOpen = false;
    }
    return outputOpen;
}

// The standard output, written with write(2), keeping the reason of the first write
// that failed: a long output (an export) fails long before the last flush, and the
// errno of that moment is gone by then.
class StandardOutputBuffer : public std::streambuf {
public:
    StandardOutputBuffer() { setp(Buffer.data(), Buffer.data() + Buffer.size()); }
    int WriteError = 0;   // errno of the failed write, or 0

protected:
    // Called when the buffer is full. Drain empties it first, which makes room for ch; an eof as
    // ch means only emptying, and not_eof then turns it into a value that does not read as
    // failure.
    int_type overflow(int_type ch) override {
        if (!Drain())
            return traits_type::eof();
        if (!traits_type::eq_int_type(ch, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(ch);
            pbump(1);
        }
        return traits_type::not_eof(ch);
    }
    int sync() override { return Drain() ? 0 : -1; }

private:
    // Writes out the buffer and reports whether all writes so far succeeded. The first error
    // sticks: once WriteError is set, nothing more is written and every later call returns false.
    bool Drain() {
        const char* from = pbase();
        while (from < pptr() && WriteError == 0) {
            // write may take only part of the bytes: if 40,000 of 65,536 go out, the next round
            // starts at byte 40,000.
            ssize_t put = ::write(1, from, static_cast<size_t>(pptr() - from));
            // A signal interrupted the call before anything was written, so the same bytes are
            // tried again.
            if (put < 0 && errno == EINTR)
                continue;
            // A result of 0 sets no errno and would keep the loop from moving on, so it is
            // recorded as a full device.
            if (put <= 0)
                WriteError = put < 0 ? errno : ENOSPC;
            else
                from += put;
        }
        // The buffer is emptied after a failure too; what could not be written is dropped, and the
        // error is what remains of it.
        setp(Buffer.data(), Buffer.data() + Buffer.size());
        return WriteError == 0;
    }
    std::array<char, 65536> Buffer{};
};

StandardOutputBuffer StandardOutput;

// Mended: what the verb wrote must have reached the standard output whole; when it
// did not (a full disk, a closed output), that is a fault, not a success.
int Finished(int status, bool outputOpen) {
    // The flush reaches sync, and a failed Drain there sets the stream's bad bit, so good() below
    // covers the last bytes as well as the earlier ones.
    std::cout.flush();
    if (outputOpen && std::cout.good())
        return status;
    // With the output closed at start, the writes went to /dev/null and left WriteError at 0, so
    // EBADF supplies the reason.
    int error = outputOpen ? StandardOutput.WriteError : EBADF;
    std::cerr << "km3tool: cannot write the standard output"
              << (error != 0 ? std::string(": ") + std::strerror(error) : std::string()) << "\n";
    return 1;
}

// Turns every outcome it catches into an exit status: 2 for a wrong command line, 1 for a fault,
// otherwise what the verb returned. UsageFailure and ToolFailure do not derive from
// std::exception, so each needs its own handler.
int RunTool(const std::vector<std::string>& args) {
    try {
        if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
            WriteHelp(std::cout);
            return 0;
        }
        if (args.size() == 1 && args[0] == "--version") {
            std::cout << "km3tool " << km3::ToolVersion << "\n";
            return 0;
        }
        // Both fields empty: the handler prints no message, finds no verb and writes the whole
        // help to the standard error.
        if (args.empty())
            throw UsageFailure{"", ""};
        return RunVerb(args);
    } catch (const UsageFailure& usage) {
        if (!usage.Text.empty())
            std::cerr << "km3tool: " << usage.Text << "\n";
        // A fault tied to a known verb gets just that verb's usage line; an unknown verb is thrown
        // with an empty name and so gets the general help.
        if (const VerbRec* verb = FindVerb(usage.Verb))
            std::cerr << "usage: " << UsageLine(*verb) << "\n";
        else
            WriteHelp(std::cerr);
        return 2;
    } catch (const km3::ToolFailure& failure) {
        // The standard output is buffered and the standard error is not; flushing first keeps the
        // verb's lines ahead of the message when both go to the same place.
        std::cout.flush();
        std::cerr << "km3tool: " << failure.Text << "\n";
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "km3tool: " << error.what() << "\n";
        return 1;
    }
}

}   // namespace

int main(int argc, char** argv) {
    // Has to come before anything opens a file, since a newly opened file would take a closed
    // stream's number.
    bool outputOpen = HoldStandardStreams();
    // Swapped in before the first output, so that every byte sent to std::cout passes through the
    // buffer that records write errors.
    std::streambuf* original = std::cout.rdbuf(&StandardOutput);
    if (::isatty(1))   // lines reach a terminal as they are written
        std::cout.setf(std::ios::unitbuf);
    std::vector<std::string> args(argv + 1, argv + argc);
    int status = RunTool(args);
    // A usage fault keeps its status; its help went to the standard error.
    status = status == 2 ? status : Finished(status, outputOpen);
    // Status 2 goes round Finished and its flush, so this one covers that path.
    std::cout.flush();
    // std::cout is flushed once more at program exit, when StandardOutput has already been
    // destroyed, so it must not still point there.
    std::cout.rdbuf(original);
    return status;
}

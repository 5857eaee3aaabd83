// km3tool: the authoring tool of the catalogue's archive. This file only reads
// the command line and hands it to a verb; the verbs live in km3toollib.

#include "km3tool.h"
#include "verbs.h"

#include <algorithm>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using km3::UsageFailure;

struct VerbRec {
    std::string_view Name;
    std::string_view Arguments;
    std::string_view Summary;
};

const VerbRec Verbs[] = {
    {"build", "SRC_DIR OUT.DAT", "word-code the sources of SRC_DIR into the archive OUT.DAT"},
    {"list", "ARCHIVE", "list the members: number, name, size and offset"},
    {"extract", "ARCHIVE DIR", "write every member's bytes to DIR/<name>"},
    {"decode", "ARCHIVE MEMBER", "print the records of a data file in source form"},
    {"logo", "ARCHIVE OUT.pbm", "write the logo picture KELMARN.BIG as a PBM file"},
};

std::string UsageLine(const VerbRec& verb) {
    return "km3tool " + std::string(verb.Name) + " " + std::string(verb.Arguments);
}

void WriteHelp(std::ostream& out) {
    out << "km3tool " << km3::ToolVersion << ": builds and reads the catalogue's archive KM3.DAT\n\n"
        << "Usage:\n";
    for (const VerbRec& verb : Verbs)
        out << "  " << UsageLine(verb) << std::string(34 - UsageLine(verb).size(), ' ') << verb.Summary
            << "\n";
    out << "  km3tool --help | --version\n\n"
        << "A data file's source is SRC_DIR/<Name>.txt (Messages.Pro.txt), one record a line;\n"
        << "SRC_DIR/Kelmarn.pbm is the logo, SRC_DIR/<Name>.bin a member copied unchanged.\n"
        << "Exit status: 0 done, 1 a fault (\"km3tool: FILE:LINE: ...\"), 2 a wrong command line.\n";
}

const VerbRec* FindVerb(std::string_view name) {
    for (const VerbRec& verb : Verbs)
        if (verb.Name == name)
            return &verb;
    return nullptr;
}

void RunVerb(const std::vector<std::string>& args) {
    const VerbRec* verb = FindVerb(args[0]);
    if (!verb)
        throw UsageFailure{"", "unknown verb \"" + args[0] + "\""};
    size_t wanted =
        1 + static_cast<size_t>(std::count(verb->Arguments.begin(), verb->Arguments.end(), ' ')) + 1;
    if (args.size() != wanted)
        throw UsageFailure{args[0], args[0] + " takes " + std::to_string(wanted - 1) + " arguments"};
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
}

}   // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
            WriteHelp(std::cout);
            return 0;
        }
        if (args.size() == 1 && args[0] == "--version") {
            std::cout << "km3tool " << km3::ToolVersion << "\n";
            return 0;
        }
        if (args.empty())
            throw UsageFailure{"", ""};
        RunVerb(args);
        return 0;
    } catch (const UsageFailure& usage) {
        if (!usage.Text.empty())
            std::cerr << "km3tool: " << usage.Text << "\n";
        if (const VerbRec* verb = FindVerb(usage.Verb))
            std::cerr << "usage: " << UsageLine(*verb) << "\n";
        else
            WriteHelp(std::cerr);
        return 2;
    } catch (const km3::ToolFailure& failure) {
        std::cout.flush();
        std::cerr << "km3tool: " << failure.Text << "\n";
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "km3tool: " << error.what() << "\n";
        return 1;
    }
}

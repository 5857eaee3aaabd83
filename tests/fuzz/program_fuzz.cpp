// The whole program, start-up to the end of a key script, over a catalogue of
// fuzzed texts. The input is parts split by NUL bytes:
//   0      options: bit 0 of the first byte a monochrome display, bit 1 a printer
//          that takes every byte (else one never ready); the rest is a key
//          script (the default one when it cannot be parsed)
//   1...   "N:" and the records of data file N, one a line (each cut to 255
//          characters); files not given hold one record "x"
// Every record is one dictionary word, as the unit tests' disks have them. A run
// ends in a stop of the data (status 1), the Exit item (0) or the end of its keys
// (3), and never with a saved screen left while a main menu is current.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "archive/hugefile.h"
#include "catalog/directory.h"
#include "fuzzsupport.h"
#include "menus/menus.h"
#include "platform/headless/keyscript.h"
#include "platform/start/commandline.h"
#include "shell/startup.h"
#include "testsupport.h"
#include "texts/texts.h"

namespace km3 {
namespace {

constexpr const char* DefaultKeys =
    "C<Down><Enter><Right><Down><Enter>ABCD<Esc><Esc><Esc><Esc>DKM<Enter>Y<Enter>A<Esc><F4>BA<Esc><Esc>CA<Esc>"
    "F<End><PgUp><Esc><F2>A<F1>E1<Enter><PgDn><Enter>D<Enter><Down><Enter>";

// The archive of LoadTextDisk, with a dark logo.
test::Bytes Catalogue(const std::map<int, std::vector<std::string>>& files) {
    std::vector<std::string> words;
    std::map<std::string, uint16_t> numbers;
    std::vector<std::pair<std::string, test::Bytes>> members;
    for (int f = 1; f <= 26; ++f) {
        if (f == DataFile::Dictionary)
            continue;
        auto it = files.find(f);
        std::vector<std::string> texts = it == files.end() ? std::vector<std::string>{"x"} : it->second;
        std::vector<std::vector<uint16_t>> records;
        for (const auto& text : texts) {
            if (text.empty()) {
                records.emplace_back();
                continue;
            }
            auto [at, added] = numbers.emplace(text, static_cast<uint16_t>(words.size() + 1));
            if (added)
                words.push_back(text);
            records.push_back({static_cast<uint16_t>(0xC000 | (at->second & 0x3FFF))});
        }
        members.push_back({UpperName(DataFileNames[f]), test::MakeDataFile(records)});
    }
    members.push_back({"PT3.BIG", test::MakeDictionary(words)});
    members.push_back({"KELMARN.BIG", test::Bytes{0x01, 0x00, 0x04, 0xCB, 0x01}});
    return test::MakeArchive(members);
}

}  // namespace
}  // namespace km3

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace km3;
    static const std::string dir = fuzz::FuzzSubDir("program");
    static bool configured = setenv("XDG_CONFIG_HOME", fuzz::FuzzSubDir("program-config").c_str(), 1) == 0;
    fuzz::Require(configured, "cannot set XDG_CONFIG_HOME");
    std::vector<std::string> parts = fuzz::SplitParts(std::string_view(reinterpret_cast<const char*>(data), size), '\0');
    uint8_t options = parts[0].empty() ? 0 : static_cast<uint8_t>(parts[0][0]);
    bool mono = (options & 1) != 0;
    std::string script = parts[0].empty() ? std::string() : parts[0].substr(1);
    try {
        ParseKeyScript(script);
    } catch (const KeyScriptError&) {
        script.clear();
    }
    if (script.empty())
        script = DefaultKeys;
    std::map<int, std::vector<std::string>> files;
    for (size_t i = 1; i < parts.size(); ++i) {
        size_t colon = parts[i].find(':');
        if (colon == std::string::npos || colon == 0 || colon > 2)
            continue;
        int fileNo = std::atoi(parts[i].substr(0, colon).c_str());
        if (fileNo >= 1 && fileNo <= 26 && fileNo != DataFile::Dictionary)
            files[fileNo] = fuzz::RecordLines(parts[i].substr(colon + 1));
    }
    test::WriteFile(dir + "/KM3.DAT", Catalogue(files));
    std::error_code error;
    std::filesystem::remove(dir + "/KM3.USR", error);

    test::StartMachine(DefaultMemory, script, dir);
    if (mono)
        SetVideoMode(7);
    if ((options & 2) != 0)
        StartPrinterForTests("FILE:/dev/null");
    ProgramEnd end;
    try {
        RunProgram();
    } catch (const ProgramEnd& stop) {
        end = stop;
    }
    fuzz::Require(end.Status == 0 || end.Status == 1 || end.Status == 3,
                  "the program ended with a status other than 0, 1 or 3");
    RunEndSteps(end);
    // KM3_FUZZ_VERBOSE=1 shows how a run ended, for looking into an input.
    static const bool verbose = std::getenv("KM3_FUZZ_VERBOSE") != nullptr;
    if (verbose) {
        std::fprintf(stderr, "status %d\n", end.Status);
        for (const auto& line : HeldMessages())
            std::fprintf(stderr, "  held: %s\n", line.c_str());
        for (int row = 1; row <= ScreenRows; ++row)
            std::fprintf(stderr, "  |%s\n", test::ScreenRow(row).c_str());
    }
    return 0;
}

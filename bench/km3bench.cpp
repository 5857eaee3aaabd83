// Benchmarks of the program's own procedures on the limit catalogue, each run on
// a headless machine as the unit tests set one up. The catalogue is generated
// once, when the benchmarks start, into a temporary folder that is removed at
// the end. The "Key/" benchmarks carry out what one key of a screen sets off,
// with a key script that leaves the screen again at once: the drawing of the new
// screen included, the waiting for the next key not.

#include "archive/hugefile.h"
#include "catalog/ids.h"
#include "catalog/marks.h"
#include "catalog/search.h"
#include "devices/devicelist.h"
#include "devices/devicepage.h"
#include "devices/devicetable.h"
#include "devices/family.h"
#include "devices/search.h"
#include "logo/logo.h"
#include "menus/menus.h"
#include "platform/cp437.h"
#include "platform/machine.h"
#include "platform/terminal/terminfo.h"
#include "platform/terminal/update.h"
#include "tools/generate/generate.h"
#include "tools/km3tool.h"
#if KM3_WINDOW
#include "platform/window/font.h"
#include "platform/window/render.h"
#endif
#include "platform/start/commandline.h"
#include "printing/printerchoice.h"
#include "screen/colors.h"
#include "screen/savestack.h"
#include "screen/textout.h"
#include "texts/texts.h"
#include "tools/archive/verbs.h"
#include "viewer/documents.h"
#include "viewer/textpage.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace km3 {
namespace {

namespace fs = std::filesystem;

constexpr int64_t BenchMemory = 64'000'000;   // the limit catalogue does not fit 640 KB

std::string CatalogueDir;   // holds KM3.DAT

std::FILE* NullOut() {
    static std::FILE* out = std::fopen("/dev/null", "wb");
    return out;
}

void MakeCatalogue() {
    CatalogueDir = (fs::temp_directory_path() / ("km3-bench-" + std::to_string(::getpid()))).string();
    fs::remove_all(CatalogueDir);
    std::ostringstream out, err;
    GenerateCatalogue(CatalogueDir + "/src", DefaultGenerateSeed);
    BuildCatalog(CatalogueDir + "/src", CatalogueDir + "/KM3.DAT", out, err);
}

// A fresh headless machine whose keys come from keys; the loaded data stays.
void StartHeadless(const std::string& keys = "") {
    PlatformSettings settings;
    settings.ProgramName = "km3";
    settings.Memory = BenchMemory;
    settings.DataPath = CatalogueDir;
    settings.Printer = "NONE";
    StartTestPlatform(settings, keys, NullOut());
    SetTextAttr(0x07);
    SchemeNo = 1;
    NormalPalette();
}

void LoadCatalogue() {
    ResetTexts();
    ResetHugeFile();
    RunEndSteps(ProgramEnd{});
    StartHeadless();
    ResetMenus();
    ResetPrinterChoice();
    OpenBigFile("KM3");
    LoadDataFiles();
}

// Runs what a key sets off; the script's end, which the screen meets when it
// waits for its next key, ends the run.
void RunWithKeys(const std::string& keys, const std::function<void()>& action) {
    StartHeadless(keys);
    try {
        action();
    } catch (const ProgramEnd&) {
    }
}

// ---- Finding the devices that cost the most ----

struct Subjects {
    std::string LongestRun;        // the device with the most lines (13)
    std::string MostLiterature;    // the device with the longest cross-reference
    std::string LastDevice;        // the last device line's name: the longest searches
    std::string LastLine;          // its line, category mark blanked
};

Subjects FindSubjects() {
    Subjects s;
    size_t bestRun = 0, run = 0, bestItems = 0;
    std::string previous;
    for (uint16_t r = 3; r < TextCount(DataFile::DeviceTable); ++r) {
        std::string line = GetText(r, DataFile::DeviceTable);
        std::string name(DeviceNameOf(line));
        if (name.empty() || name[0] == ' ')
            continue;
        run = name == previous ? run + 1 : 1;
        if (run > bestRun) {
            bestRun = run;
            s.LongestRun = name;
        }
        previous = name;
        s.LastDevice = name;
        line = WithMarkBlanked(std::move(line));
        s.LastLine = line;
    }
    for (uint16_t r = 1; r <= TextCount(15); ++r) {
        std::string xref = GetText(r, 15);
        size_t items = static_cast<size_t>(std::count(xref.begin(), xref.end(), ','));
        if (items > bestItems) {
            bestItems = items;
            s.MostLiterature = xref.substr(0, xref.find(' '));
        }
    }
    return s;
}

Subjects& TheSubjects() {
    static Subjects subjects = FindSubjects();
    return subjects;
}

// ---- Loading ----

void OpenBigFileBench(benchmark::State& state) {
    LoadCatalogue();
    for (auto _ : state) {
        state.PauseTiming();
        ResetHugeFile();
        state.ResumeTiming();
        OpenBigFile("KM3");
    }
}
BENCHMARK(OpenBigFileBench)->Name("OpenBigFile")->Unit(benchmark::kMicrosecond);

void LoadDataFilesBench(benchmark::State& state) {
    LoadCatalogue();
    for (auto _ : state) {
        state.PauseTiming();
        ResetTexts();
        state.ResumeTiming();
        LoadDataFiles();
    }
}
BENCHMARK(LoadDataFilesBench)->Name("LoadDataFiles")->Unit(benchmark::kMicrosecond);

// ---- Texts ----

void GetTextEveryRecord(benchmark::State& state) {
    LoadCatalogue();
    int64_t records = 0;
    for (auto _ : state) {
        for (uint8_t file = 1; file <= 26; ++file) {
            if (file == DataFile::Dictionary)
                continue;
            for (uint16_t r = 1; r <= TextCount(file); ++r)
                benchmark::DoNotOptimize(GetText(r, file));
            records += TextCount(file);
        }
    }
    state.SetItemsProcessed(records);
}
BENCHMARK(GetTextEveryRecord)->Name("GetText/EveryRecord")->Unit(benchmark::kMillisecond);

// ---- Device searches and lists ----

void FindPartialBench(benchmark::State& state, const char* key) {
    LoadCatalogue();
    for (auto _ : state)
        benchmark::DoNotOptimize(FindPartial(key));
}
BENCHMARK_CAPTURE(FindPartialBench, EveryDevice, "KM")->Name("FindPartial/KM")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FindPartialBench, NoDevice, "ZZ")->Name("FindPartial/ZZ")->Unit(benchmark::kMicrosecond);

void FindExactBench(benchmark::State& state) {
    LoadCatalogue();
    for (auto _ : state)
        benchmark::DoNotOptimize(FindExact(TheSubjects().LastDevice));
}
BENCHMARK(FindExactBench)->Name("FindExact/LastDevice")->Unit(benchmark::kMicrosecond);

void SelectCategoryBench(benchmark::State& state) {
    LoadCatalogue();
    for (auto _ : state)
        SelectCategory(DataFile::DeviceTable, "~1");
}
BENCHMARK(SelectCategoryBench)->Name("SelectCategory")->Unit(benchmark::kMicrosecond);

// The first category's list, as its screen holds it.
struct ShownList {
    TableView Table;
    ListView View;
};

ShownList ListCategory() {
    ShownList list;
    list.Table = SelectCategory(DataFile::DeviceTable, "~1");
    BuildColumns(list.Table, DataFile::DeviceTable);
    GroupColumns(list.View, list.Table);
    return list;
}

void DrawListBench(benchmark::State& state) {
    LoadCatalogue();
    ShownList list = ListCategory();
    for (auto _ : state)
        DrawList(list.View, list.Table, DataFile::DeviceTable);
}
BENCHMARK(DrawListBench)->Name("DrawList")->Unit(benchmark::kMicrosecond);

// ---- Pages ----

TextPage DocumentPage() {
    TextPage page = CreatePage("About Kelmarn");
    uint16_t nextSlot = 1;
    AppendDocument(page, 4, nextSlot, 0, 0);
    return page;
}

void AppendDocumentBench(benchmark::State& state) {
    LoadCatalogue();
    for (auto _ : state) {
        TextPage page = DocumentPage();
        benchmark::DoNotOptimize(page.LineCount);
        ReleasePage(page);
    }
}
BENCHMARK(AppendDocumentBench)->Name("AppendDocument/500Lines")->Unit(benchmark::kMicrosecond);

void ShowPageBench(benchmark::State& state) {
    LoadCatalogue();
    TextPage page = DocumentPage();
    for (auto _ : state)
        ShowPage(page);
    ReleasePage(page);
}
BENCHMARK(ShowPageBench)->Name("ShowPage/500Lines")->Unit(benchmark::kMicrosecond);

void NextPageBench(benchmark::State& state) {
    LoadCatalogue();
    TextPage page = DocumentPage();
    ShowPage(page);
    for (auto _ : state) {
        if (page.TopLine >= LastTop(page))
            page.TopLine = page.FirstLine;
        NextPage(page);
    }
    ReleasePage(page);
}
BENCHMARK(NextPageBench)->Name("NextPage/500Lines")->Unit(benchmark::kMicrosecond);

// ---- The terminal ----

// The screen memory as the terminal console's cells.
std::vector<ShownCell> ScreenCells() {
    std::vector<ShownCell> cells(ScreenBytes / 2);
    const uint8_t* text = ScreenMemory();
    for (size_t i = 0; i < cells.size(); ++i)
        cells[i] = ShownCell{Cp437ToUnicode(text[2 * i]), text[2 * i + 1]};
    return cells;
}

// What the console writes for a page turn of the 500-line document, on an xterm
// of 100 x 30, from the terminal's record of the page before.
void PageTurnUpdateBench(benchmark::State& state) {
    int error = 0;
    if (setupterm(const_cast<char*>("xterm-256color"), -1, &error) != OK) {
        state.SkipWithError("no terminfo entry for xterm-256color");
        return;
    }
    LoadCatalogue();
    TextPage page = DocumentPage();
    ShowPage(page);
    std::vector<ShownCell> before = ScreenCells();
    NextPage(page);
    std::vector<ShownCell> after = ScreenCells();
    ReleasePage(page);
    LookTable looks = LooksOf(DisplayModel::Sixteen);
    UpdateWriter writer(AbilitiesOfTerminal());
    std::string out;
    for (auto _ : state) {
        writer.Drawn(30, 100, 2, 10, before.data(), CellLook{});
        out.clear();
        writer.Update(after.data(), looks, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(PageTurnUpdateBench)->Name("TerminalUpdate/PageTurn")->Unit(benchmark::kMicrosecond);

// ---- Screens ----

void SaveRestoreBench(benchmark::State& state) {
    LoadCatalogue();
    StartSaveStack();
    for (auto _ : state) {
        SaveScreen();
        RestoreCrt();
    }
}
BENCHMARK(SaveRestoreBench)->Name("SaveScreen+RestoreCrt")->Unit(benchmark::kNanosecond);

// The limit catalogue's logo is noise that only literals draw, around solid runs:
// the most codes a picture can need.
void DecodeLogoBench(benchmark::State& state) {
    LoadCatalogue();
    int16_t handle = OpenFile("Kelmarn.Big");
    std::vector<uint8_t> member(static_cast<size_t>(SizeOfFile(handle)));
    uint16_t delivered = 0;
    ReadFile(handle, member.data(), static_cast<uint16_t>(member.size()), delivered);
    uint16_t codes = static_cast<uint16_t>(member[0] | (member[1] << 8));
    for (auto _ : state)
        DecodeLogo(codes, member);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(member.size()));
}
BENCHMARK(DecodeLogoBench)->Name("DecodeLogo")->Unit(benchmark::kMicrosecond);

// ---- What single keys set off ----

void KeyBench(benchmark::State& state, const std::string& keys, const std::function<void()>& action) {
    LoadCatalogue();
    for (auto _ : state)
        RunWithKeys(keys, action);
}

// The table of the first category's list, made once.
const TableView& TheList() {
    static const TableView table = ListCategory().Table;
    return table;
}

// A device page known by its name alone, for the pages that read nothing else.
DevicePage DeviceNamed(const std::string& name) {
    DevicePage device;
    device.Name = name;
    return device;
}

void OpenDeviceOfList(benchmark::State& state) {
    KeyBench(state, "<Esc>", [] { OpenDevicePage(TheList(), TheSubjects().LastLine, DataFile::DeviceTable); });
}
BENCHMARK(OpenDeviceOfList)->Name("Key/EnterInDeviceList")->Unit(benchmark::kMicrosecond);

void DeviceSearchKey(benchmark::State& state) {
    // The part number typed is read from the catalogue, which must be loaded first even
    // when this benchmark runs alone.
    LoadCatalogue();
    KeyBench(state, TheSubjects().LastDevice + "<Enter><Esc>", [] { DeviceSearch(); });
}
BENCHMARK(DeviceSearchKey)->Name("Key/DeviceSearchEnter")->Unit(benchmark::kMicrosecond);

void PartialSearchKey(benchmark::State& state) {
    KeyBench(state, "KM<Enter><Esc>", [] { PartialDeviceSearch(); });
}
BENCHMARK(PartialSearchKey)->Name("Key/PartialSearchEnter")->Unit(benchmark::kMicrosecond);

void CategoryKey(benchmark::State& state) {
    KeyBench(state, "<Esc>", [] { CategoryList(DataFile::DeviceTable, "~1"); });
}
BENCHMARK(CategoryKey)->Name("Key/CategoryEnter")->Unit(benchmark::kMicrosecond);

void OverviewKey(benchmark::State& state) {
    KeyBench(state, "<Esc>", [] { ShowOverview(DeviceNamed(TheSubjects().LastDevice)); });
}
BENCHMARK(OverviewKey)->Name("Key/Overview")->Unit(benchmark::kMicrosecond);

void SpecificationsKey(benchmark::State& state) {
    KeyBench(state, "<Esc>", [] {
        ShowSpecifications(DevicePageOf(TheList(), TheSubjects().LastLine, DataFile::DeviceTable));
    });
}
BENCHMARK(SpecificationsKey)->Name("Key/Specifications")->Unit(benchmark::kMicrosecond);

void LiteratureKey(benchmark::State& state) {
    KeyBench(state, "<Esc>", [] { ShowLiterature(DeviceNamed(TheSubjects().MostLiterature)); });
}
BENCHMARK(LiteratureKey)->Name("Key/Literature")->Unit(benchmark::kMicrosecond);

void RelatedKey(benchmark::State& state) {
    // The menu of the longest run, its last item: the page of two sections.
    KeyBench(state, "M<Esc>", [] {
        DevicePage device = DeviceNamed(TheSubjects().LongestRun);
        ShowRelatedSolutions(device);
    });
}
BENCHMARK(RelatedKey)->Name("Key/RelatedSolutions")->Unit(benchmark::kMicrosecond);

void FamilyListKey(benchmark::State& state) {
    KeyBench(state, "", [] {
        ClearMenu(Menu(MenuId::Families));
        BuildFamilyList();
        ShowMenu(Menu(MenuId::Families));
    });
}
BENCHMARK(FamilyListKey)->Name("Key/FamilyList")->Unit(benchmark::kMicrosecond);

#if KM3_WINDOW
// ---- The window's pictures ----

// The main menu as the program draws it, in the PC font.
struct WindowScreen {
    std::array<uint8_t, ScreenBytes> Text{};
    VideoView View;
    LoadedFont Font = LoadFont(DefaultFontPath(3), 8, 16);
    WindowScreen() {
        LoadCatalogue();
        ShowBackground();
        BuildMenu(Menu(MenuId::Main));
        DrawMenu(Menu(MenuId::Main));
        std::memcpy(Text.data(), ScreenMemory(), ScreenBytes);
        View.Text = Text.data();
        View.CursorShape = 0x2607;
    }
};

void WindowFullFrame(benchmark::State& state) {
    WindowScreen screen;
    Renderer renderer;
    Picture picture;
    for (auto _ : state) {
        renderer.Forget();
        benchmark::DoNotOptimize(renderer.Render(screen.View, screen.Font.Glyphs, BlinkPhases{}, picture));
    }
}
BENCHMARK(WindowFullFrame)->Name("WindowRender/FullFrame")->Unit(benchmark::kMicrosecond);

// The highlight moves from the first item to the second and back: the cells of two
// rows change their attributes.
void WindowHighlightMove(benchmark::State& state) {
    WindowScreen screen;
    MenuRec& menu = Menu(MenuId::Main);
    std::array<uint8_t, ScreenBytes> first = screen.Text;
    MoveDown(menu);
    std::array<uint8_t, ScreenBytes> second{};
    std::memcpy(second.data(), ScreenMemory(), ScreenBytes);
    Renderer renderer;
    Picture picture;
    renderer.Render(screen.View, screen.Font.Glyphs, BlinkPhases{}, picture);
    bool atSecond = false;
    for (auto _ : state) {
        atSecond = !atSecond;
        screen.Text = atSecond ? second : first;
        benchmark::DoNotOptimize(renderer.Render(screen.View, screen.Font.Glyphs, BlinkPhases{}, picture));
    }
}
BENCHMARK(WindowHighlightMove)->Name("WindowRender/HighlightMove")->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
}  // namespace km3

int main(int argc, char** argv) {
    try {
        km3::MakeCatalogue();
    } catch (const km3::ToolFailure& failure) {
        std::cerr << "km3bench: " << failure.Text << "\n";
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code error;
    std::filesystem::remove_all(km3::CatalogueDir, error);
    return 0;
}

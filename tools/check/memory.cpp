// Memory: what the catalogue takes from the program's budget, at start-up and while
// the largest page is open, against the default budget.

#include "tools/check/checker.h"

#include "catalog/memory.h"

#include <algorithm>

namespace km3::check {

namespace {

// Room for this many saved screens besides the largest page: more than the screens
// ever nest (a menu, a list, a device page, its sub-page, the printer's boxes).
constexpr int64_t RunningScreens = 8;

}  // namespace

std::optional<CatalogMemory> MemoryOf(const Checker& c) {
    if (!c.SizesKnown)
        return std::nullopt;
    CatalogMemory memory{StartUpNeed(c.Sizes), c.LargestPage, 0};
    int64_t running = memory.StartUp.Resident + memory.LargestPage +
                      RunningScreens * (MemoryRule::SavedScreenEntry + MemoryRule::SavedScreenCopy);
    memory.Need = std::max(memory.StartUp.Peak, running);
    return memory;
}

// Mended: a catalogue that needs more memory than the default budget is reported
// with what it needs and the --memory that serves it, instead of passing as clean.
void CheckMemory(Checker& c, std::string_view archiveName) {
    std::optional<CatalogMemory> memory = MemoryOf(c);
    if (!memory || memory->Need <= DefaultMemory)
        return;
    constexpr int64_t Step = 10000;
    int64_t works = (memory->Need + Step - 1) / Step * Step;
    c.Lines.push_back(std::string(archiveName) + ": the catalogue needs " + std::to_string(memory->Need) +
                      " bytes of memory (" + std::to_string(memory->StartUp.Peak) + " to start), more than the " +
                      "program's default budget of " + std::to_string(DefaultMemory) +
                      ": start km3 with --memory=" + std::to_string(works));
}

}  // namespace km3::check

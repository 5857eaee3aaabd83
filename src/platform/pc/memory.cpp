#include "platform/pc/memory.h"

#include <cstdint>
#include <utility>

#include <sys/mman.h>

namespace km3 {

namespace {

int64_t Budget = 0;       // what SetMemoryBudget gave
int64_t FreeMemory = 0;

// Asks the kernel for the pages of [data, data + size) at once; where it cannot
// (before Linux 5.14) they come one fault at a time as before.
void PreparePages(uint8_t* data, size_t size) {
#ifndef MADV_POPULATE_WRITE
    constexpr int MADV_POPULATE_WRITE = 23;
#endif
    constexpr uintptr_t Page = 4096;
    auto first = (reinterpret_cast<uintptr_t>(data) + Page - 1) & ~(Page - 1);
    auto end = (reinterpret_cast<uintptr_t>(data) + size) & ~(Page - 1);
    if (end > first)
        ::madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
}

}  // namespace

void SetMemoryBudget(int64_t bytes) {
    Budget = bytes;
    FreeMemory = bytes;
}
int64_t MemoryBudget() { return Budget; }
int64_t MemoryAvailable() { return FreeMemory; }

bool TakeMemory(int64_t size) {
    if (size < 0 || size > FreeMemory)
        return false;
    FreeMemory -= size;
    return true;
}

void GiveMemory(int64_t size) { FreeMemory += size; }

MemBlock::MemBlock(size_t size) : Bytes(size > 0 ? new uint8_t[size]() : nullptr), Length(size) {
    FreeMemory -= static_cast<int64_t>(size);
}

// The data files take 1.6 MB at the catalogue's limits: cleared and then read into,
// their pages cost one fault each, the greatest part of the start-up. Made ready in
// one call and written only by the read, they cost less.
MemBlock MemBlock::ForFilling(size_t size) {
    MemBlock block;
    block.Bytes = size > 0 ? new uint8_t[size] : nullptr;
    block.Length = size;
    FreeMemory -= static_cast<int64_t>(size);
    PreparePages(block.Bytes, size);
    return block;
}

MemBlock MemBlock::Counted(size_t size) {
    MemBlock block;
    block.CountedOnly = size;
    FreeMemory -= static_cast<int64_t>(size);
    return block;
}

MemBlock::MemBlock(MemBlock&& other) noexcept
    : Bytes(std::exchange(other.Bytes, nullptr)), Length(std::exchange(other.Length, 0)),
      CountedOnly(std::exchange(other.CountedOnly, 0)) {}

MemBlock& MemBlock::operator=(MemBlock&& other) noexcept {
    if (this != &other) {
        Release();
        Bytes = std::exchange(other.Bytes, nullptr);
        Length = std::exchange(other.Length, 0);
        CountedOnly = std::exchange(other.CountedOnly, 0);
    }
    return *this;
}

MemBlock::~MemBlock() { Release(); }

void MemBlock::Release() {
    FreeMemory += static_cast<int64_t>(Length + CountedOnly);
    delete[] Bytes;
    Bytes = nullptr;
    Length = 0;
    CountedOnly = 0;
}

}  // namespace km3

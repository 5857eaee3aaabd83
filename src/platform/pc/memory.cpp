#include "platform/pc/memory.h"

#include <utility>

namespace km3 {

namespace {

int64_t Budget = 0;       // what SetMemoryBudget gave
int64_t FreeMemory = 0;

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

MemBlock::MemBlock(size_t size) : Bytes(size) { FreeMemory -= static_cast<int64_t>(size); }

MemBlock MemBlock::Counted(size_t size) {
    MemBlock block;
    block.CountedOnly = size;
    FreeMemory -= static_cast<int64_t>(size);
    return block;
}

MemBlock::MemBlock(MemBlock&& other) noexcept : Bytes(std::move(other.Bytes)), CountedOnly(other.CountedOnly) {
    other.Bytes.clear();
    other.CountedOnly = 0;
}

MemBlock& MemBlock::operator=(MemBlock&& other) noexcept {
    if (this != &other) {
        Release();
        Bytes = std::move(other.Bytes);
        CountedOnly = other.CountedOnly;
        other.Bytes.clear();
        other.CountedOnly = 0;
    }
    return *this;
}

MemBlock::~MemBlock() { Release(); }

void MemBlock::Release() {
    FreeMemory += static_cast<int64_t>(Bytes.size() + CountedOnly);
    CountedOnly = 0;
    Bytes.clear();
    Bytes.shrink_to_fit();
}

}  // namespace km3

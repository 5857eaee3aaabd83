#pragma once
// The program's memory budget: what it could allocate at the start (--memory, or
// the program's own figure), and what of it is still free. Blocks of the program's
// own allocation count against it while they live. Nothing here stops the program:
// a request that does not fit is refused, and the caller reports the shortage.

#include <cstddef>
#include <cstdint>

namespace km3 {

int64_t MemoryBudget();                       // what the program could allocate at the start
int64_t MemoryAvailable();                    // what the program can still allocate
bool TakeMemory(int64_t size);                // false (and nothing taken) when short
void GiveMemory(int64_t size);

// A block of the program's own allocation: counted against the budget while it lives.
class MemBlock {
public:
    MemBlock() = default;
    explicit MemBlock(size_t size);           // takes the memory, cleared; call only after a check
    // The same for bytes that the caller fills whole at once (a file read into it):
    // not cleared, so that a byte the fill did not reach must never be read; the
    // block's pages are made ready in one step instead of one fault at a time.
    static MemBlock ForFilling(size_t size);
    // Counts size bytes against the budget without holding them, for what the
    // program keeps elsewhere (a page's lines in their strings, an index table).
    static MemBlock Counted(size_t size);
    MemBlock(MemBlock&& other) noexcept;
    MemBlock& operator=(MemBlock&& other) noexcept;
    MemBlock(const MemBlock&) = delete;
    MemBlock& operator=(const MemBlock&) = delete;
    ~MemBlock();
    uint8_t* Data() { return Bytes; }
    const uint8_t* Data() const { return Bytes; }
    size_t Size() const { return Length + CountedOnly; }
    bool Empty() const { return Size() == 0; }
    void Release();

private:
    uint8_t* Bytes = nullptr;                 // new[], or nullptr when Length is 0
    size_t Length = 0;
    size_t CountedOnly = 0;                   // taken from the budget, not held
};

// ---- The platform's side ----

// The whole budget free again, for the start and the tests.
void SetMemoryBudget(int64_t bytes);

}

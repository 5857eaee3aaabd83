// The archive loader and the member reads over a fuzzed KM3.DAT: OpenBigFile,
// then every member opened, sized and read to its end in slices, its bytes
// compared with the input. A stop must be one of HugeFile's (status 1).

#include <algorithm>
#include <string>
#include <vector>

#include "archive/hugefile.h"
#include "catalog/directory.h"
#include "fuzzsupport.h"
#include "testsupport.h"

namespace km3 {
namespace {

// The bytes a member delivers, read in slices of sliceSize (at least 1).
std::vector<uint8_t> ReadMember(int16_t handle, uint16_t sliceSize) {
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> buffer(sliceSize);
    for (;;) {
        uint16_t delivered = 0;
        ReadFile(handle, buffer.data(), sliceSize, delivered);
        fuzz::Require(delivered <= sliceSize, "ReadFile delivered more than asked");
        if (delivered == 0)
            return bytes;
        bytes.insert(bytes.end(), buffer.begin(), buffer.begin() + delivered);
    }
}

void CheckMembers(const uint8_t* data, size_t size) {
    const auto& entries = Directory();
    for (const auto& entry : entries) {
        fuzz::Require(entry.Name.size() <= 13, "a stored name longer than 13 characters");
        fuzz::Require(!entry.IsOpen, "an entry open before OpenFile");
    }
    for (size_t i = 1; i <= entries.size(); ++i) {
        const BigFileEntry entry = entries[i - 1];
        // The look-up upper-cases the name asked for: a stored name holding a
        // lower-case letter is never found, and of equal names the last one wins.
        std::string key = UpperName(entry.Name);
        size_t last = 0;
        for (size_t k = entries.size(); k > 0 && last == 0; --k)
            if (entries[k - 1].Name == key)
                last = k;
        int16_t handle = OpenFile(entry.Name);
        fuzz::Require(last == 0 ? handle == -1 : handle == static_cast<int16_t>(last),
                      "OpenFile found another entry than the last of that name");
        if (handle < 0)
            continue;
        if (handle > 1000)
            continue;   // the size and read calls refuse such a handle
        const BigFileEntry& opened = Directory()[static_cast<size_t>(handle - 1)];
        int32_t memberSize = SizeOfFile(handle);
        fuzz::Require(memberSize == opened.End - opened.Start, "SizeOfFile differs from the entry");
        uint16_t slice = static_cast<uint16_t>(1 + (static_cast<size_t>(opened.Start) + i) % 4096);
        std::vector<uint8_t> bytes = ReadMember(handle, slice);
        // What the member can deliver: its bytes up to the end of the file.
        size_t start = static_cast<size_t>(opened.Start);
        size_t want = 0;
        if (memberSize > 0 && start < size)
            want = std::min<size_t>(static_cast<size_t>(memberSize), size - start);
        fuzz::Require(bytes.size() == want, "a member delivered another number of bytes than it holds");
        fuzz::Require(std::equal(bytes.begin(), bytes.end(), data + std::min(start, size)),
                      "a member delivered bytes that are not its own");
        // Opening it again rewinds it.
        OpenFile(entry.Name);
        uint16_t delivered = 0;
        uint8_t first = 0;
        ReadFile(handle, &first, 1, delivered);
        fuzz::Require(delivered == (want > 0 ? 1 : 0) && (want == 0 || first == bytes[0]), "OpenFile did not rewind");
    }
    // A name holding a lower-case letter is looked for upper-cased; a name no
    // entry has gives -1.
    fuzz::Require(OpenFile("no such member, surely") == -1, "a name no entry holds was found");
}

}  // namespace
}  // namespace km3

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace km3;
    static const std::string dir = fuzz::FuzzSubDir("archive");
    test::WriteFile(dir + "/KM3.DAT", test::Bytes(data, data + size));
    test::StartMachine(DefaultMemory, "", dir);
    fuzz::RunsThrough([&] {
        OpenBigFile("KM3");
        CheckMembers(data, size);
        // Handles that name no entry stop with a message instead of reading.
        for (int16_t handle : {int16_t{0}, int16_t{-1}, static_cast<int16_t>(Directory().size() + 1)}) {
            fuzz::RunsThrough([&] { SizeOfFile(handle); }, {1});
            fuzz::RunsThrough([&] {
                uint8_t byte = 0;
                uint16_t delivered = 0;
                ReadFile(handle, &byte, 1, delivered);
            }, {1});
        }
    }, {1});
    return 0;
}

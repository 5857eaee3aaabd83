// The archive: the directory as loaded, member look-up and reads, and every stop.

#include <gtest/gtest.h>

#include <random>

#include "archive/datapath.h"
#include "archive/hugefile.h"
#include "platform/machine.h"
#include "testsupport.h"

namespace km3 {
namespace {

using test::Bytes;

// The worked example: header DATA, two members A.TXT "abc" and B.BIN 01 02.
const Bytes WorkedExample = {0x44, 0x41, 0x54, 0x41, 0x1A, 0x00, 0x01, 0x02, 0x05, 0x41, 0x2E, 0x54, 0x58, 0x54, 0x01,
                             0x03, 0x05, 0x42, 0x2E, 0x42, 0x49, 0x4E, 0x01, 0x02, 0x61, 0x62, 0x63, 0x01, 0x02};

// Stores the archive as KM3.DAT in a temporary folder and returns the folder; OpenDisk() starts
// the machine there and opens it by the bare name "KM3".
std::string DiskWith(const std::string& name, const Bytes& archive) {
    std::string dir = test::TempDir(name);
    test::WriteFile(dir + "/KM3.DAT", archive);
    return dir;
}

// Each call restarts the machine, so one test can load several archives in turn. The load itself
// may stop the program, so bad archives need this call inside StopStatusOf().
void OpenDisk(const std::string& dir, int64_t memory = DefaultMemory) {
    test::StartMachine(memory, "", dir);
    OpenBigFile("KM3");
}

TEST(HugeFile, LoadsTheWorkedExample) {
    EXPECT_EQ(test::MakeArchive({{"A.TXT", {'a', 'b', 'c'}}, {"B.BIN", {1, 2}}}), WorkedExample);
    // The header takes bytes 0 to 4 and a zero follows at 5. The member count is the packed number
    // 01 02, so 2. Each entry is a length byte, the name and a packed size: two entries of 8 bytes
    // lead from byte 8 to 24, where A.TXT starts. Its 3 bytes end at 27, where B.BIN starts.
    OpenDisk(DiskWith("worked", WorkedExample));
    ASSERT_EQ(Directory().size(), 2u);
    EXPECT_EQ(Directory()[0].Name, "A.TXT");
    EXPECT_EQ(Directory()[0].Start, 24);
    EXPECT_EQ(Directory()[0].End, 27);
    EXPECT_EQ(Directory()[1].Start, 27);
    EXPECT_EQ(Directory()[1].End, 29);
    EXPECT_FALSE(Directory()[0].IsOpen);

    // A handle is the member's place in the directory counted from 1, so opening a member again
    // gives the same one. The request is upper-cased before the look-up.
    EXPECT_EQ(OpenFile("a.txt"), 1);
    EXPECT_EQ(OpenFile("A.TXT"), 1);
    EXPECT_EQ(OpenFile("B.BIN"), 2);
    EXPECT_EQ(OpenFile("C.BIN"), -1);
    EXPECT_EQ(SizeOfFile(1), 3);
    EXPECT_EQ(SizeOfFile(2), 2);

    uint8_t buffer[10] = {};
    uint16_t delivered = 99;
    // Ten bytes are asked of a three-byte member: the read ends at End and gives the real count in
    // delivered. A further read gives 0 and does not stop the program.
    ReadFile(1, buffer, 10, delivered);
    EXPECT_EQ(delivered, 3);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 3), "abc");
    ReadFile(1, buffer, 10, delivered);
    EXPECT_EQ(delivered, 0);
    // Opening the member again sets Position back to Start; the read of 0 bytes must then leave it
    // at 24.
    OpenFile("A.TXT");
    ReadFile(1, buffer, 0, delivered);
    EXPECT_EQ(delivered, 0);
    EXPECT_EQ(Directory()[0].Position, 24);
    ReadFile(1, buffer, 2, delivered);
    EXPECT_EQ(delivered, 2);
    EXPECT_EQ(buffer[1], 'b');
}

TEST(HugeFile, LooksUpNamesAsStored) {
    // A stored lower-case name is never found; a long name is cut to 13 characters;
    // of two equal names the later entry wins.
    Bytes archive = test::MakeArchive({{"low.txt", {1}},
                                       {"ABCDEFGHIJKLMNOP", {2}},
                                       {"TWICE", {3}},
                                       {"TWICE", {4}}});
    OpenDisk(DiskWith("names", archive));
    EXPECT_EQ(OpenFile("low.txt"), -1);
    EXPECT_EQ(OpenFile("LOW.TXT"), -1);
    EXPECT_EQ(Directory()[1].Name, "ABCDEFGHIJKLM");
    EXPECT_EQ(OpenFile("abcdefghijklm"), 2);
    // Only the stored name was cut at load. The request keeps its 16 characters and so matches
    // nothing.
    EXPECT_EQ(OpenFile("ABCDEFGHIJKLMNOP"), -1);
    EXPECT_EQ(OpenFile("twice"), 4);
}

TEST(HugeFile, ReadsPackedNumbers) {
    // A packed number is a byte count and then that many bytes, lowest first: 02 E8 03 is 0x03E8 =
    // 1000, and 03 70 11 01 is 0x011170 = 70000.
    struct Case { Bytes number; int32_t value; };
    const Case cases[] = {
        {{0x00}, 0},
        {{0x02, 0xE8, 0x03}, 1000},
        {{0x03, 0x70, 0x11, 0x01}, 70000},
        {{0x05, 0x01, 0x00, 0x00, 0x00, 0x07}, 1},   // bytes after the fourth do not count
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.number));
        // One member M whose size is the number under test. No data follows, as loading works End
        // out from the size alone.
        Bytes archive = {'H', 0x1A, 0x00, 0x01, 0x01, 0x01, 'M'};
        for (uint8_t byte : c.number)
            archive.push_back(byte);
        OpenDisk(DiskWith("packed", archive));
        EXPECT_EQ(Directory()[0].End - Directory()[0].Start, c.value);
    }
}

TEST(HugeFile, LoadsDirectoriesOfEverySize) {
    // No members; then a directory longer than the 2048-byte buffer.
    OpenDisk(DiskWith("empty", test::MakeArchive({})));
    EXPECT_EQ(Directory().size(), 0u);
    EXPECT_EQ(OpenFile("ANY"), -1);

    std::vector<std::pair<std::string, Bytes>> members;
    // The names have 11 to 13 characters, so none is cut. With a length byte and a two-byte size
    // each, the entries take 4690 bytes, more than two buffers.
    for (int i = 0; i < 300; ++i)
        members.push_back({"MEMBER" + std::to_string(i) + ".PRO", {static_cast<uint8_t>(i)}});
    Bytes archive = test::MakeArchive(members);
    OpenDisk(DiskWith("long", archive));
    ASSERT_EQ(Directory().size(), 300u);
    int16_t h = OpenFile("MEMBER299.PRO");
    uint8_t byte = 0;
    uint16_t delivered = 0;
    ReadFile(h, &byte, 1, delivered);
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(byte, static_cast<uint8_t>(299));
    EXPECT_EQ(Directory().back().End, static_cast<int64_t>(archive.size()));
}

TEST(HugeFile, MemberCountLimits) {
    auto archiveOf = [](int n) {
        std::vector<std::pair<std::string, Bytes>> members(n, {"M", {}});
        return test::MakeArchive(members);
    };
    OpenDisk(DiskWith("935", archiveOf(935)));
    EXPECT_EQ(Directory().size(), 935u);

    std::string dir = DiskWith("936", archiveOf(936));
    EXPECT_EQ(test::StopStatusOf([&] { OpenDisk(dir); }), 1);
    EXPECT_TRUE(test::ScreenHolds("*** Error: HugeFile: Too many files in KM3."));

    // The memory test comes first.
    EXPECT_EQ(test::StopStatusOf([&] { OpenDisk(dir, 1000); }), 1);
    EXPECT_TRUE(test::ScreenHolds("*** Error: HugeFile: Insufficient memory to initialize KM3."));
}

TEST(HugeFile, StopsWithItsMessages) {
    // act runs once the archive is open. The first four archives already stop in OpenDisk(), so
    // their act is empty. The others load and stop in the call: handles run from 1 to the member
    // count, here 2, and handle 2 is in range but was not opened.
    struct Case { std::string name; Bytes archive; std::function<void()> act; std::string message; };
    const Bytes two = test::MakeArchive({{"A", {1}}, {"B", {2}}});
    const Case cases[] = {
        {"header", {'D', 'A', 'T', 'A'}, [] {}, "KM3 ends inside its header."},
        {"header-1a", {'D', 0x1A}, [] {}, "KM3 ends inside its header."},
        {"directory", {'D', 0x1A, 0, 0x01, 0x03, 0x01}, [] {}, "KM3 ends inside its directory."},
        {"name", {'D', 0x1A, 0, 0x01, 0x01, 0x05, 'A', 'B'}, [] {}, "KM3 ends inside its directory."},
        {"handle0", two, [] { SizeOfFile(0); }, "SizeOfFile: Invalid file handle = 0."},
        {"handle1001", two, [] { SizeOfFile(1001); }, "SizeOfFile: Invalid file handle = 1001."},
        {"handle-1", two, [] { SizeOfFile(-1); }, "SizeOfFile: Invalid file handle = -1."},
        {"handle3", two, [] { SizeOfFile(3); }, "SizeOfFile: Invalid file handle = 3."},
        {"notopen", two, [] { SizeOfFile(2); }, "SizeOfFile: File 2 file not open."},
        {"readhandle", two, [] { uint16_t d; uint8_t b; ReadFile(7, &b, 1, d); }, "ReadFile: Invalid file handle = 7."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dir = test::TempDir("stop-" + c.name);
        test::WriteFile(dir + "/KM3.DAT", c.archive);
        EXPECT_EQ(test::StopStatusOf([&] {
                      OpenDisk(dir);
                      c.act();
                  }),
                  1);
        EXPECT_TRUE(test::ScreenHolds("*** Error: HugeFile: " + c.message)) << test::ScreenRow(3);
        ASSERT_FALSE(HeldMessages().empty());
        EXPECT_EQ(HeldMessages().back(), "*** Error: HugeFile: " + c.message);
    }
}

TEST(HugeFile, OpenFileBeforeTheArchiveStops) {
    // Earlier tests in the same process may have opened an archive, so the expected stop also
    // relies on StartMachine() leaving none open.
    test::StartMachine();
    EXPECT_EQ(test::StopStatusOf([] { OpenFile("A"); }), 1);
    EXPECT_TRUE(test::ScreenHolds("*** Error: HugeFile: OpenFile: Big file not open."));
}

TEST(HugeFile, MembersPastTheEndDeliverWhatIsThere) {
    // A directory that promises more than the file holds: reads stop at the file's end.
    Bytes archive = {'D', 0x1A, 0, 0x01, 0x01, 0x01, 'A', 0x02, 0x00, 0x10, 'x', 'y'};
    OpenDisk(DiskWith("short", archive));
    int16_t h = OpenFile("A");
    // 02 00 10 is 0x1000 = 4096: the size comes from the directory alone, though the file holds
    // only two data bytes.
    EXPECT_EQ(SizeOfFile(h), 4096);
    std::vector<uint8_t> buffer(4096);
    uint16_t delivered = 0;
    ReadFile(h, buffer.data(), 4096, delivered);
    EXPECT_EQ(delivered, 2);
}

TEST(HugeFile, RandomAndTruncatedArchivesNeverReadOutside) {
    // Run under the sanitizers: every outcome is a load or a stop, never a stray read.
    Bytes base = test::MakeArchive({{"MESSAGES.PRO", Bytes(40, 7)}, {"PT3.BIG", Bytes(300, 1)}, {"X", {}}});
    std::mt19937 random(7);
    for (size_t cut = 0; cut <= base.size(); ++cut) {
        std::string dir = DiskWith("cut", Bytes(base.begin(), base.begin() + static_cast<long>(cut)));
        // The status is not checked, since a cut archive may load or stop; what counts is the
        // bound on delivered.
        test::StopStatusOf([&] {
            OpenDisk(dir);
            for (const char* name : {"MESSAGES.PRO", "PT3.BIG", "X"}) {
                int16_t h = OpenFile(name);
                if (h > 0) {
                    std::vector<uint8_t> buffer(1000);
                    uint16_t delivered = 0;
                    ReadFile(h, buffer.data(), static_cast<uint16_t>(buffer.size()), delivered);
                    EXPECT_LE(delivered, buffer.size());
                }
            }
        });
    }
    for (int round = 0; round < 200; ++round) {
        Bytes noise = base;
        for (int flips = 0; flips < 6; ++flips)
            noise[random() % noise.size()] = static_cast<uint8_t>(random());
        std::string dir = DiskWith("noise", noise);
        test::StopStatusOf([&] {
            OpenDisk(dir);
            for (size_t h = 1; h <= Directory().size(); ++h) {
                // Looking an entry up by its stored name opens it. If the noise put a lower-case
                // letter into the name, OpenFile() gives -1 and SizeOfFile() stops, which ends the
                // round.
                int32_t size = SizeOfFile(static_cast<int16_t>(OpenFile(Directory()[h - 1].Name)));
                // A damaged size can be negative or huge. ReadFile() takes a 16-bit count, so the
                // buffer is held to 0 to 65535 and the cast below loses nothing.
                std::vector<uint8_t> buffer(static_cast<size_t>(std::clamp(size, 0, 65535)));
                uint16_t delivered = 0;
                ReadFile(static_cast<int16_t>(h), buffer.data(), static_cast<uint16_t>(buffer.size()), delivered);
                EXPECT_LE(delivered, buffer.size());
            }
        });
    }
}

}  // namespace
}  // namespace km3

// Printer primitives: the character table, the status rule, the retries.

#include <gtest/gtest.h>

#include "platform/headlessconsole.h"
#include "platform/machine.h"
#include "printing/printer.h"
#include "testsupport.h"

namespace km3 {
namespace {

TEST(PrintTable, PrintsPlainCharacters) {
    struct Case { uint8_t screen; char printed; };
    const Case cases[] = {
        {'A', 'A'}, {' ', ' '}, {'~', '~'}, {16, '>'}, {26, '>'}, {17, '<'}, {27, '<'}, {24, '^'}, {30, '^'},
        {25, 'v'}, {31, 'v'}, {128, 'C'}, {130, 'e'}, {145, 'E'}, {230, 'u'}, {179, '|'}, {186, '|'},
        {196, '-'}, {205, '-'}, {201, '+'}, {218, '+'}, {180, '+'}, {248, '.'}, {225, 'B'}, {177, ' '},
        {219, ' '}, {127, ' '}, {255, ' '}, {18, ' '}, {0, ' '}, {5, ' '},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.screen));
        EXPECT_EQ(PrintTable[c.screen], static_cast<uint8_t>(c.printed));
    }
}

TEST(PrintStatus, OnlyTheSelectedBitMaySayReady) {
    for (auto [status, ready] : std::vector<std::pair<uint8_t, bool>>{
             {0x10, true}, {0x50, true}, {0x90, false}, {0x30, false}, {0x18, false}, {0x11, false}, {0x00, false}}) {
        SCOPED_TRACE(static_cast<int>(status));
        EXPECT_EQ(StatusError(status) == 0, ready);
    }
}

TEST(PrintPrimitives, SendWhatTheTextsHold) {
    std::string dir = test::TempDir("print");
    test::StartMachine();
    StartPrinterForTests("FILE:" + dir + "/out.prn");
    PrintAborted = PrintFailed = false;
    PrintLine("a\x02" "b\x04" "c");
    PrintLine("");
    PrintFormFeed();
    EXPECT_EQ(test::ReadFileBytes(dir + "/out.prn"), (test::Bytes{'a', 'b', 'c', 13, 10, 13, 10, 12}));
}

TEST(PrintPrimitives, ANotReadyPrinterIsTriedElevenTimes) {
    test::StartMachine(DefaultMemory, "<Esc>");
    StartPrinterForTests("NONE");
    PrintAborted = PrintFailed = false;
    long long before = VirtualClockMs();
    PrintChar('x');
    EXPECT_TRUE(PrintFailed);
    // Eleven sends with 100 ms after each, then the beep of the not-ready box.
    EXPECT_EQ(VirtualClockMs() - before, 1100 + 100);
    before = VirtualClockMs();
    PrintChar('y');   // nothing more is tried, no box
    EXPECT_EQ(VirtualClockMs(), before);
}

}  // namespace
}  // namespace km3

// Printer primitives: the character table, the status rule, the retries.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/headless/console.h"
#include "platform/machine.h"
#include "printing/document.h"
#include "printing/printer.h"
#include "printing/printerchoice.h"
#include "catalog/ids.h"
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
        // The accented letters as their plain ones.
        {129, 'u'}, {150, 'u'}, {151, 'u'}, {163, 'u'}, {131, 'a'}, {132, 'a'}, {133, 'a'}, {134, 'a'},
        {160, 'a'}, {135, 'c'}, {136, 'e'}, {137, 'e'}, {138, 'e'}, {139, 'i'}, {140, 'i'}, {141, 'i'},
        {161, 'i'}, {142, 'A'}, {143, 'A'}, {144, 'E'}, {146, 'E'}, {147, 'o'}, {148, 'o'}, {149, 'o'},
        {162, 'o'}, {152, 'y'}, {153, 'O'}, {154, 'U'}, {164, 'n'}, {165, 'N'}, {168, '?'}, {169, '+'},
        {170, '+'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.screen));
        EXPECT_EQ(PrintTable[c.screen], static_cast<uint8_t>(c.printed));
    }
}

TEST(PrintStatus, OnlyTheSelectedBitMaySayReady) {
    // 0x10 must be set, and 0x40 may join it, as 0x50 shows. The next four values each add one
    // other bit to 0x10, and each of those bits alone makes it an error.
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
    SetPrinterOptions(true, false);   // the PC character set: the texts go as they are
    PrintAborted = PrintFailed = false;
    PrintLine("a\x02" "b\x04" "c");
    PrintLine("");
    PrintText(std::string_view("\x00\x0F\x10\xFF", 4));   // bytes 0 to 15 are never sent
    PrintFormFeed();
    EXPECT_EQ(test::ReadFileBytes(dir + "/out.prn"),
              (test::Bytes{'a', 'b', 'c', 13, 10, 13, 10, 0x10, 0xFF, 12}));
}

TEST(PrintPrimitives, ThePlainPrinterGetsOnlyAscii) {
    std::string dir = test::TempDir("print-choice");
    // 5 \xE6s \xFA 3\xF8C \xB3: "5 µs · 3°C │", and the block toggle 17 as it stands.
    const std::string text = "5 \xE6s \xFA 3\xF8" "C \xB3\x11\x7F";
    struct Case { int item; std::string printed; };
    const Case cases[] = {
        {PrinterItem::Standard, "5 us   3.C |\x11 "},
        {PrinterItem::PcCharacters, text},
        {PrinterItem::ThroughDos, "5 us   3.C |\x11 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        test::StartMachine();
        std::string path = dir + "/" + std::to_string(c.item) + ".prn";
        StartPrinterForTests("FILE:" + path);
        StorePrinterItem(c.item);
        PrintAborted = PrintFailed = false;
        PrintText(text);
        test::Bytes want(c.printed.begin(), c.printed.end());
        EXPECT_EQ(test::ReadFileBytes(path), want);
    }
}

// ESC while a printout runs: the not-ready box, closed with a second ESC; the bytes
// sent so far get their line end and a form feed, and nothing follows in that printout.
TEST(PrintPrimitives, ACutPrintoutEndsItsLineAndPage) {
    std::string dir = test::TempDir("print-cut");
    struct Case { std::string keys; test::Bytes printed; };
    const Case cases[] = {
        {"<!Esc><Esc>", {}},                                     // nothing sent: no empty page
        {"<!x41><!Esc><Esc>", {'a', 13, 10, 12}},                // cut inside a line
        {"<!x41><!x41><!x41><!x41><!Esc><Esc>", {'a', 'b', 'c', 13, 13, 10, 12}},   // between 13 and 10
        {"<!x41><!x41><!x41><!x41><!x41><!Esc><Esc>", {'a', 'b', 'c', 13, 10, 12}}, // after a line end
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        test::StartMachine(DefaultMemory, c.keys);
        std::string path = dir + "/" + std::to_string(++n) + ".prn";
        StartPrinterForTests("FILE:" + path);
        ShowCheckingPrinter();
        PrintAborted = PrintFailed = false;
        PrintLine("abc");
        PrintLine("def");
        PrintFormFeed();
        EXPECT_TRUE(PrintAborted);
        EXPECT_FALSE(PrintFailed);
        EXPECT_EQ(test::ReadFileBytes(path), c.printed);
    }
}

TEST(PrintPrimitives, ANotReadyPrinterIsTriedElevenTimes) {
    // The Esc is there to answer the not-ready box.
    test::StartMachine(DefaultMemory, "<Esc>");
    StartPrinterForTests("NONE");
    PrintAborted = PrintFailed = false;
    long long before = VirtualClockMs();
    PrintChar('x');
    EXPECT_TRUE(PrintFailed);
    // Eleven sends with 100 ms after each, then the beep of the not-ready box.
    EXPECT_EQ(VirtualClockMs() - before, 1100 + 100);
    // PrintFailed is deliberately left set from the first character.
    before = VirtualClockMs();
    PrintChar('y');   // nothing more is tried, no box
    EXPECT_EQ(VirtualClockMs(), before);
}

// A destination that cannot take a byte now answers "out of paper" at once, and the
// report at the end names it and the system's reason.
TEST(PrinterPort, ADestinationThatTakesNothingIsNotReadyAtOnce) {
    std::string dir = test::TempDir("destinations");
    ASSERT_EQ(::mkfifo((dir + "/unread").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((dir + "/full").c_str(), 0600), 0);
    // O_NONBLOCK lets the open return without a writer. The descriptor stays open through all
    // cases, since without a reader this FIFO would behave like the unread one.
    int reader = ::open((dir + "/full").c_str(), O_RDONLY | O_NONBLOCK);   // opened, never read
    ASSERT_GE(reader, 0);
    ASSERT_EQ(::mkdir((dir + "/folder").c_str(), 0700), 0);
    struct Case { std::string path; std::string reason; size_t taken; };
    const Case cases[] = {
        {dir + "/unread", "No such device or address (no program reads the FIFO)", 0},
        {dir + "/folder", "Is a directory", 0},
        {dir + "/missing/lpt.prn", "No such file or directory", 0},
        {"/dev/full", "No space left on device", 0},
        {dir + "/full", "the destination takes no more bytes now", size_t(::fcntl(reader, F_GETPIPE_SZ))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        StartPrinterForTests("FILE:" + c.path);
        size_t taken = 0;
        // 0x10 means the byte was accepted. The bound allows one byte more than expected, so a
        // destination that takes too much ends the loop with a wrong count instead of running on.
        while (taken <= c.taken && PrinterSendByte('x') == 0x10)
            ++taken;
        EXPECT_EQ(taken, c.taken);
        // The job has to end before the report, which counts failed printouts and not bytes. Each
        // case expects exactly 1, so the count starts afresh with each printer.
        PrinterJobEnd();
        StopPrinter();
        testing::internal::CaptureStderr();
        WritePrinterReport();
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "km3: printer FILE:" + c.path + ": 1 printout failed: " + c.reason + "\n");
    }
    ::close(reader);
}

}  // namespace
}  // namespace km3

namespace km3 {
namespace {

test::Bytes Printed(const std::string& path) { return test::ReadFileBytes(path); }

// Each part is made from a C literal and so would stop at a zero byte; the other control
// characters pass through.
test::Bytes Join(std::initializer_list<std::string> parts) {
    test::Bytes out;
    for (const auto& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

TEST(PrintDocument, SendsTheLinesOfTheDocument) {
    std::vector<std::string> form(50, "line");
    // Index 46 is record 47, as records count from 1. In file 8 the #.## in this record is printed
    // as the version number.
    form[46] = "Version #.## of the form";
    form[47] = "short";
    test::LoadTextDisk("printdoc", {{4, {"one", "two", "three", "\x13", "after"}},
                                    {5, {"a", "\x13more", "b"}},
                                    {2, {"overview", "\x13"}},
                                    {8, form},
                                    {9, std::vector<std::string>(50, "line")}});
    std::string dir = test::TempDir("printdoc-out");
    struct Case { uint8_t file; uint16_t first; std::string title; test::Bytes bytes; };
    // Two blank lines open each printout, and a title adds its own line and two more blank ones.
    // The record after the lone 19 in file 4 is not printed.
    const Case cases[] = {
        {4, 1, "Title", Join({"\r\n\r\nTitle\r\n\r\n\r\none\r\ntwo\r\nthree\r\n\f"})},
        {4, 1, "", Join({"\r\n\r\none\r\ntwo\r\nthree\r\n\f"})},
        {5, 1, "", Join({"\r\n\r\na\r\n\x13more\r\nb\r\n\f"})},   // only a lone 19 ends a printout
        {2, 1, "", Join({"\r\n\r\noverview\r\n"})},                // an overview leaves the paper to its table
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.file) + " " + c.title);
        // The title is part of the name so that the two printouts of file 4 go to separate files.
        std::string path = dir + "/" + std::to_string(c.file) + c.title + ".prn";
        StartPrinterForTests("FILE:" + path);
        PrintDocument(c.file, c.first, c.title);
        EXPECT_EQ(Printed(path), c.bytes);
    }
    StartPrinterForTests("FILE:" + dir + "/form.prn");
    // Records 46 to 50 make five lines, with the version in the second.
    PrintDocument(8, 46, "");
    EXPECT_EQ(Printed(dir + "/form.prn"), Join({"\r\n\r\nline\r\nVersion 3.02 of the form\r\nshort\r\nline\r\nline\r\n\f"}));
    StartPrinterForTests("FILE:" + dir + "/nine.prn");
    PrintDocument(9, 47, "");   // record 47 of any other file is left alone
    EXPECT_EQ(Printed(dir + "/nine.prn"), Join({"\r\n\r\nline\r\nline\r\nline\r\nline\r\n\f"}));
}

}  // namespace
}  // namespace km3

// The PC layer: key scripts, the command line, snapshots, the CP437 table, the
// text output at the cursor, files matched by name as DOS matched them, the end by
// a signal.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/cp437.h"
#include "platform/headless/keyscript.h"
#include "platform/headless/scriptplayer.h"
#include "platform/machine.h"
#include "platform/outfile.h"
#include "platform/start/commandline.h"
#include "testsupport.h"

namespace km3 {
namespace {

// One item of a parsed key script, flattened to three plain values so that the expected keys can
// be written as brace lists.
struct Pressed { uint8_t code; bool extended; bool busy; };

std::vector<Pressed> KeysOf(const std::string& script) {
    std::vector<Pressed> keys;
    // A snapshot request types no key, so the triple 0xFF, true, true stands in for it. None of
    // the keys expected below has that combination, so a snapshot cannot pass for a key there.
    for (const auto& item : ParseKeyScript(script))
        keys.push_back(item.IsSnap ? Pressed{0xFF, true, true} : Pressed{item.Pressed.Code, item.Pressed.Extended, item.WhileBusy});
    return keys;
}

TEST(KeyScript, ParsesKeysAndActions) {
    constexpr Pressed Snap{0xFF, true, true};
    struct Case { std::string script; std::vector<Pressed> keys; };
    // Named cursor and function keys are expected as extended scan codes: shifted F1 to F10 run
    // from 84 to 93, so S-F6 is 84 + 5 = 89. Control letters are ordinary codes by their place in
    // the alphabet, V giving 22. The exclamation mark sets only the busy flag, line breaks in a
    // script type nothing, and UTF-8 text arrives as its CP437 code, é as 130.
    const Case cases[] = {
        {"aZ 1", {{'a', false, false}, {'Z', false, false}, {' ', false, false}, {'1', false, false}}},
        {"<Enter><Esc><Bksp><Tab><Space><Lt>", {{13, false, false}, {27, false, false}, {8, false, false},
                                                 {9, false, false}, {32, false, false}, {'<', false, false}}},
        {"<Up><Down><Left><Right><Home><End><PgUp><PgDn><Ins><Del>",
         {{72, true, false}, {80, true, false}, {75, true, false}, {77, true, false}, {71, true, false},
          {79, true, false}, {73, true, false}, {81, true, false}, {82, true, false}, {83, true, false}}},
        {"<F1><F10><S-F1><S-F6><S-F10>", {{59, true, false}, {68, true, false}, {84, true, false},
                                          {89, true, false}, {93, true, false}}},
        {"<C-A><C-V><C-Z>", {{1, false, false}, {22, false, false}, {26, false, false}}},
        {"<x41><e3B><!Esc><!x41>", {{0x41, false, false}, {0x3B, true, false}, {27, false, true}, {0x41, false, true}}},
        {"a\nb\r\n<Snap>", {{'a', false, false}, {'b', false, false}, Snap}},
        {"é░", {{130, false, false}, {176, false, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        auto keys = KeysOf(c.script);
        // This has to stop the test on a mismatch, because the loop below indexes both lists with
        // the size of the first.
        ASSERT_EQ(keys.size(), c.keys.size());
        for (size_t i = 0; i < keys.size(); ++i) {
            EXPECT_EQ(keys[i].code, c.keys[i].code) << i;
            EXPECT_EQ(keys[i].extended, c.keys[i].extended) << i;
            EXPECT_EQ(keys[i].busy, c.keys[i].busy) << i;
        }
    }
}

TEST(KeyScript, RefusesWhatNoKeyTypes) {
    // Each script breaks one rule: a missing closing bracket, names that no key has, a control
    // letter in lower case, hex digits that are wrong or too few, a snapshot marked busy, a UTF-8
    // sequence cut short, a character outside CP437, and an empty name.
    for (const char* script : {"<Enter", "<Bogus>", "<F11>", "<C-a>", "<xZZ>", "<e1>", "<!Snap>", "\xC3", "€", "<>"}) {
        SCOPED_TRACE(script);
        EXPECT_THROW(ParseKeyScript(script), KeyScriptError);
    }
}

TEST(CommandLine, ParsesOptions) {
    // The arguments are taken by value so that the program name can be put in front, where the
    // parser expects it as it would be in argv.
    auto parse = [](std::vector<std::string> args) {
        args.insert(args.begin(), "./km3");
        return ParseCommandLine(args);
    };
    // The space in the data path must survive, as each argument arrives already split. Words that
    // are not options are gathered in Words in their order.
    PlatformSettings s = parse({"--data=/media/my disk", "--keys=-", "--snap=out.txt", "--printer=FILE:p.prn",
                                "--mono", "--memory=1000", "--date=1991-01-01", "--logo=l.png", "X", "Y"});
    EXPECT_EQ(s.ProgramName, "./km3");
    EXPECT_EQ(*s.DataPath, "/media/my disk");
    EXPECT_EQ(*s.KeysFile, "-");
    EXPECT_EQ(*s.SnapFile, "out.txt");
    EXPECT_EQ(s.Printer, "FILE:p.prn");
    EXPECT_TRUE(s.Mono);
    EXPECT_EQ(s.Memory, 1000);
    ASSERT_TRUE(s.Date);
    EXPECT_EQ(s.Date->Year, 1991);
    EXPECT_EQ(s.Date->Month, 1);
    EXPECT_EQ(s.Date->Day, 1);
    EXPECT_EQ(*s.LogoFile, "l.png");
    EXPECT_EQ(s.Words, (std::vector<std::string>{"X", "Y"}));
    EXPECT_EQ(parse({"--printer=LP:office"}).Printer, "LP:office");
    EXPECT_EQ(parse({"--printer=NONE"}).Printer, "NONE");
    EXPECT_EQ(parse({}).Memory, DefaultMemory);
    EXPECT_FALSE(parse({}).Date);   // the system's date

    // The 30th of February passes a plain check of days 1 to 31, so the date has to be tested
    // against the calendar. An option with an empty value is refused, and so is a value given to
    // --mono. The option --snap fails here standing alone, while the command line above, which
    // also has --keys, takes it.
    for (std::vector<std::string> bad : std::vector<std::vector<std::string>>{
             {"--bogus"}, {"-x"}, {"--data="}, {"--memory=12k"}, {"--memory=-1"}, {"--date=1991-13-01"},
             {"--date=1991-02-30"}, {"--date=91-01-01"}, {"--printer=LPT1"}, {"--printer=FILE:"},
             {"--snap=x"}, {"--mono=1"}}) {
        SCOPED_TRACE(bad[0]);
        EXPECT_THROW(parse(bad), UsageError);
    }
}

TEST(CommandLine, HelpNamesEveryOptionAndKey) {
    std::string help = HelpText();
    // Held in a local because the list below keeps a bare pointer into its text, which must stay
    // valid for the whole loop.
    std::string printer = DefaultPrinter();
    for (const char* word : {"--data=", "--keys=", "--snap=", "--printer=", "--mono", "--memory=", "--date=", "--logo=",
                             "--help", "--version", "F1", "F2", "F3", "F4", "F5", "Ctrl-V", "ESC", "Enter", "PgUp",
                             "Home", "KM3.USR", "Exit status", printer.c_str()}) {
        SCOPED_TRACE(word);
        EXPECT_NE(help.find(word), std::string::npos);
    }
}

TEST(Cp437, RoundTripsEveryCode) {
    // Code 0 is left out because it shows as a blank, which leads back to 32 and not to 0. The
    // other 255 codes must each have a character of their own, or the way back would be ambiguous.
    for (int code = 1; code < 256; ++code) {
        SCOPED_TRACE(code);
        EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<uint8_t>(code))), code);
    }
    EXPECT_EQ(Cp437ToUnicode(0), U' ');
    EXPECT_EQ(Cp437ToUnicode(1), U'☺');
    EXPECT_EQ(Cp437ToUnicode(127), U'⌂');
    EXPECT_EQ(Cp437ToUnicode(196), U'─');
    EXPECT_EQ(Cp437ToUnicode(255), U'\u00A0');
    EXPECT_EQ(Cp437ToUtf8("\x01\xC9"), "☺╔");
    EXPECT_FALSE(UnicodeToCp437(U'€'));
}

TEST(Snapshot, IsWrittenInItsDocumentedForm) {
    test::StartMachine();
    // Clearing comes before the new attribute is set, so the untouched cells keep attribute 07.
    // That is why the first attribute row is expected to begin with three times 1E and then 07.
    ClearScreen();
    SetTextAttr(0x1E);
    PutText("\x01 A");
    SetCursorPos(5, 2);
    SetCursorShape(0x2607);
    VideoView view;
    view.Text = ScreenMemory();
    view.Mode = 3;
    view.CursorCol = CursorCol();
    view.CursorRow = CursorRow();
    view.CursorShape = GetCursorShape();
    std::string snap = FormatSnapshot(4, view, 2);
    std::vector<std::string> lines;
    size_t start = 0;
    // Text after the last line feed would be dropped here, so the count below also shows that the
    // final line is terminated.
    for (size_t nl; (nl = snap.find('\n', start)) != std::string::npos; start = nl + 1)
        lines.push_back(snap.substr(start, nl - start));
    ASSERT_EQ(lines.size(), 52u);
    EXPECT_EQ(lines[0], "=== snap 4 mode=text cursor=5,2 hidden beeps=2");
    EXPECT_EQ(lines[1], "☺ A" + std::string(77, ' '));
    EXPECT_EQ(lines[26], "--- attributes");
    EXPECT_EQ(lines[27].substr(0, 8), "1E1E1E07");
    EXPECT_EQ(lines[27].size(), 160u);
    // In graphics mode the snapshot is the header alone, with no text or attribute rows. The
    // cursor shape now differs from the earlier one only in bit 5 of its high byte, the bit that
    // hides a PC cursor.
    view.Mode = 6;
    view.CursorShape = 0x0607;
    EXPECT_EQ(FormatSnapshot(5, view, 0), "=== snap 5 mode=graphics cursor=5,2 shown beeps=0\n");
}

TEST(TextOutput, WrapsAndScrollsAtTheLastCell) {
    test::StartMachine();
    ClearScreen();
    // Columns and rows count from 1. The two letters fill columns 79 and 80 of row 24, and the
    // cursor moves on to column 1 of row 25 without a scroll.
    SetCursorPos(79, 24);
    PutText("ab");
    EXPECT_EQ(CursorCol(), 1);
    EXPECT_EQ(CursorRow(), 25);
    SetCursorPos(80, 25);
    PutText("z");   // writing the last cell scrolls the screen
    EXPECT_EQ(test::ScreenRow(24).substr(78, 2), " z");
    EXPECT_EQ(test::ScreenRow(23).substr(78, 2), "ab");
    EXPECT_EQ(CursorRow(), 25);
    SetCursorPos(10, 3);
    // Writing a character with its attribute leaves the cursor where it was, so the read that
    // follows returns the same cell.
    WriteCharAttr('Q', 0x70);
    EXPECT_EQ(CursorCol(), 10);
    EXPECT_EQ(ReadCharAtCursor(), 'Q');
}

// The two spellings must be able to exist side by side, so the temporary folder has to lie on a
// file system that tells upper from lower case.
TEST(Files, MatchNamesAsDosDid) {
    std::string dir = test::TempDir("files");
    test::WriteFile(dir + "/Km3.Usr", {1, 2, 3});
    FileHandle in = OpenForReading(dir + "/KM3.USR");
    ASSERT_GE(in, 0);
    uint8_t bytes[4] = {};
    // Four bytes are asked for and three exist: a read that meets the end of the file returns the
    // count it got, not an error.
    EXPECT_EQ(ReadBlock(in, bytes, 4), 3);
    EXPECT_TRUE(CloseFile(in));
    // Creating replaces the file that differs only in case.
    FileHandle out = CreateFile(dir + "/KM3.USR");
    ASSERT_GE(out, 0);
    EXPECT_TRUE(WriteBlock(out, bytes, 1));
    EXPECT_TRUE(CloseFile(out));
    EXPECT_EQ(test::ReadFileBytes(dir + "/Km3.Usr"), (test::Bytes{1}));
    EXPECT_FALSE(std::filesystem::exists(dir + "/KM3.USR"));
    // An exact match wins.
    test::WriteFile(dir + "/KM3.USR", {9});
    FileHandle exact = OpenForReading(dir + "/KM3.USR");
    EXPECT_EQ(ReadBlock(exact, bytes, 4), 1);
    EXPECT_EQ(bytes[0], 9);
    CloseFile(exact);
    EXPECT_EQ(OpenForReading(dir + "/NONE.USR"), -1);
    EXPECT_EQ(OpenForReading(dir), -1);
}

// The installed catalogue's settings never go beside it: the choice rests on whether
// the archive lies in the installed catalogue's folder itself, however either is named.
TEST(Files, TellAnArchiveInTheInstalledFolder) {
    namespace fs = std::filesystem;
    std::string dir = test::TempDir("installed-folder");
    fs::create_directories(dir + "/prefix/share/km3/sub");
    fs::create_directories(dir + "/elsewhere");
    fs::create_directory_symlink("prefix/share/km3", dir + "/linked");
    struct Case { std::string dataPath; std::string folder; bool inside; };
    // The last part of the data path is a name within a folder and need not exist: no KM3 is ever
    // created here. Only the folder before it counts, after links, dots and a trailing slash are
    // resolved. A folder above or below the installed one does not match, and an empty path on
    // either side gives false.
    const Case cases[] = {
        {dir + "/prefix/share/km3/KM3", dir + "/prefix/share/km3", true},
        {dir + "/prefix/share/km3/KM3", dir + "/prefix/share/km3/", true},
        {dir + "/prefix/bin/../share/km3/KM3", dir + "/prefix/share/km3", true},
        {dir + "/linked/KM3", dir + "/prefix/share/km3", true},
        {dir + "/prefix/share/km3/KM3", dir + "/linked", true},
        {dir + "/prefix/share/km3/other", dir + "/prefix/share/km3", true},
        {dir + "/prefix/share/km3/sub/KM3", dir + "/prefix/share/km3", false},
        {dir + "/prefix/share/KM3", dir + "/prefix/share/km3", false},
        {dir + "/elsewhere/KM3", dir + "/prefix/share/km3", false},
        {dir + "/prefix/share/km3/KM3", "", false},
        {"", dir + "/prefix/share/km3", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dataPath + " in " + c.folder);
        EXPECT_EQ(ArchiveLiesIn(c.dataPath, c.folder), c.inside);
    }
    // A relative prefix is taken from the working directory.
    std::string before = fs::current_path().string();
    // The working directory belongs to the whole process, so it is put back below. The checks
    // between are of the kind that carries on after a failure, so the restoring line is still
    // reached.
    fs::current_path(dir + "/prefix/share/km3");
    EXPECT_TRUE(ArchiveLiesIn("KM3", dir + "/linked"));
    EXPECT_FALSE(ArchiveLiesIn("../KM3", dir + "/linked"));
    fs::current_path(before);
}

// A file written whole keeps what it is: a symlink stays a link to the file it led
// to, the mode stays, a name differing in case keeps its case, and a FIFO is refused.
TEST(Files, ReplaceWholeFileKeepsLinksModesAndNames) {
    namespace fs = std::filesystem;
    std::string dir = test::TempDir("replace-whole");
    fs::create_directories(dir + "/real");
    test::WriteFile(dir + "/real/settings", {7, 7, 7, 7});
    fs::permissions(dir + "/real/settings", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink("real/settings", dir + "/KM3.USR");
    // The name asked for is in lower case while the link is in upper case, so the call must first
    // find the entry by DOS matching and then follow it to the real file.
    ASSERT_TRUE(ReplaceWholeFile(dir + "/km3.usr", "abc"));
    EXPECT_TRUE(fs::is_symlink(dir + "/KM3.USR"));
    // The status of the entry itself is asked for, so that even a link leading nowhere would count
    // as a second name.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir + "/km3.usr")));
    EXPECT_EQ(test::ReadFileBytes(dir + "/real/settings"), (test::Bytes{'a', 'b', 'c'}));
    EXPECT_EQ(fs::status(dir + "/real/settings").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    // One entry means that the settings file is alone in its folder, with no temporary file left
    // next to it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir + "/real"), fs::directory_iterator()), 1);

    ASSERT_EQ(::mkfifo((dir + "/FIFO.USR").c_str(), 0600), 0);
    EXPECT_FALSE(ReplaceWholeFile(dir + "/FIFO.USR", "abc"));
    EXPECT_EQ(LastFileError(), "it is a FIFO, not a regular file");
    EXPECT_TRUE(fs::is_fifo(dir + "/FIFO.USR"));
    EXPECT_EQ(OpenForReading(dir + "/FIFO.USR"), -1);   // refused at once, no wait for a writer
}

TEST(Quoting, KeepsControlBytesFromTheTerminal) {
    // Archive is the result when the bytes are read as CP437, Utf8 when they are read as UTF-8.
    // Byte F1 is ± in the first but no valid sequence in the second, so it becomes {241}. The pair
    // C2 9B is two printable characters in CP437, but in UTF-8 the control character 155. A
    // literal brace is doubled only in the first form.
    struct Case { std::string Bytes; size_t Limit; std::string Archive; std::string Utf8; };
    const Case cases[] = {
        {"Kelmarn.Big", 40, "Kelmarn.Big", "Kelmarn.Big"},
        {"\x1b]0;owned\x07", 40, "{27}]0;owned{7}", "{27}]0;owned{7}"},
        {"a{b", 40, "a{{b", "a{b"},
        {"\xf1\x7f", 40, "±⌂", "{241}{127}"},
        {"\xc2\xb1\xc2\x9b", 40, "┬▒┬¢", "±{155}"},
        {"ABCDEFGH", 5, "ABCDE...", "ABCDE..."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QuotedBytes(c.Bytes, c.Limit), c.Archive) << c.Bytes;
        EXPECT_EQ(QuotedUtf8(c.Bytes, c.Limit), c.Utf8) << c.Bytes;
    }
}

TEST(OutputFiles, ReplaceOnlyRegularFilesAndFollowLinks) {
    std::string dir = test::TempDir("outfiles");
    auto text = [](const std::string& path) {
        test::Bytes bytes = test::ReadFileBytes(path);
        return std::string(bytes.begin(), bytes.end());
    };
    // A new file, then a replaced one that keeps its mode.
    EXPECT_EQ(WriteOutputFile(dir + "/new.dat", "one"), "");
    EXPECT_EQ(text(dir + "/new.dat"), "one");
    ::chmod((dir + "/new.dat").c_str(), 0640);
    EXPECT_EQ(WriteOutputFile(dir + "/new.dat", "two"), "");
    EXPECT_EQ(text(dir + "/new.dat"), "two");
    struct stat info {};
    ::stat((dir + "/new.dat").c_str(), &info);
    // The mask drops the bits for the file type, so that only the permission bits are compared.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    // A symlink stays one; what it leads to is replaced, a dangling link's target made.
    std::filesystem::create_symlink("new.dat", dir + "/link.dat");
    EXPECT_EQ(WriteOutputFile(dir + "/link.dat", "three"), "");
    EXPECT_TRUE(std::filesystem::is_symlink(dir + "/link.dat"));
    EXPECT_EQ(text(dir + "/new.dat"), "three");
    std::filesystem::create_symlink(dir + "/made.dat", dir + "/dangling.dat");
    EXPECT_EQ(WriteOutputFile(dir + "/dangling.dat", "four"), "");
    EXPECT_EQ(text(dir + "/made.dat"), "four");
    // What is not a regular file is refused and left as it was.
    ::mkfifo((dir + "/fifo").c_str(), 0600);
    std::filesystem::create_directory(dir + "/folder");
    EXPECT_EQ(WriteOutputFile(dir + "/fifo", "x"), "it is a FIFO, not a regular file");
    EXPECT_EQ(WriteOutputFile(dir + "/folder", "x"), "it is a directory, not a regular file");
    EXPECT_EQ(WriteOutputFile("/dev/null", "x"), "it is a device, not a regular file");
    EXPECT_TRUE(std::filesystem::is_fifo(dir + "/fifo"));
    EXPECT_NE(WriteOutputFile(dir + "/none/file.dat", "x"), "");
    // No temporary file is left behind.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir))
        ++entries;
    // The six are new.dat, link.dat, dangling.dat, made.dat, fifo and folder.
    EXPECT_EQ(entries, 6);
}

TEST(Memory, BlocksCountAgainstTheBudget) {
    test::StartMachine(10000);
    {
        MemBlock block(4000);
        EXPECT_EQ(MemoryAvailable(), 6000);
        // The move hands over the charge of 4000 without counting it twice, and the end of the
        // scope returns it once although two objects are destroyed.
        MemBlock moved = std::move(block);
        EXPECT_EQ(MemoryAvailable(), 6000);
    }
    EXPECT_EQ(MemoryAvailable(), 10000);
    // A request over the budget is refused whole and takes nothing, so the request for exactly
    // 10000 right after it still succeeds.
    EXPECT_FALSE(TakeMemory(10001));
    EXPECT_TRUE(TakeMemory(10000));
    EXPECT_EQ(MemoryAvailable(), 0);
}

// A block for filling, its pages made ready at once: writable whole, counted while
// it lives, moved with its bytes, given back once.
TEST(Memory, BlocksForFillingAreOrdinaryBlocks) {
    for (size_t size : {size_t{0}, size_t{100}, size_t{16 * 1024}, size_t{65000}, size_t{300000}}) {
        SCOPED_TRACE(size);
        test::StartMachine(1000000);
        {
            MemBlock block = MemBlock::ForFilling(size);
            ASSERT_EQ(block.Size(), size);
            EXPECT_EQ(MemoryAvailable(), 1000000 - static_cast<int64_t>(size));
            // Since 7 is odd, the pattern repeats only after 256 bytes, so a copy shifted by a few
            // bytes would show. Byte 37 holds 259 - 256 = 3.
            for (size_t i = 0; i < size; ++i)
                block.Data()[i] = static_cast<uint8_t>(i * 7);
            MemBlock moved = std::move(block);
            EXPECT_EQ(block.Size(), 0u);
            ASSERT_EQ(moved.Size(), size);
            for (size_t i = 0; i < size; ++i)
                ASSERT_EQ(moved.Data()[i], static_cast<uint8_t>(i * 7)) << i;
            MemBlock other(10);
            // The target already holds 10 bytes, which the assignment must give back. Otherwise
            // the available memory would be 10 short in the next check.
            other = std::move(moved);
            EXPECT_EQ(MemoryAvailable(), 1000000 - static_cast<int64_t>(size));
            other.Release();
            // A second release must return nothing, or the budget would rise above its start.
            other.Release();
            EXPECT_EQ(MemoryAvailable(), 1000000);
        }
        // All three blocks have been destroyed by now, each already empty, so their destructors
        // must not give the size back again.
        EXPECT_EQ(MemoryAvailable(), 1000000);
    }
}

// The tests' machine has the program's signal handlers: a signal ends the program at
// its next wait with 128 + the signal, and the snapshots still pending are not written.
// Each case runs in a process of its own, which the signal then ends.
TEST(Signals, EndTheProgramAtTheNextWait) {
    struct Case { int signal; int status; };
    // The signals have the numbers 2, 15 and 1, which added to 128 give 130, 143 and 129.
    for (const Case& c : {Case{SIGINT, 130}, Case{SIGTERM, 143}, Case{SIGHUP, 129}}) {
        SCOPED_TRACE(c.signal);
        EXPECT_EXIT(
            {
                PlatformSettings settings;
                settings.ProgramName = "km3";
                std::FILE* snaps = std::tmpfile();
                StartTestPlatform(settings, "<Snap>a", snaps);
                std::raise(c.signal);
                int status = 0;
                try {
                    // If this returned a key instead of throwing, the status would stay 0 and
                    // match none of the expected ones.
                    ReadKey();
                } catch (const ProgramEnd& end) {
                    status = end.Status;
                    // The platform is stopped before the snapshot file is measured, so output
                    // written during the stop counts too. A file position other than 0 turns the
                    // exit status into 1, which fails the case.
                    StopPlatform(end);
                }
                std::exit(std::ftell(snaps) == 0 ? status : 1);
            },
            testing::ExitedWithCode(c.status), "");
    }
}

}  // namespace
}  // namespace km3

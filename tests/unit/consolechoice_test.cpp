// The choice of console from the command line and the machine's surroundings, and
// the console options' checks.

#include <gtest/gtest.h>

#include "platform/start/commandline.h"
#include "platform/start/consolechoice.h"

namespace km3 {
namespace {

// Puts the program name in front, the place argv gives it, so the tables below list only the
// options. The list is taken by value, so the insert leaves the caller's row as it was, and a
// UsageError passes straight through to the test.
PlatformSettings Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "km3");
    return ParseCommandLine(args);
}

struct ChoiceCase {
    std::vector<std::string> args;
    bool oneTerminal;
    bool display;
    ConsoleKind kind;
};

// With --keys alone the answer is Headless although a terminal and a display are both there;
// adding --window turns the same script into a Window run. An option also wins over the
// surroundings: --window gives Window even where display is false.
const ChoiceCase ChoiceCases[] = {
    {{}, true, true, ConsoleKind::Terminal},           // a terminal wins over a display
    {{}, false, true, ConsoleKind::Window},            // started from a desktop menu
    {{}, false, false, ConsoleKind::None},             // neither: a message
    {{"--window"}, true, false, ConsoleKind::Window},
    {{"--terminal"}, false, true, ConsoleKind::Terminal},
    {{"--keys=k"}, true, true, ConsoleKind::Headless},
    {{"--keys=k", "--window"}, false, false, ConsoleKind::Window},   // the script drives the window
    {{"--keys=k", "--snap=s", "--window", "--shots=d", "--scale=2"}, false, true, ConsoleKind::Window},
};

TEST(ConsoleChoice, FollowsTheOptionsThenTheTerminalThenTheDisplay) {
    for (const auto& c : ChoiceCases) {
        SCOPED_TRACE(testing::PrintToString(c.args) + (c.oneTerminal ? " terminal" : "") + (c.display ? " display" : ""));
        EXPECT_EQ(ChooseConsole(Parse(c.args), c.oneTerminal, c.display), c.kind);
    }
}

TEST(ConsoleChoice, ReadsTheWindowsOptions) {
    PlatformSettings s = Parse({"--window", "--scale=3", "--shots=/tmp/shots"});
    EXPECT_TRUE(s.Window);
    EXPECT_EQ(s.Scale, 3);
    EXPECT_EQ(*s.ShotsDir, "/tmp/shots");
    // Scale is 0 when the option is absent. The list below refuses --scale=0, so a 0 can't have
    // come from the command line.
    EXPECT_EQ(Parse({}).Scale, 0);
    EXPECT_TRUE(Parse({"--terminal"}).Terminal);
    // Besides malformed values, some pairs are refused: --scale with --terminal, and --shots with
    // --keys alone. The last row of ChoiceCases shows both options accepted once --window is
    // there.
    for (std::vector<std::string> bad : std::vector<std::vector<std::string>>{
             {"--window", "--terminal"}, {"--scale=0"}, {"--scale=x"}, {"--scale=100"}, {"--scale="},
             {"--shots="}, {"--terminal", "--scale=2"}, {"--keys=k", "--shots=d"}, {"--window=1"}}) {
        SCOPED_TRACE(testing::PrintToString(bad));
        EXPECT_THROW(Parse(bad), UsageError);
    }
}

TEST(ConsoleChoice, HelpNamesTheConsoles) {
    std::string help = HelpText();
    for (const char* word : {"--window", "--terminal", "--scale=", "--shots=", "Alt+Enter", "Ctrl+Insert"}) {
        SCOPED_TRACE(word);
        EXPECT_NE(help.find(word), std::string::npos);
    }
}

// The names of the window's snapshot pictures, which a new run in the same folder
// removes first: km3's own, and nothing else.
TEST(ConsoleChoice, KnowsItsOwnSnapshotPictures) {
    struct Case { const char* name; bool own; };
    const Case cases[] = {
        {"snap-1.png", true},  {"snap-12.png", true}, {"snap-0.png", false}, {"snap-01.png", false},
        {"snap-.png", false},  {"snap-1.PNG", false}, {"snap-1.png~", false}, {"snap-1a.png", false},
        {"Snap-1.png", false}, {"mine.png", false},   {"snap-1", false},     {"xsnap-1.png", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsSnapshotPictureName(c.name), c.own);
    }
}

}  // namespace
}  // namespace km3

// The stack of saved screens and the video state.

#include <gtest/gtest.h>

#include "platform/machine.h"
#include "screen/crtstate.h"
#include "screen/savestack.h"
#include "testsupport.h"

namespace km3 {
namespace {

// Each save is made with the cursor elsewhere: the first just behind the five letters of "first",
// in column 6 of row 1, the second at column 7, row 9. The restores must therefore bring back the
// cursor along with the cells, newest save first.
TEST(SaveStack, RestoresScreensInReverseOrder) {
    test::StartMachine();
    StartSaveStack();
    ClearScreen();
    PutText("first");
    SaveScreen();
    SetCursorPos(1, 1);
    PutText("second");
    SetCursorPos(7, 9);
    SaveScreen();
    ClearScreen();
    EXPECT_EQ(SaveStackDepth(), 2u);
    RestoreCrt();
    EXPECT_EQ(test::ScreenRow(1).substr(0, 6), "second");
    EXPECT_EQ(CursorCol(), 7);
    EXPECT_EQ(CursorRow(), 9);
    RestoreCrt();
    // The blank in the sixth cell matters: "second" is one letter longer than "first", so a row
    // put back only in part would still show its d there.
    EXPECT_EQ(test::ScreenRow(1).substr(0, 6), "first ");
    EXPECT_EQ(CursorCol(), 6);
    EXPECT_EQ(CursorRow(), 1);
    EXPECT_EQ(SaveStackDepth(), 0u);
}

// DiscardCrt gives up the newest entry without drawing it, so "now" stays on the screen. One older
// entry is then left for the RestoreCrt that follows.
TEST(SaveStack, DiscardLeavesTheScreen) {
    test::StartMachine();
    StartSaveStack();
    ClearScreen();
    PutText("one");
    SaveScreen();
    PutText("two");
    SaveScreen();
    ClearScreen();
    PutText("now");
    DiscardCrt();
    EXPECT_EQ(test::ScreenRow(1).substr(0, 3), "now");
    RestoreCrt();
    EXPECT_EQ(test::ScreenRow(1).substr(0, 3), "one");
}

// The key is queued before RestoreCrt runs because the message on the empty stack waits for one.
TEST(SaveStack, EmptyStackReportsAndLeavesTheKey) {
    test::StartMachine(DefaultMemory, "x");
    StartSaveStack();
    RestoreCrt();
    EXPECT_EQ(test::ScreenRow(1).substr(0, 43), "There is not a SaveCrt for this RestoreCrt.");
    EXPECT_EQ(test::ScreenRow(2).substr(0, 26), "Press any key to continue.");
    EXPECT_EQ(ReadKey(), 'x');   // the key that ended the wait is still there
}

TEST(SaveStack, ShortMemoryLeavesAMarkerThatRestoresNothing) {
    // markerMemory is what a failed save goes on holding until its restore. With 5 bytes nothing
    // is taken; with 3000 the entry is paid for, but the copy of 80 x 25 cells at two bytes each,
    // 4000 in all, does not fit.
    struct Case { int64_t memory; std::string message; int64_t markerMemory; };
    const Case cases[] = {
        {5, "Not enough memory for SaveScreen", 0},
        {3000, "Not enough memory for SaveCrt", SavedScreenEntrySize},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        test::StartMachine(c.memory, "ab");
        StartSaveStack();
        SaveScreen();
        EXPECT_EQ(test::ScreenRow(1).substr(0, c.message.size()), c.message);
        // A failed save still counts as one level, so that callers can pair each SaveScreen with a
        // RestoreCrt without asking whether it succeeded.
        EXPECT_EQ(SaveStackDepth(), 1u);
        EXPECT_EQ(MemoryAvailable(), c.memory - c.markerMemory);
        ClearScreen();
        PutText("drawn over");
        SetCursorPos(4, 5);
        RestoreCrt();   // the marker goes; the screen stays as it is
        EXPECT_EQ(test::ScreenRow(1).substr(0, 10), "drawn over");
        EXPECT_EQ(CursorCol(), 4);
        EXPECT_EQ(CursorRow(), 5);
        EXPECT_EQ(SaveStackDepth(), 0u);
        // The restore gives back what the marker held, so the memory ends at the figure it started
        // from.
        EXPECT_EQ(MemoryAvailable(), c.memory);
    }
}

// A save that fails over one that succeeded: each restore and discard takes its own
// save's entry, so the screen below comes back only with the restore of its own save.
TEST(SaveStack, FailedSaveKeepsTheRestoresPaired) {
    for (bool discard : {false, true}) {
        SCOPED_TRACE(discard ? "discard" : "restore");
        // A whole save takes 4010 bytes. The 4005 left after the first one fall 5 short of a
        // second, yet are enough for its entry, which is why the message is the one for SaveCrt
        // and not the one for SaveScreen.
        test::StartMachine(4010 + 4005, "abc");
        StartSaveStack();
        ClearScreen();
        PutText("list");
        SaveScreen();   // succeeds, leaving 4005
        ClearScreen();
        PutText("page");
        SaveScreen();   // the copy cannot be had
        EXPECT_EQ(test::ScreenRow(1).substr(0, 29), "Not enough memory for SaveCrt");
        EXPECT_EQ(SaveStackDepth(), 2u);
        ClearScreen();
        PutText("page again");
        if (discard)
            DiscardCrt();
        else
            RestoreCrt();
        EXPECT_EQ(test::ScreenRow(1).substr(0, 10), "page again");
        RestoreCrt();
        EXPECT_EQ(test::ScreenRow(1).substr(0, 5), "list ");
        EXPECT_EQ(SaveStackDepth(), 0u);
        // Without a marker from the failed save, the first restore or discard would use up the
        // entry of "list", and the second would find the stack empty and print this message.
        EXPECT_FALSE(test::ScreenHolds("There is not a SaveCrt"));
        EXPECT_EQ(MemoryAvailable(), 4010 + 4005);
    }
}

TEST(CrtState, CursorShapesAndTheStateFoundAtStart) {
    test::StartMachine();
    HideCursor();
    EXPECT_EQ(GetCursorShape(), 0x2607);
    ShowCursor();
    EXPECT_EQ(GetCursorShape(), 0x0607);
    SetTextAttr(0x1E);
    // Attribute, cursor shape and video mode are all changed after this call, so RestoreCrtState
    // has to bring back each of the three. Mode 6 is a graphics mode, which makes the return to
    // text mode 3 a real switch.
    SaveCrtState();
    SetTextAttr(0x4F);
    SetCursorShape(0x2607);
    SetVideoMode(6);
    RestoreCrtState();
    EXPECT_EQ(TextAttr(), 0x1E);
    EXPECT_EQ(GetVideoMode(), 3);
    EXPECT_EQ(GetCursorShape(), 0x0607);
    SetBorder(5);
    EXPECT_EQ(BorderColor(), 5);
}

}  // namespace
}  // namespace km3

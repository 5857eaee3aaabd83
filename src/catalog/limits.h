#pragma once
// What the program's records and screens hold: the sizes a text, a menu, a page, a
// device list and the device table can take, and the control bytes that stand in
// the catalogue's texts. The program cuts or refuses what goes beyond them; the
// authoring tool reports it. Nothing here reads anything.

#include <cstddef>
#include <cstdint>

namespace km3 {

namespace Limit {
constexpr size_t TextLength = 255;        // a text keeps this many characters

// Menus
constexpr int MenuItems = 13;             // items of one menu
constexpr size_t MenuTextLength = 80;     // what a stored item or title keeps
constexpr size_t MenuTextWidth = 67;      // a wider text puts the menu box off the screen

// Pages
constexpr int PageLines = 500;            // lines one page holds
constexpr int PageWidth = 76;             // visible characters of the widest page box's line
constexpr int ClearPageWidth = 72;        // ... of the widest box that keeps clear of the header's frame
constexpr size_t PageTitleLength = 70;    // what a page keeps of its title
constexpr int PageHeight = 13;            // lines shown per screen page of a new page
constexpr int TallPageHeight = 18;        // ... once a document's file has more than 15 records
constexpr int ShortFileRecords = 15;
constexpr int LiteratureLines = 18;       // lines of the one-screen literature page

// The device table and its lists
constexpr int DeviceLines = 500;          // records of the device table the program holds
constexpr int TableColumns = 14;          // columns the heading row's "~" can make
constexpr int ListPageRows = 10;          // device rows on one screen page of a list
constexpr int ListRows = 98;              // device rows a list is made for; more are held, and reported
constexpr int GroupWidth = 60;            // a column group and the first column, about
constexpr int SpecRows = 15;              // rows of the specifications box
constexpr size_t SpecRowWidth = 65;       // caption and value together, or the box leaves the screen
constexpr int Footnotes = 10;             // distinct footnote letters one screen can list

constexpr int MessagesUsed = 67;          // the messages the program shows
constexpr int SearchKeyLength = 22;       // characters the device searches' box takes
}  // namespace Limit

// The loader holds a member's size in 16 bits: it refuses a data file or the
// dictionary of more bytes than this.
constexpr size_t MaxDataFileSize = 65535;

// Control bytes of the catalogue's texts.
constexpr char EndMarkerByte = 19;        // a record beginning with it ends a document
constexpr char BlockToggleByte = 17;      // a record beginning with it switches the heading repeats
constexpr uint8_t LastControlByte = 15;   // bytes 0 to 15 take no column on a page

}  // namespace km3

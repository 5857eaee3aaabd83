#pragma once
// The catalogue's numbers by name: the data files of the archive, the program's
// menus, the messages it shows, and the colour slots of a scheme. The numbers are
// those of the data disk and of the program's own tables; nothing here reads
// anything. Shared by the program and by the authoring tool.

#include <cstdint>

namespace km3 {

// The data files, by their number (DataFileNo) in the archive's file table.
namespace DataFile {
constexpr uint8_t Messages = 1;            // Messages.Pro: menu texts, prompts, headings
constexpr uint8_t View1 = 2;               // product overviews of the devices up to KM40A17
constexpr uint8_t View2 = 3;               // product overviews of the devices after it
constexpr uint8_t AboutKm = 4;             // the main menu's first document
constexpr uint8_t Nad = 5;                 // sales offices in Europe and Africa
constexpr uint8_t Naso = 6;                // sales offices in North America
constexpr uint8_t DeviceTable = 7;         // KMdat3.Pro; replaced by the TextList after start-up
constexpr uint8_t LiteratureRequest = 8;   // KMLitreq.Pro, the form that is printed
constexpr uint8_t Devices = 9;             // Devices.Pro: family entries and overview lookup
constexpr uint8_t Zel55 = 10;              // a family document
constexpr uint8_t Markers = 11;            // Markers.Pro: where each overview starts
constexpr uint8_t Vantor = 12;             // a family document
constexpr uint8_t CopyNote = 13;           // Copynote.Pro, "Disk Copy Instructions"
constexpr uint8_t Related = 14;            // Related.Pro: the related-solutions sections
constexpr uint8_t LiteratureXref = 15;     // KMlitXrf.Pro: device to literature items
constexpr uint8_t LiteratureList = 16;     // KMlitLst.Pro, "Technical Literature"
constexpr uint8_t Subscription = 17;       // Subscrip.Pro, "Free Subscription Service"
constexpr uint8_t Bbs = 18;                // BBS.Pro, "Bulletin Board Service"
constexpr uint8_t Brel = 19;               // a family document
constexpr uint8_t Mivo = 20;               // a family document
constexpr uint8_t Sardel = 21;             // a family document
constexpr uint8_t Quindar = 22;            // a family document
constexpr uint8_t Iso = 23;                // sales offices in Asia and the Pacific
constexpr uint8_t NewProducts = 24;        // NewProd.Pro, the main menu's second document
constexpr uint8_t Dictionary = 25;         // Pt3.Big, the word dictionary
constexpr uint8_t Zel56 = 26;              // a family document
constexpr uint8_t Settings = 27;           // KM3.Usr, named in the table but never read
constexpr int Count = 27;
constexpr uint8_t LastLoaded = 26;         // files 1 to 26 are loaded at start-up
}  // namespace DataFile

// The record of the literature request form whose first characters a printout of the
// form replaces with the program's version.
constexpr uint16_t VersionStampRecord = 47;

// The program's eleven menus (MenuTable entries).
namespace MenuId {
constexpr uint8_t Main = 1;            // the main menu
constexpr uint8_t Services = 2;        // services and information, with Exit
constexpr uint8_t Colors = 3;          // the colour-scheme pop-up (F3)
constexpr uint8_t Printer = 4;         // the printer-type pop-up
constexpr uint8_t DevicePage = 5;      // a device page's menu
constexpr uint8_t Categories = 6;      // the device-category pop-up
constexpr uint8_t Related = 7;         // related solutions of a device page
constexpr uint8_t Families = 8;        // the family entries of the services menu
constexpr uint8_t FamilyChoice = 9;    // the documents of one family entry
constexpr uint8_t SalesOffices = 10;   // the sales-office documents
constexpr uint8_t NestedRelated = 11;  // related solutions inside a nested device page
constexpr int Count = 11;
}  // namespace MenuId

// The items of the fixed menus, by their number.
namespace MainItem {
constexpr int About = 1, NewProducts = 2, Categories = 3, DeviceSearch = 4, PartialSearch = 5;
}
namespace ServicesItem {
constexpr int Printer = 1, Families = 2, SalesOffices = 3, RequestForm = 4, DiskCopy = 5,
              Literature = 6, Subscription = 7, Bbs = 8, Exit = 9;
}
namespace DeviceItem {
constexpr int Overview = 1, Specifications = 2, Literature = 3, Related = 4, Families = 5;
}
namespace PrinterItem {
constexpr int Standard = 1, PcCharacters = 2, ThroughDos = 3;
}
namespace SalesItem {
constexpr int NorthAmerica = 1, Europe = 2, Asia = 3;
}

// Records of Messages.Pro that the program shows by number.
namespace Msg {
constexpr uint16_t CatalogueTitle = 1;       // also the main menu's title
constexpr uint16_t About = 2;
constexpr uint16_t Categories = 3;
constexpr uint16_t DeviceSearch = 4;
constexpr uint16_t PartialSearch = 5;
constexpr uint16_t ServicesTitle = 6;
constexpr uint16_t PrinterSetup = 7;
constexpr uint16_t SalesOffices = 8;         // an item of the services menu, the title of its pop-up
constexpr uint16_t ColorSchemesTitle = 19;   // 20 to 29 are the ten schemes' names
constexpr uint16_t PrinterTypeTitle = 30;
constexpr uint16_t CategoriesTitle = 34;     // 34 + c names category c (1 to 8)
constexpr uint16_t HeaderLine1 = 43;
constexpr uint16_t HeaderLine2 = 44;
constexpr uint16_t KeysPrevious = 45;        // F1, F2, F4 and ESC
constexpr uint16_t KeysServices = 46;        // the services menu's keys
constexpr uint16_t KeysMain = 47;            // the main menu's keys
constexpr uint16_t KeysPages = 48;           // PgUp, PgDn, Home, End
constexpr uint16_t KeysDeviceList = 49;
constexpr uint16_t FamilyBrel = 50;          // 50 to 54, 65 and 67: family document titles
constexpr uint16_t FamilyMivo = 51;
constexpr uint16_t FamilySardel = 52;
constexpr uint16_t FamilyVantor = 53;
constexpr uint16_t FamilyZel55 = 54;
constexpr uint16_t OfferPartialSearch = 55;
constexpr uint16_t DeviceNotFound = 56;
constexpr uint16_t NewerEdition = 57;
constexpr uint16_t NewerEditionCall = 58;
constexpr uint16_t ThankYou = 59;
constexpr uint16_t FamilyTables = 60;
constexpr uint16_t SalesNorthAmerica = 61;
constexpr uint16_t SalesEurope = 62;
constexpr uint16_t SalesAsia = 63;
constexpr uint16_t NewProducts = 64;
constexpr uint16_t FamilyQuindar = 65;
constexpr uint16_t NoPartialMatch = 66;
constexpr uint16_t FamilyZel56 = 67;
// The title of category c (1 to 8) in the category menu and on its device list.
constexpr uint16_t CategoryName(int c) { return static_cast<uint16_t>(CategoriesTitle + c); }
}  // namespace Msg

// The colour slots of a scheme (1 to 11); 7 to 11 are the pop-up's counterparts of 1 to 5.
namespace Slot {
constexpr int Plain = 1;              // plain text on the main background
constexpr int HighlightFg = 2;        // highlighted text
constexpr int HighlightBg = 3;
constexpr int Emphasis = 4;           // emphasised text, status lines, menu items
constexpr int Background = 5;         // the main background and the border
constexpr int Header = 6;             // the header box's texts
constexpr int PopupFrame = 7;
constexpr int PopupHighlightFg = 8;
constexpr int PopupHighlightBg = 9;
constexpr int PopupText = 10;
constexpr int PopupBackground = 11;
constexpr int Count = 11;
constexpr int Marker = Header;        // list markers, pointers and footnote letters share it
}  // namespace Slot

// Entries of SlotMap (1 to 6): the slots menus take their colours through.
namespace SlotEntry {
constexpr int Plain = 1, HighlightFg = 2, HighlightBg = 3, Text = 4, Background = 5, Marker = 6;
}

// The colour switches inside coloured text (messages, footnote lines): each byte sets
// the colours of the text that follows it.
namespace ColorCode {
constexpr char Highlight = 2;   // slots 2 on 3
constexpr char Text = 4;        // slots 4 on 5
constexpr char Plain = 5;       // slots 1 on 5
constexpr char Marker = 8;      // slots 6 on 5
}  // namespace ColorCode

// A device list of data file f is titled with message f - 6 and takes its footnote
// texts from data file f + 6 (letter a is record 1): the device table's list is
// titled with message 1 and its footnotes are the first records of Copynote.Pro.
namespace ListFile {
constexpr uint16_t TitleMsg(uint8_t listFile) { return static_cast<uint16_t>(listFile - 6); }
constexpr uint8_t NotesFile(uint8_t listFile) { return static_cast<uint8_t>(listFile + 6); }
constexpr uint8_t TableNotes = NotesFile(DataFile::DeviceTable);   // for a page opened without a list
}  // namespace ListFile

}  // namespace km3

// The messages: the menus' texts, the header, the status lines and the notices.

#include "tools/generate/parts.h"

#include <iterator>

namespace km3::Generator {

// Keeps fixed screen texts in one array and hands them out by number, a text's place in the list
// being its number: the first entry is message 1. Inserting, removing or moving an entry therefore
// renumbers those it shifts, and whatever refers to them by number then shows another text. The
// declaration in parts.h gives the array external linkage, which a constexpr array would otherwise
// lack. Literals such as "\x05" "F1" are split because a hex escape takes in every hex digit after
// it; "\x05PgUp" needs no split, as P is none.
constexpr std::string_view MessageTexts[] = {
    "Kelmarn Product Catalogue",
    "About Kelmarn",
    "Devices by Category",
    "Device Search",
    "Partial Device Search",
    "Services and Information",
    "Printer Setup",
    "Sales Offices",
    "Print Literature Request Form",
    "Disk Copy Instructions",
    "Technical Literature",
    "Free Subscription Service",
    "Bulletin Board Service",
    "Exit the Catalogue",
    "Product Overview",
    "Specifications",
    "Technical Literature",
    "Related Solutions",
    "Color Schemes",
    "Monochrome",
    "Yellow on Red",
    "Yellow and White on Magenta",
    "White on Green",
    "Cyan and White on Blue",
    "Yellow and Red on Black",
    "Amber on Black",
    "Red and Green on Black",
    "Blue and Green on Black",
    "Magenta and Yellow on Black",
    "Printer Type",
    "Standard Printer (Plain ASCII)",
    "Printer with PC Character Set",
    "Print Through DOS Device PRN",
    "Device Categories",
    "Memory Products",
    "Microcontrollers and Peripherals",
    "Data Conversion",
    "Interface Circuits",
    "Linear Circuits",
    "Power Management",
    "Telecommunication Circuits",
    "Programmable Logic",
    "KELMARN SEMICONDUCTOR CORPORATION              Interactive Product Catalogue",
    "Limit Edition, 497 device lines      Memory \xFA Controllers \xFA Linear \xFA Logic",
    "\x05" "F1\x04 Main Menu    \x05" "F2\x04 Print    \x05" "F4\x04 Services and Exit    \x05"
    "ESC\x04 Previous Screen",
    "\x05\x18\x19\x04 Move  \x05" "Enter\x04 Select  \x05" "F1\x04 Main Menu  \x05" "F2\x04 Print Screen  \x05"
    "F3\x04 Colors  \x05" "ESC\x04 Back",
    "\x05\x18\x19\x04 Move  \x05" "Enter\x04 Select  \x05" "F2\x04 Print Screen  \x05" "F3\x04 Colors  \x05"
    "ESC\x04 Services and Exit",
    "\x05PgUp\x04 Previous Page    \x05PgDn\x04 Next Page    \x05Home\x04 First Page    \x05" "End\x04 Last Page",
    "\x05\x18\x19\x04 Choose  \x05" "Enter\x04 Device Page  \x05PgUp PgDn\x04 More Devices  \x05\x1B\x1A\x04"
    " More Columns",
    "Nonvolatile Memories",
    "8-Bit Microcontrollers",
    "Data Converters",
    "Serial Interface Circuits",
    "Operational Amplifiers",
    "Start a Partial Device Search instead?  (Y/N, Enter = Yes)",
    "This device number is not in the catalogue.",
    "A newer edition of the Kelmarn Data Disk is now available.",
    "Call 1-800-555-0142 or your Kelmarn sales office for your free copy.",
    "Thank you for using the Kelmarn Product Catalogue.",
    "Product Family Tables",
    "Sales Offices in North America",
    "Sales Offices in Europe and Africa",
    "Sales Offices in Asia and the Pacific",
    "New Products",
    "Voltage Regulators",
    "No device number contains these characters. Please try again.",
    "Programmable Logic and Tools",
};
// The array's size comes from its entries, so a forgotten comma, which joins two texts into one,
// changes the count and stops the build. Two entries swapped keep the count and pass.
static_assert(std::size(MessageTexts) == Limit::MessagesUsed);

// Message numbers start at 1 and the array at 0, so 3 gives entry 2, "Devices by Category". The
// caller must pass 1 to Limit::MessagesUsed. The view points at a literal and stays valid for the
// whole run.
std::string_view MessageText(uint16_t msgNo) { return MessageTexts[msgNo - 1u]; }

}   // namespace km3::Generator

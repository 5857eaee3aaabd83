#pragma once
// How a value of the device table reads as a number, one rule for the site's
// sorting and filters and for the export: a number, or a range of two ("0/70°C",
// "2.7 to 3.6 V", "3-36 V"), with an optional unit whose prefix scales it to the
// unit's base ("5 µA" is 5e-6 A, "150 ns" 1.5e-7 s, "8K" 8192), a tolerance after
// the unit left aside ("5 V ±10%"). A text that is anything more ("4.65 V
// threshold", "28 DIP") is no number. Nothing here fails.

#include <optional>
#include <string>
#include <string_view>

namespace km3 {

// Records
struct ValueNumber {
    double Low = 0;      // in the base unit
    double High = 0;     // Low for a single number
    std::string Unit;    // the base unit, UTF-8: "A", "s", "Hz", "°C", "" for a bare number
    std::string Shown;   // the unit as the value writes it: "mA", "ns", "K"
    int Exponent = 0;    // the power of ten (or, for K and M alone, of 1024 as 10 and 20) Shown stands for
    bool Binary = false; // Exponent counts powers of two
};

// Operations
// A value (UTF-8, footnote marks taken out) as a number; none where it is no number.
std::optional<ValueNumber> ReadValueNumber(std::string_view text);
// x units of (exponent, binary) in the base unit: a division for a negative power,
// so that "150 ns" is the double nearest 1.5e-7 wherever it is computed.
double ScaledValue(double x, int exponent, bool binary);

}  // namespace km3

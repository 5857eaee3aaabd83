// How the device table's values read as numbers: the value forms of the sample and
// the limit catalogues, and texts that must stay text.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tools/web/values.h"

namespace km3 {
namespace {

struct NumberCase {
    std::string text;
    std::optional<double> low;   // nullopt: no number
    // Equal to low for a single value; not looked at, like the unit, when low is empty.
    double high;
    std::string unit;
};

// Values with a prefix below 1 are written as divisions because the test compares doubles exactly:
// 45.0 / 1e3 rounds once, while a factor of 1e-3 would itself be inexact. The micro sign appears
// both as U+00B5 and as the Greek mu, U+03BC, and both read alike. A literal is split before an A
// or C because the hex escape would take that letter in as a further digit. A plus-minus sign
// before a value leaves its magnitude, and a tolerance after the unit is dropped.
const NumberCase Cases[] = {
    // Currents in one unit, whatever the prefix.
    {"45 mA", 45.0 / 1e3, 45.0 / 1e3, "A"},
    {"5 mA", 5.0 / 1e3, 5.0 / 1e3, "A"},
    {"0.5 mA", 0.5 / 1e3, 0.5 / 1e3, "A"},
    {"5 \xC2\xB5" "A", 5.0 / 1e6, 5.0 / 1e6, "A"},
    {"5 \xCE\xBC" "A", 5.0 / 1e6, 5.0 / 1e6, "A"},
    {"100 nA", 100.0 / 1e9, 100.0 / 1e9, "A"},
    {"1 A", 1, 1, "A"},
    // Times and frequencies.
    {"150 ns", 150.0 / 1e9, 150.0 / 1e9, "s"},
    {"5 \xC2\xB5s", 5.0 / 1e6, 5.0 / 1e6, "s"},
    {"40 ms", 40.0 / 1e3, 40.0 / 1e3, "s"},
    {"20 MHz", 20e6, 20e6, "Hz"},
    {"8 MHz", 8e6, 8e6, "Hz"},
    {"2.048 MHz", 2.048e6, 2.048e6, "Hz"},
    {"52 kHz", 52e3, 52e3, "Hz"},
    {"115 kbit/s", 115e3, 115e3, "bit/s"},
    {"10 Mbit/s", 10e6, 10e6, "bit/s"},
    {"200 kS/s", 200e3, 200e3, "S/s"},
    // Ranges: low and high.
    {"0/70\xC2\xB0" "C", 0, 70, "\xC2\xB0" "C"},
    {"-40/85\xC2\xB0" "C", -40, 85, "\xC2\xB0" "C"},
    {"-55/125\xC2\xB0" "C", -55, 125, "\xC2\xB0" "C"},
    {"2.7 to 3.6 V", 2.7, 3.6, "V"},
    {"2.7-5.5 V", 2.7, 5.5, "V"},
    {"3-36 V", 3, 36, "V"},
    {"6 to 26 V", 6, 26, "V"},
    {"\xC2\xB1" "5 to \xC2\xB1" "18 V", 5, 18, "V"},
    // Supplies with a tolerance, signs.
    {"5 V \xC2\xB1" "10%", 5, 5, "V"},
    {"12 V \xC2\xB1" "5%", 12, 12, "V"},
    {"\xC2\xB1" "12 V", 12, 12, "V"},
    {"+5 V", 5, 5, "V"},
    // Sizes: K and M alone count in 1024s.
    {"8K", 8192, 8192, ""},
    {"2M", 2097152, 2097152, ""},
    // Prices and plain numbers.
    {"2.95", 2.95, 2.95, ""},
    {"19.80", 19.8, 19.8, ""},
    {"-5", -5, -5, ""},
    {"12", 12, 12, ""},
    {"  7.35 ", 7.35, 7.35, ""},
    // Text.
    {"-", std::nullopt, 0, ""},
    {"", std::nullopt, 0, ""},
    {"Production", std::nullopt, 0, ""},
    {"28 DIP, 32 PLCC", std::nullopt, 0, ""},
    {"2K x 8", std::nullopt, 0, ""},
    {"4.65 V threshold", std::nullopt, 0, ""},
    {"25 \xC2\xB5V offset", std::nullopt, 0, ""},
    {"3.5 nV/\xE2\x88\x9AHz", std::nullopt, 0, ""},
    {"85% efficiency", std::nullopt, 0, ""},
    {"10 bit, 1 ch", std::nullopt, 0, ""},
    {"A-10", std::nullopt, 0, ""},
    {"Idle 4 mA", std::nullopt, 0, ""},
    {"5 V-6", std::nullopt, 0, ""},
    {"2 mA to 3 V", std::nullopt, 0, ""},
    {"1.", std::nullopt, 0, ""},
    {"5 V \xC2\xB1", std::nullopt, 0, ""},
    {"5 xA", std::nullopt, 0, ""},
};

TEST(ValueNumbers, ReadsTheCataloguesValueForms) {
    for (const NumberCase& c : Cases) {
        SCOPED_TRACE(c.text);
        std::optional<ValueNumber> number = ReadValueNumber(c.text);
        // A mismatch ends the test here, so that neither optional is read below while it is empty.
        ASSERT_EQ(number.has_value(), c.low.has_value());
        if (!number)
            continue;
        EXPECT_EQ(number->Low, *c.low);
        EXPECT_EQ(number->High, c.high);
        EXPECT_EQ(number->Unit, c.unit);
    }
}

TEST(ValueNumbers, ScalesAsTheReaderDoes) {
    struct Case { double x; int exponent; bool binary; double value; };
    // Decimal exponents scale by powers of ten, binary ones by powers of two: 8 with exponent 10
    // gives 8 * 1024 = 8192, and exponent 0 leaves the number as it is. The literal 0.045 can
    // stand for 45 / 1000, because dividing two exact doubles once rounds to that same double.
    const Case cases[] = {
        {150, -9, false, 150.0 / 1e9}, {45, -3, false, 0.045}, {20, 6, false, 2e7}, {8, 10, true, 8192}, {3, 0, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(ScaledValue(c.x, c.exponent, c.binary), c.value);
    }
}

}  // namespace
}  // namespace km3

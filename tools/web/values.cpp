// The device table's values as numbers: a small reader over the value's bytes that
// takes a number, an optional second one after "/", "to" or "-", a unit, and a
// tolerance, and gives up on anything else.

#include "tools/web/values.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace km3 {

namespace {

struct Prefix {
    std::string_view Text;
    int Exponent;
};

constexpr std::array<Prefix, 9> Prefixes = {{
    {"p", -12}, {"n", -9}, {"\xC2\xB5", -6}, {"\xCE\xBC", -6}, {"u", -6}, {"m", -3}, {"k", 3}, {"M", 6}, {"G", 9},
}};

// The units a prefix may scale, and those that stand alone.
constexpr std::array<std::string_view, 10> ScaledUnits = {"A", "V", "W", "s", "Hz", "bit/s", "S/s", "\xCE\xA9", "F", "bit"};
constexpr std::array<std::string_view, 3> PlainUnits = {"\xC2\xB0" "C", "%", "B"};
constexpr std::string_view PlusMinus = "\xC2\xB1";

struct Reader {
    std::string_view Text;
    size_t Pos = 0;

    bool AtEnd() const { return Pos >= Text.size(); }
    bool Takes(std::string_view s) {
        if (Text.substr(Pos, s.size()) != s)
            return false;
        Pos += s.size();
        return true;
    }
    bool SkipBlanks() {
        size_t from = Pos;
        while (!AtEnd() && Text[Pos] == ' ')
            ++Pos;
        return Pos > from;
    }
    bool AtDigit() const { return !AtEnd() && Text[Pos] >= '0' && Text[Pos] <= '9'; }
};

// A number with an optional sign; "±" reads as the size it names, so that "±15 V"
// sorts with "12 V".
std::optional<double> TakeNumber(Reader& in) {
    size_t start = in.Pos;
    bool negative = false;
    if (in.Takes(PlusMinus) || in.Takes("+")) {
    } else if (in.Takes("-")) {
        negative = true;
    }
    if (!in.AtDigit()) {
        in.Pos = start;
        return std::nullopt;
    }
    size_t digits = in.Pos;
    while (in.AtDigit())
        ++in.Pos;
    if (in.Pos + 1 < in.Text.size() && in.Text[in.Pos] == '.' && in.Text[in.Pos + 1] >= '0' && in.Text[in.Pos + 1] <= '9') {
        ++in.Pos;
        while (in.AtDigit())
            ++in.Pos;
    }
    double x = 0;
    std::from_chars(in.Text.data() + digits, in.Text.data() + in.Pos, x);
    return negative ? -x : x;
}

struct Unit {
    std::string Base;
    std::string Shown;
    int Exponent = 0;
    bool Binary = false;
};

// The unit at the reader, the whole of the word it begins; none where there is no
// unit there (the reader then stays).
std::optional<Unit> TakeUnit(Reader& in) {
    size_t end = in.Text.find_first_of(" ", in.Pos);
    std::string_view word = in.Text.substr(in.Pos, end == std::string_view::npos ? std::string_view::npos : end - in.Pos);
    if (word.empty())
        return std::nullopt;
    std::optional<Unit> unit;
    if (word == "K" || word == "M") {
        unit = Unit{"", std::string(word), word == "K" ? 10 : 20, true};
    } else {
        for (std::string_view base : PlainUnits)
            if (word == base)
                unit = Unit{std::string(base), std::string(word), 0, false};
        for (std::string_view base : ScaledUnits) {
            if (word == base)
                unit = Unit{std::string(base), std::string(word), 0, false};
            for (const Prefix& prefix : Prefixes)
                if (word.size() == prefix.Text.size() + base.size() && word.substr(0, prefix.Text.size()) == prefix.Text &&
                    word.substr(prefix.Text.size()) == base)
                    unit = Unit{std::string(base), std::string(word), prefix.Exponent, false};
        }
    }
    if (unit)
        in.Pos += word.size();
    return unit;
}

// "/", " to ", "-" between two numbers, blanks round them allowed.
bool TakeRangeSign(Reader& in) {
    size_t start = in.Pos;
    bool blank = in.SkipBlanks();
    if (in.Takes("/") || in.Takes("-") || (blank && in.Takes("to") && in.SkipBlanks())) {
        in.SkipBlanks();
        if (in.AtDigit() || in.Text.substr(in.Pos, 1) == "-" || in.Text.substr(in.Pos, PlusMinus.size()) == PlusMinus)
            return true;
    }
    in.Pos = start;
    return false;
}

// A tolerance after the unit: " ±10%".
bool TakeTolerance(Reader& in) {
    size_t start = in.Pos;
    if (in.SkipBlanks() && in.Takes(PlusMinus) && in.AtDigit()) {
        while (in.AtDigit() || (!in.AtEnd() && in.Text[in.Pos] == '.'))
            ++in.Pos;
        if (in.Takes("%"))
            return true;
    }
    in.Pos = start;
    return false;
}

std::optional<Unit> TakeUnitAfterNumber(Reader& in) {
    size_t start = in.Pos;
    in.SkipBlanks();
    std::optional<Unit> unit = TakeUnit(in);
    if (!unit)
        in.Pos = start;
    return unit;
}

}  // namespace

double ScaledValue(double x, int exponent, bool binary) {
    if (binary)
        return std::ldexp(x, exponent);
    if (exponent < 0)
        return x / std::pow(10.0, -exponent);
    return x * std::pow(10.0, exponent);
}

std::optional<ValueNumber> ReadValueNumber(std::string_view text) {
    Reader in{text};
    in.SkipBlanks();
    std::optional<double> low = TakeNumber(in);
    if (!low)
        return std::nullopt;
    std::optional<Unit> lowUnit = TakeUnitAfterNumber(in);
    std::optional<double> high;
    std::optional<Unit> highUnit;
    if (TakeRangeSign(in)) {
        high = TakeNumber(in);
        if (!high)
            return std::nullopt;
        highUnit = TakeUnitAfterNumber(in);
    }
    if (lowUnit && highUnit && lowUnit->Shown != highUnit->Shown)
        return std::nullopt;
    std::optional<Unit> unit = highUnit ? highUnit : lowUnit;
    if (lowUnit && high && !highUnit)
        return std::nullopt;   // "5 V-6": a unit on the first number only
    if (unit)
        TakeTolerance(in);
    in.SkipBlanks();
    if (!in.AtEnd())
        return std::nullopt;
    Unit u = unit.value_or(Unit{});
    double a = ScaledValue(*low, u.Exponent, u.Binary);
    double b = high ? ScaledValue(*high, u.Exponent, u.Binary) : a;
    return ValueNumber{std::min(a, b), std::max(a, b), u.Base, u.Shown, u.Exponent, u.Binary};
}

}  // namespace km3

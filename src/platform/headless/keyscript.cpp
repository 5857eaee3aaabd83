/*
 * Reads a key script from left to right into a list of items, each a key or a request for a
 * snapshot. Text in angle brackets is looked up as a name, and any other character becomes the key
 * that types it in code page 437. The first thing that cannot be understood throws a
 * KeyScriptError with its line number, so a caller never gets part of a script.
 */
#include "platform/headless/keyscript.h"

#include <optional>

#include "platform/cp437.h"
#include "platform/keys.h"

namespace km3 {

namespace {

// Exactly two digits are taken, in either case: "1F" gives 1 * 16 + 15 = 31. The result therefore
// fits the one byte of a key code.
std::optional<int> HexPair(std::string_view digits) {
    if (digits.size() != 2)
        return std::nullopt;
    int value = 0;
    for (char c : digits) {
        value *= 16;
        if (c >= '0' && c <= '9')
            value += c - '0';
        else if (c >= 'A' && c <= 'F')
            value += c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            value += c - 'a' + 10;
        else
            return std::nullopt;
    }
    return value;
}

// Only "1" to "9" and "10" pass, so <F11> and <F01> end as unknown names.
std::optional<int> FunctionNumber(std::string_view digits) {
    if (digits == "10")
        return 10;
    if (digits.size() == 1 && digits[0] >= '1' && digits[0] <= '9')
        return digits[0] - '0';
    return std::nullopt;
}

Key Ordinary(int code) { return Key{static_cast<uint8_t>(code), false}; }
Key Extended(int scan) { return Key{static_cast<uint8_t>(scan), true}; }

// The key a <NAME> stands for; nullopt for a name that means nothing.
std::optional<Key> NamedKey(std::string_view name) {
    struct Named { std::string_view Name; Key Value; };
    static const Named Names[] = {
        {"Enter", Ordinary(KeyEnter)},     {"Esc", Ordinary(KeyEsc)},        {"Bksp", Ordinary(KeyBackspace)},
        {"Tab", Ordinary(KeyTab)},         {"Space", Ordinary(KeySpace)},    {"Lt", Ordinary('<')},
        {"Up", Extended(Scan::Up)},        {"Down", Extended(Scan::Down)},   {"Left", Extended(Scan::Left)},
        {"Right", Extended(Scan::Right)},  {"Home", Extended(Scan::Home)},   {"End", Extended(Scan::End)},
        {"PgUp", Extended(Scan::PgUp)},    {"PgDn", Extended(Scan::PgDn)},   {"Ins", Extended(Scan::Ins)},
        {"Del", Extended(Scan::Del)},
    };
    // Names match exactly, capitals included. The fixed names are tried before the patterns below.
    for (const auto& entry : Names)
        if (entry.Name == name)
            return entry.Value;
    if (name.size() >= 2 && name[0] == 'F')
        if (auto n = FunctionNumber(name.substr(1)))
            return Extended(Scan::Function(*n));
    if (name.size() >= 4 && name.substr(0, 3) == "S-F")
        if (auto n = FunctionNumber(name.substr(3)))
            return Extended(Scan::ShiftFunction(*n));
    if (name.size() == 3 && name.substr(0, 2) == "C-" && name[2] >= 'A' && name[2] <= 'Z')
        return Ordinary(CtrlLetter(name[2]));
    // The prefix chooses the kind of key: <x41> is the ordinary code 65, <e41> the extended key
    // with scan code 65.
    if (name.size() == 3 && (name[0] == 'x' || name[0] == 'e'))
        if (auto code = HexPair(name.substr(1)))
            return name[0] == 'x' ? Ordinary(*code) : Extended(*code);
    return std::nullopt;
}

}  // namespace

std::vector<ScriptItem> ParseKeyScript(std::string_view text) {
    std::vector<ScriptItem> items;
    size_t pos = 0;
    int line = 1;
    while (pos < text.size()) {
        char c = text[pos];
        // Line ends type nothing and serve only to lay out the script; the key itself is written
        // <Enter>.
        if (c == '\n') {
            ++line;
            ++pos;
            continue;
        }
        if (c == '\r') {
            ++pos;
            continue;
        }
        if (c == '<') {
            size_t close = text.find('>', pos + 1);
            if (close == std::string_view::npos)
                throw KeyScriptError("line " + std::to_string(line) + ": '<' without '>' (write <Lt> for the key '<')");
            // The name excludes both brackets. An empty one, from "<>", matches nothing and is
            // reported as unknown.
            std::string_view name = text.substr(pos + 1, close - pos - 1);
            ScriptItem item;
            // A leading "!" marks a key meant for the busy poll and is taken off before the
            // lookup.
            if (!name.empty() && name[0] == '!') {
                item.WhileBusy = true;
                name.remove_prefix(1);
            }
            // A snapshot cannot carry the mark: "!Snap" goes on to NamedKey, which does not know
            // it, and is refused.
            if (name == "Snap" && !item.WhileBusy) {
                item.IsSnap = true;
            } else if (auto key = NamedKey(name)) {
                item.Pressed = *key;
            } else {
                // The name is cut from the text again because the "!" may be gone from the view,
                // and the message should show what was written.
                throw KeyScriptError("line " + std::to_string(line) + ": unknown key name <" +
                                     std::string(text.substr(pos + 1, close - pos - 1)) + ">");
            }
            items.push_back(item);
            pos = close + 1;
            continue;
        }
        // NextUtf8 moves pos past the character, so its start is kept to quote all its bytes in
        // the error below.
        size_t start = pos;
        auto glyph = NextUtf8(text, pos);
        if (!glyph)
            throw KeyScriptError("line " + std::to_string(line) + ": not UTF-8 text");
        auto code = UnicodeToCp437(*glyph);
        if (!code)
            throw KeyScriptError("line " + std::to_string(line) + ": no PC key types '" +
                                 std::string(text.substr(start, pos - start)) + "'");
        ScriptItem item;
        item.Pressed = Ordinary(*code);
        items.push_back(item);
    }
    // An empty script, or one of line ends alone, gives an empty list and no error.
    return items;
}

}  // namespace km3

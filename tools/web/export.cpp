/*
 * Turns a catalogue that has been read into memory into CSV or JSON bytes and writes them out.
 * RunExportCommand checks the arguments and hands them to RunExport, which reads the archive,
 * builds the entire output as one string and only then writes it. Both forms take a device's table
 * cells from CellOf, which strips the footnote marks and gathers their letters in a string the
 * caller carries from column to column. The letters are therefore complete only after the last
 * column, and the footnote texts are looked up after that. Each CSV cell also passes through
 * CsvField, which decides on quoting with TakenForFormula and the small Take parsers.
 */
#include "tools/web/export.h"

#include "tools/km3tool.h"
#include "tools/web/catalogmodel.h"
#include "tools/web/values.h"

#include "catalog/marks.h"
#include "catalog/search.h"
#include "platform/cp437.h"

#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <iostream>

namespace km3 {

namespace {

bool IsDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

// A letter of a unit: ASCII letters, %, and every byte of a UTF-8 sequence (°, µ, Ω).
bool IsUnitChar(char ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || ch == '%' ||
           static_cast<unsigned char>(ch) >= 0x80;
}

// Takes text from the front of rest when it is there.
bool Take(std::string_view& rest, std::string_view text) {
    // On a mismatch rest stays as it was, so callers can try one text after another, as IsQuantity
    // does with "/" and " to ".
    if (!rest.starts_with(text))
        return false;
    rest.remove_prefix(text.size());
    return true;
}

// A number with an optional sign: digits, optionally a point and more digits.
bool TakeNumber(std::string_view& rest) {
    // Works on a copy, and rest moves on only at success: a sign with no digit after it, as in
    // "-x", leaves rest untouched.
    std::string_view at = rest;
    if (!at.empty() && (at[0] == '+' || at[0] == '-'))
        at.remove_prefix(1);
    size_t digits = 0;
    while (digits < at.size() && IsDigit(at[digits]))
        ++digits;
    if (digits == 0)
        return false;
    at.remove_prefix(digits);
    // The point belongs to the number only when a digit follows. "5." gives 5 and leaves ".",
    // which is no unit either, so IsQuantity refuses the line. ".5" fails earlier, for want of a
    // digit before the point.
    if (at.size() >= 2 && at[0] == '.' && IsDigit(at[1])) {
        at.remove_prefix(1);
        while (!at.empty() && IsDigit(at[0]))
            at.remove_prefix(1);
    }
    rest = at;
    return true;
}

// A unit after a number, with or without one blank before it: V, °C, mA, %.
bool TakeUnit(std::string_view& rest) {
    std::string_view at = rest;
    // The result is ignored because the blank is optional. When no unit follows it, the function
    // fails and the blank stays in rest, so "5 " with a trailing blank is not a quantity.
    Take(at, " ");
    size_t length = 0;
    while (length < at.size() && IsUnitChar(at[length]))
        ++length;
    if (length == 0)
        return false;
    rest = at.substr(length);
    return true;
}

// One line of a cell as a table of figures writes it: -5, +5 V, -40/85°C, -0.5 to 7 V.
// A range needs its unit at the end, since a spreadsheet computes -40/85 as a division.
bool IsQuantity(std::string_view line) {
    // For -40/85°C the first round takes -40, finds no unit and takes "/"; the second takes 85 and
    // °C. Then rest is empty, numbers is 2 and unitLast is true, so the line passes. -40/85 ends
    // with unitLast false and is refused, while a lone +5 needs no unit.
    std::string_view rest = line;
    int numbers = 0;
    bool unitLast = false;
    do {
        if (!TakeNumber(rest))
            return false;
        ++numbers;
        // Without the test for " to ", TakeUnit would read the blank and the word "to" as a unit:
        // "-0.5 to 7 V" would be left with " 7 V", and the range would be refused. unitLast is set
        // anew each round, so it tells of the last number only.
        unitLast = !rest.starts_with(" to ") && TakeUnit(rest);
    } while (Take(rest, "/") || Take(rest, " to "));
    return rest.empty() && (numbers == 1 || unitLast);
}

}  // namespace

// Mended: a catalogue's text is written so that no spreadsheet runs it; its figures
// are left as a table writes them.
bool TakenForFormula(std::string_view cell) {
    // Only the first character of the whole cell opens the question. A cell such as "5\n=1" is
    // left alone, since its first character is a digit.
    if (cell.empty() || std::string_view("=+-@\t\r").find(cell[0]) == std::string_view::npos)
        return false;
    // These four can't begin a quantity, so no line needs to be looked at.
    if (cell[0] == '=' || cell[0] == '@' || cell[0] == '\t' || cell[0] == '\r')
        return true;
    // A sign: kept when every line is a quantity, or a lone - for "none".
    size_t start = 0;
    // One line that is neither empty, a lone - nor a quantity makes the whole cell text:
    // "-5\n-40/85" gives true, "-5 V\n-" gives false. A carriage return before the line feed stays
    // in the line and keeps it from being a quantity.
    while (true) {
        size_t end = cell.find('\n', start);
        std::string_view line = cell.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!line.empty() && line != "-" && !IsQuantity(line))
            return true;
        if (end == std::string_view::npos)
            return false;
        start = end + 1;
    }
}

// -40/85 becomes "'-40/85" with its quotes, while -5 V comes back bare. The cell is expected raw,
// because the quotes it holds are doubled here and a second pass would double them again.
std::string CsvField(std::string_view cell) {
    bool asText = TakenForFormula(cell);
    if (!asText && cell.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(cell);
    // The ' goes inside the opening quote, so a CSV reader hands it on as the first character of
    // the value.
    std::string quoted = asText ? "\"'" : "\"";
    for (char ch : cell)
        quoted += ch == '"' ? std::string("\"\"") : std::string(1, ch);
    return quoted + "\"";
}

namespace {

using nlohmann::ordered_json;

// Quotes every field itself, so callers pass plain values. The comma goes before each field but
// the first, so an empty field still keeps its place in the row.
std::string CsvRow(const std::vector<std::string>& fields) {
    std::string row;
    for (size_t i = 0; i < fields.size(); ++i)
        row += (i ? "," : "") + CsvField(fields[i]);
    return row + "\r\n";
}

// Columns count from 1, as in the loops that call this. The blank goes in only when both heading
// rows have text, so a caption from one row gets no stray blank.
std::string Caption(const Catalogue& c, int column) {
    std::string first = GetField(c.Layout.ColumnStart, c.Layout.Heading1, column);
    std::string second = GetField(c.Layout.ColumnStart, c.Heading2, column);
    return PlainUtf8(first.empty() || second.empty() ? first + second : first + " " + second);
}

// The line end depends on what is already joined, not on the index: "5", "", "6" gives an empty
// middle line, but empty texts at the front leave no line behind.
std::string Joined(const std::vector<std::string>& texts) {
    std::string joined;
    for (const std::string& text : texts)
        joined += (joined.empty() ? "" : "\n") + text;
    return joined;
}

// Field k of a device, its continuation rows' fields on lines of their own, without
// footnote marks; their letters are added to letters.
std::string CellOf(const Catalogue& c, const CatalogDevice& device, int column, std::string& letters) {
    // The letters have to be read from the raw field, since WithoutMarks takes the marks away.
    // letters is added to, not cleared, so one string can serve all columns of a device.
    std::vector<std::string> lines;
    for (const std::string& field : FieldsOf(c, device, column)) {
        AddFootnoteLetters(letters, field);
        lines.push_back(PlainUtf8(WithoutMarks(field)));
    }
    return Joined(lines);
}

}  // namespace

// The names must stay in the order in which CsvDeviceRow pushes its fields: categories, columns 1
// to c.Columns, footnote letters, footnote texts. A column added to one has to be added to the
// other.
std::string CsvHeaderRow(const Catalogue& c) {
    std::vector<std::string> names{PlainUtf8(MessageText(c, Msg::CategoriesTitle))};
    for (int k = 1; k <= c.Columns; ++k)
        names.push_back(Caption(c, k));
    names.push_back("Footnotes");
    names.push_back("Footnote texts");
    return CsvRow(names);
}

std::string CsvDeviceRow(const Catalogue& c, const CatalogDevice& device) {
    std::vector<std::string> categories;
    for (int category : device.Categories)
        categories.push_back(PlainUtf8(CategoryTitle(c, category)));
    std::vector<std::string> row{Joined(categories)};
    std::string letters;
    // This loop fills letters as a side effect, so the notes below can't be built before it has
    // ended.
    for (int k = 1; k <= c.Columns; ++k)
        row.push_back(CellOf(c, device, k, letters));
    std::vector<std::string> notes;
    // Each note is a line of its own in one cell, in the form letter=text and in the order of the
    // letters in the field before it.
    for (char letter : letters)
        notes.push_back(std::string(1, letter) + "=" + PlainUtf8(FootnoteText(c, letter)));
    row.push_back(letters);
    row.push_back(Joined(notes));
    return CsvRow(row);
}

namespace {

// A catalogue without devices still gives the header row.
std::string DevicesCsv(const Catalogue& c) {
    std::string csv = CsvHeaderRow(c);
    for (const CatalogDevice& device : c.Devices)
        csv += CsvDeviceRow(c, device);
    return csv;
}

// These words are part of the JSON output, so changing one changes the format for its readers.
// Every other code comes out as "normal".
std::string_view ColoursName(PageCode code) {
    switch (code) {
    case PageCode::Highlight: return "highlight";
    case PageCode::Mark: return "mark";
    case PageCode::Band: return "band";
    default: return "normal";
    }
}

ordered_json LinesJson(const DocumentLines& lines) {
    ordered_json out = ordered_json::array();
    // Texts and Records run in parallel: Records needs an entry for every line, as it is read by
    // the same index.
    for (size_t i = 0; i < lines.Texts.size(); ++i) {
        ordered_json spans = ordered_json::array();
        for (const ShownSpan& span : SpansOf(lines.Texts[i]))
            spans.push_back({{"colours", ColoursName(span.Colours)}, {"text", span.Text}});
        out.push_back({{"record", lines.Records[i]}, {"spans", spans}});
    }
    return out;
}

ordered_json DocumentJson(const ShownDocument& document) {
    return {{"id", document.Slug},
            {"title", PlainUtf8(document.Title)},
            {"member", UpperName(DataFileNames[document.File])},
            {"firstRecord", document.FirstRecord},
            {"headingLines", document.HeadingLines},
            {"pageHeight", document.PageHeight},
            {"lines", LinesJson(document.Lines)}};
}

// Keeps the order of letters as gathered, and gives an empty array, not null, when there are none.
ordered_json FootnotesJson(const Catalogue& c, const std::string& letters) {
    ordered_json notes = ordered_json::array();
    for (char letter : letters)
        notes.push_back({{"letter", std::string(1, letter)}, {"text", PlainUtf8(FootnoteText(c, letter))}});
    return notes;
}

// A column's values of a device as numbers, a line each (its continuation rows after
// its first line), null for a value that is no number.
ordered_json NumbersJson(const Catalogue& c, const CatalogDevice& device, int column) {
    // Adds one entry per field, null included, so that the nth number stays with the nth field.
    // The field is cleaned as in CellOf before it is read, so a footnote mark doesn't get into the
    // unit.
    ordered_json numbers = ordered_json::array();
    for (const std::string& field : FieldsOf(c, device, column)) {
        std::optional<ValueNumber> number = ReadValueNumber(PlainUtf8(WithoutMarks(field)));
        numbers.push_back(number ? ordered_json{{"low", number->Low}, {"high", number->High}, {"unit", number->Unit}}
                                 : ordered_json(nullptr));
    }
    return numbers;
}

ordered_json DeviceJson(const Catalogue& c, const CatalogDevice& device) {
    ordered_json categories = ordered_json::array();
    for (int category : device.Categories)
        categories.push_back(category);
    ordered_json cells = ordered_json::array();
    ordered_json numbers = ordered_json::array();
    std::string letters;
    // Both arrays get one entry per column, so cells and numbers share an index, column k at k -
    // 1. CellOf gathers the letters for "footnotes" at the end.
    for (int k = 1; k <= c.Columns; ++k) {
        cells.push_back(CellOf(c, device, k, letters));
        numbers.push_back(NumbersJson(c, device, k));
    }
    // A specification carries its own footnote letters. They are not added to letters, so the
    // device's "footnotes" come from its table cells alone.
    ordered_json specifications = ordered_json::array();
    for (const SpecRow& row : SpecificationsOf(c, device))
        specifications.push_back({{"caption", PlainUtf8(row.Caption)},
                                  {"value", PlainUtf8(WithoutMarks(row.Value))},
                                  {"footnotes", FootnoteLetters(row.Value)}});
    // found is used twice: the overview must be turned into JSON before LiteratureOf sets it
    // again. Null means that nothing was found, while an empty literature array means that it was
    // found but lists no items.
    bool found = false;
    DocumentLines overview = OverviewOf(c, device, found);
    ordered_json overviewJson = found ? LinesJson(overview) : ordered_json(nullptr);
    std::vector<LiteratureItem> items = LiteratureOf(c, device, found);
    ordered_json literature = found ? ordered_json::array() : ordered_json(nullptr);
    for (const LiteratureItem& item : items)
        literature.push_back({{"number", PlainUtf8(item.Number)}, {"title", PlainUtf8(item.Title)}});
    ordered_json related = ordered_json::array();
    for (const RelatedPage& page : RelatedOf(c, device))
        related.push_back({{"category", page.Category}, {"lines", LinesJson(page.Lines)}});
    // device.Families holds indexes into c.Families, written as slugs so that they match the "id"
    // of a document. Without a family menu the value is null rather than an empty array.
    ordered_json families = ordered_json::array();
    for (size_t f : device.Families)
        families.push_back(c.Families[f].Slug);
    return {{"name", PlainUtf8(device.Name)},
            {"record", device.Record},
            {"categories", categories},
            {"cells", cells},
            {"numbers", numbers},
            {"specifications", specifications},
            {"overview", overviewJson},
            {"literature", literature},
            {"related", related},
            {"families", device.HasFamilyMenu ? families : ordered_json(nullptr)},
            {"footnotes", FootnotesJson(c, letters)}};
}

std::string CatalogueJson(const Catalogue& c) {
    ordered_json menus = ordered_json::array();
    for (const ShownMenu& menu : c.Menus) {
        ordered_json items = ordered_json::array();
        // An item without a target gets null for "leadsTo"; MenuHtml shows the same items without
        // a link.
        for (const MenuLink& item : menu.Items)
            items.push_back({{"letter", std::string(1, item.Letter)},
                             {"text", item.Text},
                             {"leadsTo", item.Target.empty() ? ordered_json(nullptr) : ordered_json(item.Target)}});
        menus.push_back({{"id", menu.Id}, {"title", menu.Title}, {"items", items}});
    }
    ordered_json documents = ordered_json::array();
    for (const ShownDocument& document : c.Documents)
        documents.push_back(DocumentJson(document));
    // Family documents go into the same array as the others, so the ids listed under devices and
    // families can be looked up in one place.
    for (const ShownDocument& document : c.Families)
        documents.push_back(DocumentJson(document));
    ordered_json columns = ordered_json::array();
    // The two heading rows stay apart here, whereas the CSV joins them in Caption.
    for (int k = 1; k <= c.Columns; ++k)
        columns.push_back({{"heading1", PlainUtf8(GetField(c.Layout.ColumnStart, c.Layout.Heading1, k))},
                           {"heading2", PlainUtf8(GetField(c.Layout.ColumnStart, c.Heading2, k))}});
    ordered_json categories = ordered_json::array();
    // Categories are numbered from 1, and the same numbers stand in each device's "categories".
    for (int category = 1; category <= CategoryCount; ++category) {
        ordered_json names = ordered_json::array();
        // The names are read from the device table by record number, not taken from c.Devices.
        for (int record : CategoryRecords(c, category))
            names.push_back(PlainUtf8(DeviceNameOf(c.Files[DataFile::DeviceTable].Text(record))));
        categories.push_back({{"number", category}, {"title", PlainUtf8(CategoryTitle(c, category))}, {"devices", names}});
    }
    ordered_json devices = ordered_json::array();
    for (const CatalogDevice& device : c.Devices)
        devices.push_back(DeviceJson(c, device));
    ordered_json families = ordered_json::array();
    for (const FamilyEntry& entry : c.FamilyEntries) {
        ordered_json ids = ordered_json::array();
        for (size_t f : entry.Documents)
            ids.push_back(c.Families[f].Slug);
        families.push_back({{"text", PlainUtf8(entry.Text)}, {"documents", ids}});
    }
    // ordered_json keeps the keys in the order written here, where plain json would sort them.
    // "header" becomes an array of two strings.
    ordered_json all = {{"format", 1},
                        {"title", PlainUtf8(MessageText(c, Msg::CatalogueTitle))},
                        {"header", {PlainUtf8(MessageText(c, Msg::HeaderLine1)), PlainUtf8(MessageText(c, Msg::HeaderLine2))}},
                        {"menus", menus},
                        {"documents", documents},
                        {"columns", columns},
                        {"categories", categories},
                        {"devices", devices},
                        {"families", families}};
    // dump throws on a string that is not valid UTF-8, which is one reason why code page 437 texts
    // go through PlainUtf8 first.
    return all.dump(2) + "\n";
}

// The caller must have checked that arg begins with name. "--what=" gives an empty value, which
// counts as no choice, while an empty "--format=" is refused later.
std::string OptionValue(const std::string& arg, std::string_view name) {
    return arg.substr(name.size());
}

}  // namespace

int RunExport(const std::string& archivePath, const std::string& format, const std::string& what,
              const std::string& outPath) {
    // Mended: an output that is the archive, by another name, a link or a hard link,
    // would replace the catalogue with its own export (or, appended to, damage it).
    struct stat input {}, output {};
    // stat follows symbolic links, and hard links share device and inode, so the comparison sees
    // the file and not its name. Descriptor 1 is the standard output, which may be redirected to a
    // file. An output that doesn't exist yet fails stat and can't be the archive.
    bool outputFound = outPath.empty() ? ::fstat(1, &output) == 0 : ::stat(outPath.c_str(), &output) == 0;
    if (outputFound && ::stat(archivePath.c_str(), &input) == 0 && input.st_dev == output.st_dev &&
        input.st_ino == output.st_ino)
        ToolFail((outPath.empty() ? std::string("the standard output") : QuotedPath(outPath)) +
                 ": cannot write: it is the archive " + QuotedPath(archivePath) + " that the export reads");
    // Read before any output is opened, so an archive that fails to read leaves an existing output
    // file as it was.
    Catalogue c = ReadCatalogue(archivePath);
    std::string wanted = what.empty() ? (format == "csv" ? "devices" : "catalogue") : what;
    // Tested on wanted, after the default is filled in, so CSV without --what passes and only an
    // explicit "catalogue" is refused.
    if (format == "csv" && wanted != "devices")
        throw UsageFailure{"export", "CSV holds the devices only (--what=devices)"};
    // Any format but "csv" counts as JSON here; RunExportCommand lets only the two names through.
    // The devices form wraps the same objects as the catalogue's "devices" array, with the same
    // "format" number.
    std::string bytes = format == "csv" ? DevicesCsv(c) : wanted == "devices" ? [&] {
        ordered_json devices = ordered_json::array();
        for (const CatalogDevice& device : c.Devices)
            devices.push_back(DeviceJson(c, device));
        return ordered_json{{"format", 1}, {"devices", devices}}.dump(2) + "\n";
    }() : CatalogueJson(c);
    // A standard output that cannot take it all is reported as km3tool's every verb's.
    if (outPath.empty())
        std::cout << bytes;
    else
        WriteWholeFile(outPath, {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    // Failures leave as exceptions, so a return means the output was handed over.
    return 0;
}

int RunExportCommand(const std::vector<std::string>& args) {
    std::string archive, format = "json", what, out;
    for (size_t i = 0; i < args.size(); ++i) {
        // rfind with position 0 looks only at the start, so it is a prefix test. Arguments may
        // come in any order, and a repeated option replaces the earlier one.
        const std::string& arg = args[i];
        if (arg.rfind("--format=", 0) == 0)
            format = OptionValue(arg, "--format=");
        else if (arg.rfind("--what=", 0) == 0)
            what = OptionValue(arg, "--what=");
        else if (arg == "-o" && i + 1 < args.size()) {
            // Takes the next argument whatever it looks like, even one that begins with "-", and
            // steps over it so that it isn't read as the archive.
            out = args[++i];
            if (out == "-")   // the standard output, as everywhere
                out.clear();
        }
        else if (arg == "-o")
            throw UsageFailure{"export", "-o takes a FILE"};
        else if (arg.rfind("-", 0) != 0 && archive.empty())
            archive = arg;
        else
            throw UsageFailure{"export", "unknown argument \"" + arg + "\""};
    }
    // These checks wait until the loop has ended, because the archive and the options may come in
    // any order. A second archive name has already failed above as an unknown argument.
    if (archive.empty())
        throw UsageFailure{"export", "export takes an ARCHIVE"};
    if (format != "csv" && format != "json")
        throw UsageFailure{"export", "--format is json or csv"};
    // An empty what passes, since RunExport chooses the default by format.
    if (!what.empty() && what != "devices" && what != "catalogue")
        throw UsageFailure{"export", "--what is devices or catalogue"};
    return RunExport(archive, format, what, out);
}

}  // namespace km3

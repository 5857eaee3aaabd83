// km3tool's data outputs: the CSV cells a spreadsheet would evaluate.

#include "tools/web/export.h"

#include <gtest/gtest.h>

#include <string>

namespace km3 {
namespace {

struct CsvCellCase {
    std::string Value;
    std::string Written;   // the cell as the CSV holds it
};

const CsvCellCase CsvCellCases[] = {
    // Values of the sample catalogue and of the generated one at the limits.
    {"-", "-"},
    {"-20/70°C", "-20/70°C"},
    {"-40/85°C", "-40/85°C"},
    {"-55/125°C", "-55/125°C"},
    {"+5 V", "+5 V"},
    {"-40/85°C\n-55/125°C", "\"-40/85°C\n-55/125°C\""},
    {"-55/125°C\n0/70°C", "\"-55/125°C\n0/70°C\""},
    {"0/70°C", "0/70°C"},
    {"5 V ±10%", "5 V ±10%"},
    {"KM21E64", "KM21E64"},
    {"28 DIP, 32 PLCC", "\"28 DIP, 32 PLCC\""},
    {"64K \"Ω\" EEPROM", "\"64K \"\"Ω\"\" EEPROM\""},
    // Numbers and ranges as tables write them.
    {"-5", "-5"},
    {"+0.5", "+0.5"},
    {"-0.5 to 7 V", "-0.5 to 7 V"},
    {"-0.5 V to +7 V", "-0.5 V to +7 V"},
    {"-10 dBm", "-10 dBm"},
    {"-3%", "-3%"},
    {"-\n-40/85°C", "\"-\n-40/85°C\""},
    // Formulas, and what a spreadsheet would compute.
    {"=1+2", "\"'=1+2\""},
    {"+SUM(1;2)", "\"'+SUM(1;2)\""},
    {"@SUM(1,1)", "\"'@SUM(1,1)\""},
    {"=HYPERLINK(\"http://x\",\"c\")", "\"'=HYPERLINK(\"\"http://x\"\",\"\"c\"\")\""},
    {"-2+3", "\"'-2+3\""},
    {"=cmd|' /C calc'!A0", "\"'=cmd|' /C calc'!A0\""},
    {"\t=1+2", "\"'\t=1+2\""},
    {"\r=1+2", "\"'\r=1+2\""},
    {"=", "\"'=\""},
    {"@", "\"'@\""},
    {"+", "\"'+\""},
    {"-40/85", "\"'-40/85\""},   // a division without its unit
    {"-1/A1", "\"'-1/A1\""},
    {"-1 A1", "\"'-1 A1\""},
    {"-A1", "\"'-A1\""},
    {"-1e5", "\"'-1e5\""},
    {"-5 V\n=1+2", "\"'-5 V\n=1+2\""},   // every line counts: a formula may span lines
    {"-5 V\r", "\"'-5 V\r\""},
    {"- 5", "\"'- 5\""},
    // Only the start counts.
    {"1+2", "1+2"},
    {" =1+2", " =1+2"},
    {"a=1", "a=1"},
};

TEST(Km3ToolExport, WritesFormulaCellsAsText) {
    for (const CsvCellCase& c : CsvCellCases) {
        SCOPED_TRACE(testing::PrintToString(c.Value));
        EXPECT_EQ(CsvField(c.Value), c.Written);
        EXPECT_EQ(TakenForFormula(c.Value), c.Written.starts_with("\"'"));
    }
}

}  // namespace
}  // namespace km3

// km3tool's outputs: the CSV cells a spreadsheet would evaluate, and the site's
// folder that an earlier site's mark allows to replace.

#include "tools/km3tool.h"
#include "tools/web/export.h"
#include "tools/web/sitefolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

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
    {"±15 V", "±15 V"},
    {"3-36 V", "3-36 V"},
    {"10 µs", "10 µs"},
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

struct SiteFolderCase {
    std::vector<std::string> Before;   // what OUTDIR holds: "name" a file, "name/" a folder
    std::string Mark;                  // its .km3site, or "-" for none
    std::string Refusal;               // the end of the message, or empty when replaced
};

const SiteFolderCase SiteFolderCases[] = {
    {{}, "-", ""},
    {{"index.html", "fonts/", "fonts/a.ttf"}, "A site\nindex.html\nfonts/\nfonts/a.ttf\n", ""},
    {{"index.html"}, "A site\nindex.html\nfonts/\nfonts/a.ttf\n", ""},   // fewer than listed
    {{}, "A site written long ago\n", ""},
    {{"index.html", "mine.css"}, "A site\nindex.html\n", "it holds mine.css, which km3tool did not write there; not replaced"},
    {{"index.html", "fonts/", "fonts/a.ttf", "fonts/b.ttf"}, "A site\nindex.html\nfonts/\nfonts/a.ttf\n",
     "it holds fonts/b.ttf, which km3tool did not write there; not replaced"},
    {{"fonts/"}, "A site\nfonts/a.ttf\n", "it holds fonts/, which km3tool did not write there; not replaced"},
    {{"b.html", "a.html"}, "A site\nindex.html\n", "it holds a.html, which km3tool did not write there; not replaced"},
    {{"index.html"}, "A site written long ago\n", "it holds index.html, which km3tool did not write there; not replaced"},
    {{"index.html"}, "-", "a folder that holds files and no site written by km3tool (index.html); not replaced"},
};

TEST(Km3ToolSite, ReplacesOnlyWhatTheMarkLists) {
    std::filesystem::path work = std::filesystem::temp_directory_path() / ("km3tool-site-" + std::to_string(::getpid()));
    std::filesystem::create_directories(work);
    std::ofstream(work / "KM3.DAT") << "KM3";
    for (const SiteFolderCase& c : SiteFolderCases) {
        SCOPED_TRACE(testing::PrintToString(c.Before) + " " + testing::PrintToString(c.Mark));
        std::filesystem::path site = work / "site";
        std::filesystem::remove_all(site);
        std::filesystem::create_directory(site);
        for (const std::string& name : c.Before) {
            if (name.ends_with("/"))
                std::filesystem::create_directory(site / name);
            else
                std::ofstream(site / name) << "old";
        }
        if (c.Mark != "-")
            std::ofstream(site / ".km3site") << c.Mark;
        std::string failure = "(no failure)";
        try {
            WriteSiteFolder(site.string(), (work / "KM3.DAT").string(), [](const std::filesystem::path& folder) {
                WriteSiteFile(folder / "index.html", "new");
            });
        } catch (const ToolFailure& refused) {
            failure = refused.Text;
        }
        if (c.Refusal.empty()) {
            EXPECT_EQ(failure, "(no failure)");
            std::ifstream mark(site / ".km3site");
            std::string heading, listed, rest;
            std::getline(mark, heading);
            std::getline(mark, listed);
            EXPECT_EQ(listed, "index.html");
            EXPECT_FALSE(std::getline(mark, rest));
        } else {
            EXPECT_EQ(failure, site.string() + ": cannot write the site: " + c.Refusal);
            EXPECT_TRUE(std::filesystem::exists(site / c.Before.back()));
        }
    }
    std::filesystem::remove_all(work);
}

}  // namespace
}  // namespace km3

// The site's own files: the style sheet's colours filled in from the default colour
// scheme, and the style sheets and script that km3tool carries, the same bytes as
// the files beside the code.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "tools/km3tool.h"
#include "tools/web/siteassets.h"
#include "tools/web/sitepages.h"

namespace km3 {
namespace {

TEST(SiteFiles, FillsColoursFromTheDefaultScheme) {
    // nullopt: the sheet is refused.
    struct Case { std::string sheet; std::optional<std::string> css; };
    const Case cases[] = {
        {"a { color: red; }", "a { color: red; }"},
        {"", ""},
        // Scheme 1: slot 1 is light grey (7), slot 4 white (15), slot 5 black (0).
        {"{{fg Plain}}", "#AAAAAA"},
        {"b { color: {{fg Emphasis}}; background: {{bg Background}}; }",
         "b { color: #FFFFFF; background: #000000; }"},
        // A background takes the low three bits: white behind is light grey.
        {"{{bg HighlightBg}}/{{fg HighlightBg}}", "#AAAAAA/#FFFFFF"},
        // Marker is the header's slot.
        {"{{fg Marker}}{{fg Header}}", "#FFFFFF#FFFFFF"},
        {"{{fg PopupFrame}} {{bg PopupBackground}}", "#AAAAAA #000000"},
        {"{ {fg Plain} }", "{ {fg Plain} }"},
        {"{{fg plain}}", std::nullopt},
        {"{{Plain}}", std::nullopt},
        {"{{fg }}", std::nullopt},
        {"{{xx Plain}}", std::nullopt},
        {"a {{fg Plain}", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet);
        std::optional<std::string> css;
        try {
            css = Web::ColouredSheet(c.sheet);
        } catch (const ToolFailure&) {
        }
        EXPECT_EQ(css, c.css);
    }
}

TEST(SiteFiles, SiteSheetHasEveryColourFilledIn) {
    std::string css = Web::StyleSheet();
    EXPECT_EQ(css.find("{{"), std::string::npos);
    EXPECT_EQ(css.find("}}"), std::string::npos);
    EXPECT_NE(css.find("background: #000000; color: #AAAAAA;"), std::string::npos);
}

std::string SourceFile(const std::string& name) {
    std::ifstream in(std::string(KM3_SOURCE_DIR) + "/tools/web/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(SiteFiles, CarriesTheFilesBesideTheCodeUnchanged) {
    struct Case { std::string file; std::string_view carried; };
    const Case cases[] = {
        {"site.css", SiteStyleTemplate},
        {"pc-look.css", PcLookStyleText},
        {"site.js", SiteScript},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string source = SourceFile(c.file);
        ASSERT_FALSE(source.empty());
        EXPECT_EQ(std::string(c.carried), source);
    }
}

}  // namespace
}  // namespace km3

// The site's own files: the style sheet's colours filled in from the default colour
// scheme, and the style sheets and script that km3tool carries, the same bytes as
// the files beside the code.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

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

// The favicon's 32 x 32 pixels, top row first: whether each is the logo's light blue.
std::vector<bool> IconPixels(const std::string& ico) {
    std::vector<bool> pixels;
    for (int row = 31; row >= 0; --row)
        for (int x = 0; x < 32; ++x) {
            size_t at = 22 + 40 + (static_cast<size_t>(row) * 32 + static_cast<size_t>(x)) * 4;
            pixels.push_back(static_cast<uint8_t>(ico.at(at)) == 0xFF && static_cast<uint8_t>(ico.at(at + 2)) == 0x55);
        }
    return pixels;
}

TEST(SiteFiles, MakesTheFaviconFromTheLogosLitPart) {
    struct Case { std::string what; int left, top, width, height; size_t lit; };
    // A box of lit logo pixels; a logo pixel shows twice as tall as wide, so a box of
    // 64 x 32 fills the square and one of 64 x 16 its middle half.
    const Case cases[] = {
        {"dark", 0, 0, 0, 0, 0},
        {"square", 100, 50, 64, 32, 32 * 32},
        {"wide", 300, 10, 64, 16, 32 * 16},
        {"whole", 0, 0, 640, 200, 32 * 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogoPicture logo(LogoPixelCount, 0);
        for (int y = c.top; y < c.top + c.height; ++y)
            for (int x = c.left; x < c.left + c.width; ++x)
                logo[static_cast<size_t>(y) * 640 + static_cast<size_t>(x)] = 1;
        std::string ico = Web::FaviconIco(logo);
        ASSERT_EQ(ico.size(), 22u + 40u + 4096u + 128u);
        EXPECT_EQ(ico.substr(0, 6), std::string("\0\0\1\0\1\0", 6));
        std::vector<bool> pixels = IconPixels(ico);
        EXPECT_EQ(static_cast<size_t>(std::count(pixels.begin(), pixels.end(), true)), c.lit);
        if (c.lit > 0 && c.lit < 32 * 32) {
            EXPECT_TRUE(pixels[16 * 32 + 16] && !pixels[0]);   // centred
        }
    }
}

}  // namespace
}  // namespace km3

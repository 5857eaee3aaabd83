// What the site and the export make of a catalogue's texts: page lines as spans of
// one colour each, footnote marks found and taken out, texts without their control
// bytes in UTF-8.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/web/catalogmodel.h"

namespace km3 {
namespace {

TEST(CatalogModel, SplitsPageLinesIntoColouredSpans) {
    struct Case { std::string line; std::vector<std::pair<PageCode, std::string>> spans; };
    const Case cases[] = {
        {"plain", {{PageCode::Normal, "plain"}}},
        {"", {}},
        {"\x02" "DS-2125\x04  title", {{PageCode::Highlight, "DS-2125"}, {PageCode::Normal, "  title"}}},
        {"\x08mark\x0F" "band\x06" "end", {{PageCode::Mark, "mark"}, {PageCode::Band, "band"}, {PageCode::Normal, "end"}}},
        // Two codes in a row give no empty span; another control byte keeps its cell.
        {"a\x02\x08" "b\x01" "c", {{PageCode::Normal, "a"}, {PageCode::Mark, "b c"}}},
        // The PC's glyphs as Unicode.
        {"0/70\xF8" "C \xF1" "10%", {{PageCode::Normal, "0/70°C ±10%"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<std::pair<PageCode, std::string>> spans;
        for (const ShownSpan& span : SpansOf(c.line))
            spans.emplace_back(span.Colours, span.Text);
        EXPECT_EQ(spans, c.spans);
    }
}

TEST(CatalogModel, FindsAndTakesOutFootnoteMarks) {
    struct Case { std::string text; std::string letters; std::string plain; };
    const Case cases[] = {
        {"Sampling~b", "b", "Sampling"},
        {"19.80~c~b~c", "cb", "19.80"},
        {"no marks", "", "no marks"},
        {"a~ lone mark~", "", "a lone mark"},   // "~" without a letter after it
        {"~A upper", "", "A upper"},            // only lower-case letters are marks
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FootnoteLetters(c.text), c.letters);
        EXPECT_EQ(WithoutMarks(c.text), c.plain);
    }
    EXPECT_EQ(PlainUtf8("\x05" "F1\x04 Main Menu \xFA"), "F1 Main Menu ·");
}

TEST(CatalogModel, GathersTheFootnoteLettersOfSeveralTexts) {
    struct Case { std::string name; std::vector<std::string> texts; std::string letters; };
    const Case cases[] = {
        {"each letter once, as met", {"5V~c", "70ns~a~c", "DIP~b~a"}, "cab"},
        {"a letter twice in one text", {"~d~d"}, "d"},
        {"texts without marks", {"plain", "", "a~ lone mark~"}, ""},
        {"no texts", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string letters;
        for (const std::string& text : c.texts)
            AddFootnoteLetters(letters, text);
        EXPECT_EQ(letters, c.letters);
    }
}

}  // namespace
}  // namespace km3

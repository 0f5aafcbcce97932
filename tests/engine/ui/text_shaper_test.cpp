// Text shaping: Arabic joined and read right to left with numbers and Latin words inside it
// keeping their own order, letters taken from the font made for their script, and every text
// of the game's table shaped with real glyphs (none missing) in all thirteen languages.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

#include "../../param_names.hpp"
#include "engine/core/fields.hpp"
#include "engine/ui/text_shaper.hpp"
#include "engine/ui/ui_text.hpp"

namespace dravio::test {
namespace {

using text::ShapedLine;

bool fromArabicFont(int font) {
    return text::fonts().at(static_cast<size_t>(font)).path.find("Arabic") != std::string::npos;
}

// The glyph a code point (counted in reading order) starts.
const text::ShapedGlyph& at(const ShapedLine& l, uint32_t cluster) {
    for (const auto& g : l.glyphs)
        if (g.cluster == cluster) return g;
    static const text::ShapedGlyph none{-1, 0, -1000.f, 0.f, 0};
    ADD_FAILURE() << "no glyph for the code point " << cluster;
    return none;
}

class TextShaper : public ::testing::Test {
protected:
    void SetUp() override {
        if (!text::available()) GTEST_SKIP() << "DejaVu Sans is not installed";
    }
};

TEST_F(TextShaper, ArabicLettersJoinAndReadFromTheRight) {
    const std::string word = "كتب";  // kaf, teh, beh
    const auto line = text::shapeLine(word, false);
    EXPECT_TRUE(line->rightToLeft);
    ASSERT_EQ(line->glyphs.size(), 3u);
    for (const auto& g : line->glyphs) EXPECT_TRUE(fromArabicFont(g.font)) << text::fonts()[g.font].path;
    // The first letter read stands rightmost, the last one leftmost.
    EXPECT_GT(at(*line, 0).x, at(*line, 1).x);
    EXPECT_GT(at(*line, 1).x, at(*line, 2).x);
    // Inside the word the letters take their joined forms, not the ones they have alone.
    EXPECT_NE(at(*line, 0).glyph, text::shapeLine("ك", false)->glyphs.at(0).glyph) << "kaf at the start of a word";
    EXPECT_NE(at(*line, 1).glyph, text::shapeLine("ت", false)->glyphs.at(0).glyph) << "teh inside a word";
    EXPECT_NE(at(*line, 2).glyph, text::shapeLine("ب", false)->glyphs.at(0).glyph) << "beh at the end of a word";
    // Lam and alef become one glyph.
    EXPECT_EQ(text::shapeLine("سلام", false)->glyphs.size(), 3u);
}

struct MixedCase {
    const char* text;
    uint32_t firstRead, lastRead;  // two code points of the embedded left-to-right part
    uint32_t before, after;        // a letter of the Arabic before it and one after it
};
void PrintTo(const MixedCase& c, std::ostream* os) { *os << c.text; }
class LeftToRightInsideArabic : public TextShaper, public ::testing::WithParamInterface<MixedCase> {};

TEST_P(LeftToRightInsideArabic, KeepsItsOwnOrderInTheRightPlace) {
    const MixedCase& c = GetParam();
    const auto line = text::shapeLine(c.text, false);
    EXPECT_TRUE(line->rightToLeft);
    EXPECT_LT(at(*line, c.firstRead).x, at(*line, c.lastRead).x) << "the number or word reads left to right";
    EXPECT_GT(at(*line, c.before).x, at(*line, c.lastRead).x) << "the Arabic read before it stands to its right";
    EXPECT_LT(at(*line, c.after).x, at(*line, c.firstRead).x) << "the Arabic read after it stands to its left";
}

INSTANTIATE_TEST_SUITE_P(Texts, LeftToRightInsideArabic,
                         ::testing::Values(MixedCase{"نقاط 120 الآن", 5, 7, 0, 9},   // "points 120 now"
                                           MixedCase{"ربحت 500 دولار", 5, 7, 0, 9},  // "you won 500 dollars"
                                           MixedCase{"اضغط OK للبدء", 5, 6, 0, 8}),
                         PrintedName());  // "press OK to start"

// Every line of a label reads the way the whole text does: an Arabic line that starts with a
// key's Latin name still reads from the right.
TEST_F(TextShaper, TheLinesOfATextReadTheWayTheWholeTextDoes) {
    const std::string text = "توجيه\nEsc رجوع";
    ASSERT_EQ(text::textDirection(text), text::Direction::RightToLeft);
    EXPECT_EQ(text::textDirection("12 Hız"), text::Direction::LeftToRight);
    EXPECT_EQ(text::textDirection("12 !"), text::Direction::Auto);
    const auto own = text::shapeLine("Esc رجوع", false);
    EXPECT_FALSE(own->rightToLeft) << "alone, the line starts with a Latin letter";
    const auto line = text::shapeLine("Esc رجوع", false, text::textDirection(text));
    EXPECT_TRUE(line->rightToLeft);
    EXPECT_GT(at(*line, 0).x, at(*line, 4).x) << "\"Esc\", read first, stands right of the Arabic word";
    EXPECT_LT(at(*own, 0).x, at(*own, 4).x);
}

TEST_F(TextShaper, LeftToRightTextStaysInReadingOrder) {
    const auto line = text::shapeLine("Hız 120 Ősz", false);
    EXPECT_FALSE(line->rightToLeft);
    for (size_t i = 1; i < line->glyphs.size(); ++i) EXPECT_GT(line->glyphs[i].x, line->glyphs[i - 1].x);
    EXPECT_FLOAT_EQ(ui_text::lineWidth("Hız 120 Ősz", 40.f, false), line->width * 40.f) << "measured as it is drawn";
}

TEST_F(TextShaper, EachScriptComesFromItsFont) {
    const std::string mixed = "Пауза Ősz مرحبا";  // Cyrillic, Hungarian, Arabic
    for (bool bold : {false, true}) {
        const auto line = text::shapeLine(mixed, bold);
        EXPECT_FALSE(line->rightToLeft) << "the first strong letter is Cyrillic";
        EXPECT_FALSE(fromArabicFont(at(*line, 0).font));
        EXPECT_FALSE(fromArabicFont(at(*line, 6).font));
        EXPECT_TRUE(fromArabicFont(at(*line, 10).font)) << "bold " << bold;
        EXPECT_NE(at(*line, 0).font, text::shapeLine(mixed, !bold)->glyphs.at(0).font) << "bold has its own face";
    }
}

// Every text the game shows, in every language, has a glyph for each letter (glyph 0 is the
// font's "missing" box). Lines are shaped one by one, as they are drawn.
TEST_F(TextShaper, EveryTextOfTheGameHasItsGlyphs) {
    std::ifstream in(std::filesystem::path(DRAVIO_SOURCE_ASSETS) / "localization.json");
    const Json table = Json::parse(in);
    const auto langs = table.at("languages").get<std::vector<std::string>>();
    size_t arabic = 0;
    for (auto& [key, texts] : table.at("keys").items()) {
        for (size_t i = 0; i < texts.size(); ++i) {
            const std::string whole = texts[i].get<std::string>();
            // Labels break their texts at '\n' and shape each line in the whole text's direction.
            const auto dir = text::textDirection(whole);
            std::vector<std::string> lines;
            for (size_t start = 0;;) {
                const size_t nl = whole.find('\n', start);
                lines.push_back(whole.substr(start, nl == std::string::npos ? nl : nl - start));
                if (nl == std::string::npos) break;
                start = nl + 1;
            }
            for (const std::string& t : lines) {
                for (bool bold : {false, true}) {
                    const auto line = text::shapeLine(t, bold, dir);
                    EXPECT_GT(line->width, 0.f) << key << " " << langs[i];
                    for (const auto& g : line->glyphs)
                        EXPECT_NE(g.glyph, 0u) << key << " in " << langs[i] << ": no glyph for letter " << g.cluster
                                               << " of \"" << t << "\"";
                    if (langs[i] == "Arabic") {
                        EXPECT_TRUE(line->rightToLeft) << key;
                        for (const auto& g : line->glyphs) arabic += fromArabicFont(g.font);
                    }
                }
            }
        }
    }
    EXPECT_GT(arabic, 0u) << "the Arabic texts are drawn with the Arabic font";
}

}  // namespace
}  // namespace dravio::test

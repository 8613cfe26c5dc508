// Text widths, wrapping and cutting as the engine measures them.

#include "runtime/report/metrics.hpp"

#include <gtest/gtest.h>

namespace {

using report::Font;

TEST(Metrics, WidthsFollowTheLettersAndTheFont) {
    // Widths are whole thousandths of an inch: 1139 / 2048 × 8 / 72 × 1000 is 61.8, which gives
    // 62.
    Font arial{"Arial", 8};
    // Arial 8: a digit is 1139/2048 of the em of 8/72 inch.
    EXPECT_EQ(report::textWidth(arial, "0"), 62);
    EXPECT_LT(report::textWidth(arial, "iiii"), report::textWidth(arial, "WWWW"));
    EXPECT_GT(report::textWidth(Font{"Arial", 8, true}, "Sistema"), report::textWidth(arial, "Sistema"));
    // Because widths are whole numbers, twice the size need not give exactly twice the width:
    // 250.5 would become 251, while its double is 501.
    EXPECT_EQ(report::textWidth(Font{"Arial", 16}, "Ñandú"), 2 * report::textWidth(arial, "Ñandú") - 1);
    EXPECT_EQ(report::textWidth(Font{"Courier New", 10}, "il"),
              report::textWidth(Font{"Courier New", 10}, "WM"));
    EXPECT_EQ(report::textWidth(arial, ""), 0);
    EXPECT_EQ(report::lineHeight(arial), 128);
}

TEST(Metrics, WrappingBreaksAtBlanksAndInsideWordsTooLongForALine) {
    Font font{"Arial", 8};
    struct Case {
        const char* text;
        int width;
        std::vector<std::string> lines;
    };
    // A width equal to the text's own still fits; one unit less sends "dos" to the next line. The
    // blank at a break is dropped, and an empty text still gives one empty line.
    const Case cases[] = {
        {"uno dos tres", 10000, {"uno dos tres"}},
        {"uno dos tres", report::textWidth(font, "uno dos"), {"uno dos", "tres"}},
        {"uno dos tres", report::textWidth(font, "uno dos") - 1, {"uno", "dos", "tres"}},
        {"primera\n\nsegunda", 10000, {"primera", "", "segunda"}},
        {"ABCDEFGHIJ", report::textWidth(font, "ABCD"), {"ABCD", "EFGH", "IJ"}},
        {"", 1000, {""}},
    };
    for (const Case& c : cases) EXPECT_EQ(report::wrapText(font, c.text, c.width), c.lines) << c.text;
}

TEST(Metrics, CuttingEndsInAnEllipsisAndNeverSplitsACharacter) {
    Font font{"Arial", 8};
    EXPECT_EQ(report::cutToWidth(font, "corto", 1000), "corto");
    // The ellipsis counts towards the width. Each ñ takes two bytes in UTF-8, so a cut by bytes
    // could leave half a letter.
    std::string cut = report::cutToWidth(font, "Señalización ñññññññññ", report::textWidth(font, "Señal…"));
    EXPECT_EQ(cut, "Señal…");
    // Even when no letter fits, the ellipsis is returned, so the result can be wider than asked.
    EXPECT_EQ(report::cutToWidth(font, "ñññ", 1), "…");
}

}  // namespace

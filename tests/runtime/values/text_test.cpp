/*
 * Pins down the text helpers on literal UTF-8 strings: clipping, cutting, counting, case and
 * folding first, then the repair of malformed bytes.
 */
#include "runtime/values/text.hpp"

#include <gtest/gtest.h>

namespace {

TEST(Text, ClipsCutsAndFoldsLikeTheSuite) {
    EXPECT_EQ(values::clip("ABC   "), "ABC");
    EXPECT_EQ(values::clip("   "), "");
    // A capacity counts characters, and a cut never falls inside one.
    EXPECT_EQ(values::stored("Peña Núñez  ", 4), "Peña");
    EXPECT_EQ(values::cutToCharacters("ñañ", 2), "ña");
    EXPECT_EQ(values::characterCount("Dotación"), 8u);
    EXPECT_EQ(values::upper("dotación ñandú"), "DOTACIÓN ÑANDÚ");
    EXPECT_EQ(values::fold("PEÑA Núñez Ü"), "pena nunez u");
    EXPECT_TRUE(values::equalsNoCase("Dotacion  ", "DOTACION"));
}

TEST(Text, BrokenUtf8IsDetectedAndRepaired) {
    const std::string broken = "ab\xC3(\xFF";
    EXPECT_FALSE(values::isValidUtf8(broken));
    EXPECT_TRUE(values::isValidUtf8(values::repairUtf8(broken)));
    // C3 opens a two-byte sequence that "(" cannot continue, so C3 alone is replaced and "("
    // survives; FF starts nothing and is replaced too.
    EXPECT_EQ(values::repairUtf8(broken), "ab\xEF\xBF\xBD(\xEF\xBF\xBD");
    EXPECT_EQ(values::padRight("ñ", 3), "ñ  ");
}

}  // namespace

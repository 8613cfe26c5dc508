/*
 * Checks pictures, the short codes that say how a value is laid out as text and how typed text is
 * read back. The tests first parse pictures, then format numbers, texts, dates and times under
 * them, then read entries, and one test joins both directions in a round trip. Most are tables of
 * cases run by one loop, with the picture or the typed text added to the failure message. Tests
 * whose result depends on today use the fixture, which fixes the clock; the others run without it.
 */
#include "runtime/values/picture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "runtime/values/clock.hpp"

namespace {

using values::Clock;
using values::Date;
using values::Picture;
using values::Time;

// The constructor throws std::invalid_argument on a malformed picture, so a typing error in a case
// table ends the test with an exception instead of comparing against some default picture.
Picture pic(const char* text) {
    return Picture{text};
}

// Two-digit years and day-month entries depend on today; every test here runs on 5 March 2026.
class PictureTest : public ::testing::Test {
  protected:
    // The time of day is arbitrary for date entry; the date sets both the year given to "5/3" and
    // the window for two-digit years.
    void SetUp() override { Clock::fix({Date::fromYmd(2026, 3, 5), Time::fromHms(9, 5, 7)}); }
    // The clock is static, so without this the fixed date would leak into whatever test runs next
    // in the process.
    void TearDown() override { Clock::release(); }
};

// The list mixes upper and lower case, and pictures with and without the "@", since all of these
// spellings must parse. Every one must also format a number and a date to something, whatever its
// own kind: a date under "@n6" or a number under "@s1" is not an error.
TEST(PictureParse, EveryPictureOfTheProductParsesAndFormats) {
    const char* pictures[] = {
        "@s1",  "@s10",   "@s12",  "@s20",   "@s30",  "@s40",   "@s45",  "@s50",   "@s60",
        "@s61", "@s80",   "@s100", "@s150",  "s6",    "s255",   "s225",  "@S20",   "@S40",
        "@n1",  "@n2",    "@n3",   "@n5",    "@n6",   "@n7",    "@n8",   "@N12",   "n12",
        "n15",  "@n-4.0", "n-4.0", "@n-7.0", "@n6.2", "@n10.2", "@n015", "n015.2", "n3b",
        "N02",  "@d6.",   "D6.",   "D6.B",   "d06",   "D10",    "@t4.",  "t4.",    "@pPagina <<<#p",
    };
    for (const char* text : pictures) {
        auto parsed = Picture::parse(text);
        // ASSERT, not EXPECT, because the lines below dereference the optional.
        ASSERT_TRUE(parsed) << text;
        EXPECT_GT(values::width(*parsed), 0u) << text;
        EXPECT_FALSE(values::format(*parsed, 7.0).empty()) << text;
        EXPECT_FALSE(values::format(*parsed, Date::fromYmd(2026, 3, 5)).empty()) << text;
    }
}

// Several cases sit just past an accepted form: "@d17" follows "@d16", "@t7" follows "@t6", and
// "@n10.2x" adds one stray letter to a good picture. Leftover characters refuse the whole picture
// instead of being ignored.
TEST(PictureParse, MalformedPicturesAreRefused) {
    for (const char* text :
         {"@",  "@x5", "@e12.3", "@s",   "@s0", "@s12b", "@n", "@n-", "@n10.", "@n10.2x", "@n0",
          "@d", "@d0", "@d17",   "@d6*", "@t7", "@t0",   "@p", "@pp", "@pabc", "s-3"}) {
        EXPECT_FALSE(Picture::parse(text)) << text;
    }
    // The same refusal has two faces: parse returns an empty optional, the constructor throws.
    EXPECT_THROW(Picture{"@n10.2x"}, std::invalid_argument);
}

TEST(PictureParse, ReadsTheOptionsOfNumberPictures) {
    Picture signedQuantity = pic("@n-7.0");
    EXPECT_EQ(signedQuantity.kind(), Picture::Kind::Number);
    EXPECT_TRUE(signedQuantity.acceptsNegative());
    EXPECT_EQ(signedQuantity.size(), 7);
    EXPECT_EQ(signedQuantity.decimals(), 0);

    // The zero after the "n" is a flag and not part of the size, so "n015.2" has size 15 with 2
    // decimals.
    Picture file = pic("n015.2");
    EXPECT_TRUE(file.zeroFilled());
    EXPECT_FALSE(file.acceptsNegative());
    EXPECT_EQ(file.size(), 15);
    EXPECT_EQ(file.decimals(), 2);
    EXPECT_TRUE(pic("@n10.2B").blankWhenZero());
    EXPECT_EQ(pic("@S40").kind(), Picture::Kind::Text);
    EXPECT_EQ(Picture{}.kind(), Picture::Kind::Plain);
    // The fixed text counts too: "Pagina " takes 7 places and "<<<#" takes 4, which makes 11.
    EXPECT_EQ(values::width(pic("@pPagina <<<#p")), 11u);
    EXPECT_EQ(values::width(pic("@d6.")), 10u);
    EXPECT_EQ(values::width(pic("@d4")), 19u);  // "septiembre 28, 2000"
    EXPECT_EQ(values::width(pic("@t4.")), 8u);
}

TEST(PictureFormat, Numbers) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* picture;
        double value;
        const char* shown;
    };
    // The size is the full width, with commas, point and sign included: 1234.5 becomes "1,234.50",
    // 8 characters, and gets 2 blanks in front. Halves round away from zero, so 2.5 shows 3 and
    // -2.5 shows -3. Under zero fill the sign takes the place of one zero, so "n015.2" keeps 15
    // characters for -12.5. The "b" option looks at the rounded value: 0.004 is blank, 0.005 shows
    // 0.01. NaN and infinity fill the width with "#".
    const Case cases[] = {
        {"@n10.2", 1234.5, "  1,234.50"},
        {"@n10.2", 0, "      0.00"},
        {"@n10.2", -0.001, "      0.00"},  // rounds to zero: no sign
        {"@n10.2", 2.005, "      2.01"},   // the decimal value rounds, not the binary one
        {"@n10.2", -2.005, "     -2.01"},
        {"@n10.2", 2.675, "      2.68"},
        {"@n10.2", 1.0049, "      1.00"},
        {"@n10.2", 9.995, "     10.00"},
        {"@n10.2", 999999.995, "1,000,000.00"},  // too wide: widened, never cut
        {"@n10.2", 12345678.9, "12,345,678.90"},
        {"@n10.2", 1e20, "100,000,000,000,000,000,000.00"},
        {"@n10.2", nan, "##########"},
        {"@n10.2", INFINITY, "##########"},
        {"@n6.2", 3.14159, "  3.14"},
        {"@n-7.0", -12, "    -12"},
        {"@n-7.0", 2.5, "      3"},
        {"@n-7.0", -2.5, "     -3"},
        {"@n-7.0", 1234567, "1,234,567"},
        {"@n7", -5, "     -5"},  // no sign in the picture, yet the value keeps its sign
        {"@n-4.0", 30, "  30"},
        {"@N12", 1500000, "   1,500,000"},
        {"n15", 1234567.6, "      1,234,568"},
        {"@n1", 1, "1"},
        {"@n015", 12.5, "000000000000013"},
        {"@n015", 1234567, "000000001234567"},  // zero-filled never groups
        {"n015.2", 12.5, "000000000012.50"},
        {"n015.2", -12.5, "-00000000012.50"},
        {"n015.2", 0, "000000000000.00"},
        {"N02", 3, "03"},
        {"N02", 123, "123"},
        {"n3b", 0, "   "},
        {"n3b", 7, "  7"},
        {"@n10.2b", 0.004, "          "},  // shows as zero, so blank
        {"@n10.2b", 0.005, "      0.01"},
        {"@n10.2b", -3, "     -3.00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(values::format(pic(c.picture), c.value), c.shown) << c.picture << " " << c.value;
    }
}

// Since format widens instead of cutting, fits is how a caller learns that a value is too wide. It
// judges the rounded text: 999999.99 shows as "999,999.99", exactly 10 characters, while
// 999999.995 rounds up to "1,000,000.00", which has 12. The sign needs a place as well, so -999
// fills "@n-4.0" and -1000 is too much.
TEST(PictureFormat, TooWideNumbersAreToldByFits) {
    EXPECT_TRUE(values::fits(pic("@n10.2"), 999999.99));
    EXPECT_FALSE(values::fits(pic("@n10.2"), 999999.995));
    EXPECT_FALSE(values::fits(pic("@n-4.0"), -1000));
    EXPECT_TRUE(values::fits(pic("@n-4.0"), -999));
    EXPECT_FALSE(values::fits(pic("@pPagina <<<#p"), 10000));
    EXPECT_FALSE(values::fits(pic("@s3"), 1234));
    // A number under a text picture keeps all its digits, whereas a text under the same picture is
    // cut to 3 characters.
    EXPECT_EQ(values::format(pic("@s3"), 1234.0), "1234");
    EXPECT_TRUE(values::fits(Picture{}, 1e300));
}

TEST(PictureFormat, TextsPatternsAndPlainValues) {
    struct Case {
        const char* picture;
        const char* text;
        const char* shown;
    };
    // Text widths count characters, not bytes: "ñáé€" is cut after the third letter although each
    // of these letters takes two bytes in UTF-8. Under a number or date picture the text is first
    // read as a value, so "1234.5" is grouped and an ISO date is rearranged; "abc" cannot be read
    // as a number and is shown as it is, right-aligned.
    const Case texts[] = {
        {"@s12", "ABC", "ABC         "},
        {"@S5", "Peña Núñez", "Peña "},
        {"@s3", "ñáé€", "ñáé"},
        {"@s1", "", " "},
        {"@n10.2", "1234.5", "  1,234.50"},
        {"@n10.2", "abc", "       abc"},
        {"@d6.", "2026-03-05", " 5.03.2026"},
        {"@d6.", "", "          "},
        {"", "tal cual ", "tal cual "},
    };
    for (const Case& c : texts) EXPECT_EQ(values::format(pic(c.picture), c.text), c.shown) << c.picture;

    struct NumberCase {
        const char* picture;
        double value;
        const char* shown;
    };
    // In a pattern "#" always shows a digit and "<" shows a blank for a leading zero: 7 gives "
    // 7" under "<<<#" but "007" under "###". Digits that do not fit push the text wider, as 12345
    // does, and fractions round, so 6.5 shows 7. With no picture the number is written in plain
    // digits, without an exponent even for 1e20, and negative zero loses its sign.
    const NumberCase numbers[] = {
        {"@pPagina <<<#p", 7, "Pagina    7"},
        {"@pPagina <<<#p", 0, "Pagina    0"},
        {"@pPagina <<<#p", 1234, "Pagina 1234"},
        {"@pPagina <<<#p", 12345, "Pagina 12345"},
        {"@pPagina <<<#p", 6.5, "Pagina    7"},
        {"@p###p", 7, "007"},
        {"@p<<#p", -7, " -7"},
        {"@p(<<#) p", 42, "( 42) "},
        {"@p<<<#pb", 0, "    "},
        {"", 12.5, "12.5"},
        {"", -0.0, "0"},
        {"", 1e20, "100000000000000000000"},
        {"@s6", 12.5, "12.5  "},
    };
    for (const NumberCase& c : numbers) {
        EXPECT_EQ(values::format(pic(c.picture), c.value), c.shown) << c.picture << " " << c.value;
    }
}

TEST(PictureFormat, Dates) {
    const Date day = Date::fromYmd(2026, 3, 5);
    struct Case {
        const char* picture;
        Date date;
        const char* shown;
    };
    // A trailing character replaces the separator, with "_" standing for a blank. A zero before
    // the picture's number fills the first part with a zero instead of a blank: "@d6." gives "
    // 5.03.2026", "@d06." gives "05.03.2026". A null date is blanks to the picture's full width,
    // which keeps columns aligned.
    const Case cases[] = {
        {"@d6.", day, " 5.03.2026"},
        {"D6.", Date::fromYmd(2026, 12, 25), "25.12.2026"},
        {"@d06.", day, "05.03.2026"},
        {"d06", day, "05/03/2026"},
        {"@d6_", day, " 5 03 2026"},
        {"@d5-", day, " 5-03-26"},
        {"@d1", day, " 3/05/26"},
        {"@d2", day, " 3/05/2026"},
        {"@d3", day, "mar 05, 2026"},
        {"@d4", day, "marzo 05, 2026"},
        {"@d7", day, " 5 mar 26"},
        {"@d08", day, "05 mar 2026"},
        {"@d9", day, "26/03/05"},
        {"D10", day, "2026/03/05"},
        {"@d11", day, "260305"},
        {"@d12", day, "20260305"},
        {"@d14", day, " 3/2026"},
        {"@d16.", day, "2026.03"},
        {"@d06.", Date{4}, "01.01.1801"},
        {"@d06.", Date::fromYmd(9999, 12, 31), "31.12.9999"},
        {"@d06.", Date::fromYmd(2024, 2, 29), "29.02.2024"},
        {"@d6.", Date{}, "          "},
        {"D6.B", Date{}, "          "},
        {"@d4", Date{}, "                   "},
    };
    for (const Case& c : cases) EXPECT_EQ(values::format(pic(c.picture), c.date), c.shown) << c.picture;

    // Under other pictures a date is its day number, and a day number under a date picture a date.
    EXPECT_EQ(values::format(pic("@n6"), Date{46000}), "46,000");
    // A null date counts as day number 0 here, so the "b" option blanks it.
    EXPECT_EQ(values::format(pic("@n6b"), Date{}), "      ");
    // The day number 82247 goes in as a double and must come out as the same date.
    EXPECT_EQ(values::format(pic("@d6."), static_cast<double>(day.day())), " 5.03.2026");
    EXPECT_EQ(values::format(pic("@d6."), -3.0), "          ");
}

TEST(PictureFormat, Times) {
    // The 99 hundredths show that times are cut, not rounded: every case with this value still
    // shows second 07 or minute 05.
    const Time time = Time::fromHms(9, 5, 7, 99);
    struct Case {
        const char* picture;
        Time time;
        const char* shown;
    };
    // The 12-hour pictures have no hour 0: midnight shows as 12:00AM and half past noon as
    // 12:30PM.
    const Case cases[] = {
        {"@t4.", time, " 9.05.07"},
        {"t04.", time, "09.05.07"},
        {"@t4", time, " 9:05:07"},
        {"@t1", time, " 9:05"},
        {"@t2", time, "0905"},
        {"@t5", time, "090507"},
        {"@t3", time, " 9:05AM"},
        {"@t6", Time::fromHms(21, 5, 7), " 9:05:07PM"},
        {"@t3", Time::fromHms(0, 0, 0), "12:00AM"},
        {"@t3", Time::fromHms(12, 30, 0), "12:30PM"},
        {"@t4.", Time::fromHms(23, 59, 59, 99), "23.59.59"},
        {"@t4.", Time{}, "        "},
    };
    for (const Case& c : cases) EXPECT_EQ(values::format(pic(c.picture), c.time), c.shown) << c.picture;
}

TEST(PictureEntry, Numbers) {
    // An empty optional means the entry is refused. It differs from an optional holding 0, which
    // is what an empty entry gives.
    const std::optional<double> refused;
    struct Case {
        const char* picture;
        const char* typed;
        std::optional<double> value;
    };
    // A lone comma is read by the digits after it: "1,500" has three, so it groups and gives 1500,
    // while "12,5" has one and gives 12.5. Under "@n6" that makes "2,5" a fraction the picture
    // cannot show, so it is refused, yet "2.00" passes because nothing is lost. The same holds for
    // "2.340" against "2.345" with two decimals. Entries are also held to the picture's width and
    // sign, may repeat its fixed text as in "Pagina 12", and under a date picture give the day
    // number.
    const Case cases[] = {
        {"@n10.2", "1234.5", 1234.5},
        {"@n10.2", " 1,234.50 ", 1234.5},
        {"@n10.2", "12,5", 12.5},  // the decimal comma
        {"@n10.2", "1,500", 1500},
        {"@n10.2", ".5", 0.5},
        {"@n10.2", "", 0},
        {"@n10.2", "2.340", 2.34},
        {"@n10.2", "2.345", refused},  // more decimals than the picture shows
        {"@n10.2", "1,23,456", refused},
        {"@n10.2", "12,345.6,7", refused},
        {"@n10.2", "1.2.3", refused},
        {"@n10.2", "12a", refused},
        {"@n10.2", "-", refused},
        {"@n10.2", ".", refused},
        {"@n10.2", "1,234,567.00", refused},  // "1,234,567.00" is too wide
        {"@n10.2", "-5", refused},            // no sign in the picture
        {"@n-7.0", "-12", -12},
        {"@n-7.0", "+30", 30},
        {"@n-7.0", "-0", 0},
        {"@n-4.0", "-1000", refused},
        {"@n6", "2.00", 2},
        {"@n6", "2.5", refused},
        {"@n6", "2,5", refused},
        {"@n6", "99,999", 99999},
        {"@n015", "000012", 12},
        {"n3b", "   ", 0},
        {"@pPagina <<<#p", "Pagina 12", 12},
        {"@pPagina <<<#p", "12345", refused},
        {"", "-1234567.25", -1234567.25},
        {"@d6.", "5/3/2026", static_cast<double>(Date::fromYmd(2026, 3, 5).day())},
        {"@d6.", "31/2/2026", refused},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(values::parseNumber(pic(c.picture), c.typed), c.value)
            << c.picture << " '" << c.typed << "'";
    }
}

TEST_F(PictureTest, DateEntry) {
    const std::optional<Date> refused;
    // An impossible date here would yield an optional holding a null Date, which is the result for
    // an empty entry and not equal to refused.
    auto ymd = [](int y, unsigned m, unsigned d) { return std::optional<Date>{Date::fromYmd(y, m, d)}; };
    struct Case {
        const char* picture;
        const char* typed;
        std::optional<Date> date;
    };
    // Digits without separators are split by their count: "0503" is day and month in the current
    // year, six digits add a two-digit year, eight a full one, and five are refused. The picture
    // sets the order, so "3/5/2026" is 5 March under "@d2", and "260305" starts with the year
    // under "D10". Pictures without a day give the first of the month. Years have two or four
    // digits; "202" and "10000" are refused.
    const Case cases[] = {
        {"@d6.", "5/3/2026", ymd(2026, 3, 5)},
        {"@d6.", "05.03.2026", ymd(2026, 3, 5)},
        {"@d6.", " 5-3-26 ", ymd(2026, 3, 5)},
        {"@d6.", "050326", ymd(2026, 3, 5)},
        {"@d6.", "05032026", ymd(2026, 3, 5)},
        {"@d6.", "5 mar 2026", ymd(2026, 3, 5)},
        {"@d6.", "5 Marzo 26", ymd(2026, 3, 5)},
        {"@d6.", "5-SEPTIEMBRE-2026", ymd(2026, 9, 5)},
        {"@d6.", "5/3", ymd(2026, 3, 5)},
        {"@d6.", "2026-03-05", ymd(2026, 3, 5)},
        {"@d6.", "1/1/45", ymd(2045, 1, 1)},  // two-digit years: 80 years back, 19 ahead
        {"@d6.", "1/1/46", ymd(1946, 1, 1)},
        {"@d6.", "1/1/00", ymd(2000, 1, 1)},
        {"@d6.", "29/2/2024", ymd(2024, 2, 29)},
        {"@d6.", "29/2/2000", ymd(2000, 2, 29)},
        {"@d6.", "1.1.1801", std::optional<Date>{Date{4}}},
        {"@d6.", "31.12.9999", ymd(9999, 12, 31)},
        {"@d6.", "", std::optional<Date>{Date{}}},
        {"@d6.", "29/2/2026", refused},
        {"@d6.", "29.02.1900", refused},
        {"@d6.", "31.02.2026", refused},
        {"@d6.", "31/4/2026", refused},
        {"@d6.", "0/3/2026", refused},
        {"@d6.", "5/13/2026", refused},
        {"@d6.", "31.12.1800", refused},
        {"@d6.", "1.1.10000", refused},
        {"@d6.", "5/3/202", refused},
        {"@d6.", "5/3/2026/1", refused},
        {"@d6.", "hoy", refused},
        {"@d6.", "5/xyz/2026", refused},
        {"@d6.", "5?3?2026", refused},
        {"@d6.", "0503", ymd(2026, 3, 5)},
        {"@d6.", "05032", refused},
        {"@d2", "3/5/2026", ymd(2026, 3, 5)},  // month first under a month-first picture
        {"D10", "2026/03/05", ymd(2026, 3, 5)},
        {"D10", "260305", ymd(2026, 3, 5)},
        {"@d14", "3/2026", ymd(2026, 3, 1)},
        {"@d16", "202603", ymd(2026, 3, 1)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(values::parseDate(pic(c.picture), c.typed), c.date) << c.picture << " '" << c.typed << "'";
    }

    // The window moves with today.
    Clock::fix({Date::fromYmd(2090, 6, 1), Time{}});
    // With today in 2090 the window runs from 2010 to 2109, so 05 can only be 2105 and 10 falls on
    // its first year, 2010.
    EXPECT_EQ(values::parseDate(pic("@d6."), "1/1/05"), ymd(2105, 1, 1));
    EXPECT_EQ(values::parseDate(pic("@d6."), "1/1/10"), ymd(2010, 1, 1));
}

// This needs the fixed clock because "@d5" shows only two digits of the year, and reading them
// back depends on today.
TEST_F(PictureTest, WhatIsShownReadsBackAsTheSameValue) {
    for (const char* text : {"@d6.", "d06", "@d5", "@d8", "D10", "@d12", "@d4"}) {
        Picture p = pic(text);
        for (Date date : {Date{4}, Date::fromYmd(1946, 1, 1), Date::fromYmd(2024, 2, 29),
                          Date::fromYmd(2045, 12, 31), Date::fromYmd(9999, 12, 31), Date{}}) {
            // Building a std::string compares the characters; two plain char pointers would
            // compare addresses.
            bool shortYear = text == std::string{"@d5"};
            // With today in 2026 the window is 1946 to 2045. Outside it, the year 1801 would show
            // as 01 and read back as 2001.
            if (shortYear && (date.year() < 1946 || date.year() > 2045)) continue;  // beyond the window
            EXPECT_EQ(values::parseDate(p, values::format(p, date)), date) << text << " " << date.iso();
        }
    }
    for (const char* text : {"@t4.", "@t1", "@t3", "@t6", "@t5"}) {
        Picture p = pic(text);
        // The seconds are all zero because "@t1" and "@t3" do not show them and could not give
        // them back. Midnight and 12:59 test the 12-hour turn, and the null time must survive as
        // blanks.
        for (Time time : {Time::fromHms(0, 0, 0), Time::fromHms(9, 5, 0), Time::fromHms(12, 59, 0),
                          Time::fromHms(23, 59, 0), Time{}}) {
            EXPECT_EQ(values::parseTime(p, values::format(p, time)), time) << text << " " << time.value();
        }
    }
    Picture money = pic("@n-12.2");
    for (double value : {0.0, 1234.5, -2.01, 99999.99, -999999.99}) {
        // The doubles are compared exactly, which works because each value has at most two
        // decimals and the picture shows them all.
        EXPECT_EQ(values::parseNumber(money, values::format(money, value)), value) << value;
    }
}

TEST(PictureEntry, Times) {
    const std::optional<Time> refused;
    auto hms = [](unsigned h, unsigned m, unsigned s) { return std::optional<Time>{Time::fromHms(h, m, s)}; };
    struct Case {
        const char* typed;
        std::optional<Time> time;
    };
    // Bare digits are split from the right: "905" is 9:05 and "90507" is 9:05:07, while one or two
    // digits are hours alone. With am or pm the hour must be 1 to 12, so "13 pm" and "0 am" are
    // refused, and 12 means midnight with "a.m." and noon with "p". An empty entry is accepted as
    // the null time, which is not the same as "0:00".
    const Case cases[] = {
        {"9:05", hms(9, 5, 0)},
        {"09.05.07", hms(9, 5, 7)},
        {" 9 05 ", hms(9, 5, 0)},
        {"905", hms(9, 5, 0)},
        {"0905", hms(9, 5, 0)},
        {"90507", hms(9, 5, 7)},
        {"090507", hms(9, 5, 7)},
        {"9", hms(9, 0, 0)},
        {"0:00", hms(0, 0, 0)},
        {"23:59:59", hms(23, 59, 59)},
        {"9:05 pm", hms(21, 5, 0)},
        {"9:05PM", hms(21, 5, 0)},
        {"12:00 a.m.", hms(0, 0, 0)},
        {"12 p", hms(12, 0, 0)},
        {"", std::optional<Time>{Time{}}},
        {"24:00", refused},
        {"9:60", refused},
        {"9:05:60", refused},
        {"13 pm", refused},
        {"0 am", refused},
        {"1234567", refused},
        {"9:005", refused},
        {"nueve", refused},
        {"9:05:07:01", refused},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(values::parseTime(pic("@t4."), c.typed), c.time) << "'" << c.typed << "'";
    }
}

}  // namespace

/*
 * Checks dates, times of day and the settable clock through their numbers: a date is a day count
 * and a time counts hundredths of a second from 1. Impossible parts yield a null value instead of
 * an error, so the checks ask isNull. The fixed clock is static state, so the test that sets it
 * releases it before reading real time.
 */
#include "runtime/values/date.hpp"
#include "runtime/values/clock.hpp"

#include <gtest/gtest.h>

namespace {

using values::Clock;
using values::Date;
using values::Moment;
using values::Time;

TEST(Date, DayNumbersStartAt1801AndZeroIsNoDate) {
    EXPECT_EQ(Date::fromYmd(1801, 1, 1), Date{4});
    EXPECT_EQ(Date{4}.iso(), "1801-01-01");
    // From 1801 to 2026 there are 225 years of 365 days, 82125, plus 55 leap days (1900 has none);
    // 5 March lies 63 days after 1 January, and counting from 4 gives 82247.
    EXPECT_EQ(Date::fromYmd(2026, 3, 5).day(), 82247);
    EXPECT_TRUE(Date{0}.isNull());
    EXPECT_TRUE(Date{-5}.isNull());
    EXPECT_EQ(Date{}.iso(), "");
    EXPECT_EQ(Date{}.digits8(), "");
    // A null date stays null under arithmetic, so a missing date cannot turn into a day number.
    EXPECT_TRUE(Date{}.plusDays(3).isNull());
}

TEST(Date, ImpossibleAndOutOfRangeDatesAreNull) {
    struct Case {
        int year;
        unsigned month, day;
        bool valid;
    };
    // The century years tell the leap rule apart: 1900 has no 29 February, 2000 has one.
    // 1800-12-31 and 10000-01-01 lie one day outside the range on either side.
    const Case cases[] = {
        {2024, 2, 29, true},   {2026, 2, 29, false},  {1900, 2, 29, false}, {2000, 2, 29, true},
        {2026, 2, 31, false},  {2026, 4, 31, false},  {2026, 13, 1, false}, {2026, 0, 1, false},
        {2026, 1, 0, false},   {1800, 12, 31, false}, {9999, 12, 31, true}, {10000, 1, 1, false},
        {2026, 1, 300, false},
    };
    for (const Case& c : cases) {
        Date date = Date::fromYmd(c.year, c.month, c.day);
        EXPECT_EQ(!date.isNull(), c.valid) << c.year << "-" << c.month << "-" << c.day;
        if (c.valid) {
            EXPECT_EQ(date.year(), c.year);
            EXPECT_EQ(date.month(), c.month);
            EXPECT_EQ(date.dayOfMonth(), c.day);
        }
    }
}

TEST(Date, IsoTextRoundTripsAndRefusesAnythingElse) {
    for (Date date : {Date{4}, Date::fromYmd(2024, 2, 29), Date::fromYmd(9999, 12, 31)}) {
        // ASSERT leaves the test here, before the next line would dereference an empty optional.
        ASSERT_TRUE(Date::fromIso(date.iso()));
        EXPECT_EQ(*Date::fromIso(date.iso()), date);
    }
    EXPECT_EQ(Date::fromYmd(2026, 3, 5).digits8(), "20260305");
    // "+026-03-05" and "2026- 3-05" have the right length, so only a check that each place holds a
    // digit refuses them.
    for (const char* bad : {"2026-3-5", "2026-02-30", "2026- 3-05", "+026-03-05", "2026-03-0x", "1800-12-31",
                            "2026-03-05 ", ""}) {
        EXPECT_FALSE(Date::fromIso(bad)) << bad;
    }
}

TEST(Date, MonthEndsAndDayArithmetic) {
    EXPECT_EQ(values::endOfMonth(Date::fromYmd(2024, 2, 10)), Date::fromYmd(2024, 2, 29));
    EXPECT_EQ(values::endOfMonth(Date::fromYmd(2100, 2, 10)), Date::fromYmd(2100, 2, 28));
    EXPECT_EQ(values::endOfMonth(Date::fromYmd(2026, 12, 31)), Date::fromYmd(2026, 12, 31));
    EXPECT_TRUE(values::endOfMonth(Date{}).isNull());
    Date start = Date::fromYmd(2025, 12, 31);
    // 31 days of January, 28 of February and 1 of March make the 60.
    EXPECT_EQ(start.plusDays(60), Date::fromYmd(2026, 3, 1));
    EXPECT_EQ(start.daysUntil(Date::fromYmd(2026, 3, 1)), 60);
}

TEST(Time, HundredthsSinceMidnightPlusOne) {
    EXPECT_EQ(Time::fromHms(0, 0, 0), Time{1});  // midnight is a time, not "no time"
    Time last = Time::fromHms(23, 59, 59, 99);
    // A day has 24 * 60 * 60 * 100 = 8640000 hundredths; counting from 1, the last one carries
    // that very number.
    EXPECT_EQ(last.value(), 8640000);
    EXPECT_EQ(last.hours(), 23u);
    EXPECT_EQ(last.minutes(), 59u);
    EXPECT_EQ(last.seconds(), 59u);
    EXPECT_TRUE(Time::fromHms(24, 0, 0).isNull());
    EXPECT_TRUE(Time::fromHms(10, 60, 0).isNull());
    EXPECT_TRUE(Time::fromHms(10, 0, 0, 100).isNull());
}

TEST(Clock, FixedClockAdvancesOneHundredthPerReadingAcrossMidnight) {
    Date day = Date::fromYmd(2026, 3, 5);
    // Starting two hundredths before midnight makes the third reading carry into the date: .98,
    // .99, then 0:00 on 6 March.
    Clock::fix(Moment{day, Time::fromHms(23, 59, 59, 98)});
    Moment first = Clock::now();
    Moment second = Clock::now();
    Moment third = Clock::now();
    EXPECT_EQ(first.date, day);
    EXPECT_EQ(first.time, Time::fromHms(23, 59, 59, 98));
    EXPECT_EQ(second.time, Time::fromHms(23, 59, 59, 99));
    EXPECT_EQ(third.date, day.plusDays(1));
    EXPECT_EQ(third.time, Time::fromHms(0, 0, 0));
    EXPECT_EQ(Clock::today(), day.plusDays(1));

    Clock::release();
    Moment real = Clock::now();
    // The machine's date is unknown here, so only a lower bound can be checked.
    EXPECT_GE(real.date.year(), 2024);
    EXPECT_FALSE(real.time.isNull());
}

}  // namespace

#pragma once
// Display pictures: how a value is shown on screen, in reports and in text files, and how what a
// clerk types into an entry is read back. Pictures are written in the suite's notation; the "@" is
// optional and the letter's case does not matter ("@S20" is "@s20", "D6." is "@d6.").
//
//   @sN         text of N characters: cut to N (never inside a character) and padded with blanks.
//   @nN         number in N positions, no decimals, right-aligned with leading blanks.
//   @nN.D       the same with D decimals; N counts every position: sign, digits, commas and point.
//   @n-N.D      a leading "-": the entry accepts negative values. Without it a negative entry is
//               refused. A negative value is shown with its minus sign either way, because hiding
//               the sign would misstate it.
//   @n0N.D      filled with leading zeros instead of blanks, and never grouped (fixed-format
//               files): 12.5 in "@n015.2" is "000000000012.50", -12.5 is "-00000000012.50".
//   ...b / ...B blank when zero: a value that shows as zero gives N blanks ("@n3b", "@d6.b").
//   @dS[sep]    date in style S (below); sep is ".", "-", "/" (the default) or "_" (a blank).
//               "@d0S" pads the leading day or month with a zero instead of a blank.
//   @tS[sep]    time in style S (below); sep as for dates, ":" by default; "@t0S" pads the hour.
//   @p...p      pattern: "#" is a digit always shown, "<" a digit shown as a blank while it is
//               a leading zero, every other character stands as it is ("@pPagina <<<#p").
//   (empty)     plain: a number in its shortest exact form, a text as it is.
//
// Numbers, one rule everywhere (screens, reports and text files alike): a comma between thousands
// and a point before the decimals, "1,234.50", as the pictures' notation and the files written for
// other systems expect; zero-filled pictures never group. Rounding is half away from zero on the
// decimal value the number stands for, so 2.005 shows as "2.01" and -2.005 as "-2.01"; a value that
// rounds to zero shows without a sign.
//
// A number too wide for its picture is shown whole: format() widens rather than drop a digit, and
// fits() tells a caller when that happened. Not-a-number and infinities, which have no digits to
// show, give a row of "#" as wide as the picture.
//
// Date styles (dd day, mm month, yy or yyyy year, mmm and mmmm the Spanish month name):
//   1 mm/dd/yy   2 mm/dd/yyyy   3 mmm dd, yyyy   4 mmmm dd, yyyy
//   5 dd/mm/yy   6 dd/mm/yyyy   7 dd mmm yy      8 dd mmm yyyy
//   9 yy/mm/dd  10 yyyy/mm/dd  11 yymmdd        12 yyyymmdd
//  13 mm/yy     14 mm/yyyy     15 yy/mm         16 yyyy/mm
// So "@d6." is " 5.03.2026", "@d06" is "05/03/2026" and "@d10" "2026/03/05". A null date is always
// blank, as wide as the picture.
//
// Time styles (hundredths are not shown; AM and PM with hours 1 to 12):
//   1 hh:mm   2 hhmm   3 hh:mmAM   4 hh:mm:ss   5 hhmmss   6 hh:mm:ssAM
// So "@t4." is " 9.05.07". A null time is always blank.
//
// Crossing kinds: a date or time under a number or text picture is its stored number (day number,
// hundredths plus one), and a number under a date or time picture is taken as such a number.
//
// Every function here is pure and thread-safe; parseDate reads today's year from the Clock.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/values/date.hpp"

namespace values {

class Picture {
  public:
    enum class Kind { Plain, Text, Number, Date, Time, Pattern };

    Picture() = default;  // plain
    // A picture written in the program; throws std::invalid_argument when it is malformed.
    explicit Picture(std::string_view text);
    // A picture read from data (a layout, a setting); nullopt when it is malformed.
    static std::optional<Picture> parse(std::string_view text);

    Kind kind() const { return kind_; }
    const std::string& text() const { return text_; }  // as it was written

    int size() const { return size_; }          // N of @sN and @nN
    int decimals() const { return decimals_; }  // D of @nN.D
    bool acceptsNegative() const { return sign_; }
    bool zeroFilled() const { return zeroFill_; }
    bool blankWhenZero() const { return blankWhenZero_; }
    int style() const { return style_; }                     // S of @dS and @tS
    char separator() const { return separator_; }            // of dates and times
    const std::string& pattern() const { return pattern_; }  // between "@p" and "p"

  private:
    Kind kind_ = Kind::Plain;
    std::string text_;
    int size_ = 0;
    int decimals_ = 0;
    bool sign_ = false;
    bool zeroFill_ = false;  // numbers: zeros instead of blanks; dates and times: leading zero
    bool blankWhenZero_ = false;
    int style_ = 0;
    char separator_ = 0;
    std::string pattern_;
};

// Characters the picture takes (0 for a plain picture). Dates with month names take the width of
// the longest name.
std::size_t width(const Picture& picture);

// False when format() had to widen the number beyond width(), so that a caller that must keep a
// column can tell. A plain picture fits everything.
bool fits(const Picture& picture, double value);

std::string format(const Picture& picture, double value);
// Under a number or pattern picture a text holding a number is formatted as that number, under a
// date picture an ISO date ("2026-03-05") as that date; any other text is shown as it is.
std::string format(const Picture& picture, std::string_view text);
std::string format(const Picture& picture, Date date);
std::string format(const Picture& picture, Time time);
// Keeps a string literal from choosing the double overload.
inline std::string format(const Picture& picture, const char* text) {
    return format(picture, std::string_view{text});
}

// Entry parsing: the value of what the clerk typed, or nullopt when the entry refuses it. Leading
// and trailing blanks never count.
//
// Numbers: an empty entry is zero. Commas between thousands are accepted where they group by three
// ("1,234.50"); with no point, a single comma not followed by exactly three digits is the decimal
// comma Spanish clerks type ("12,5" is 12.5, "1,500" is 1500). Refused: anything but digits, one
// sign, commas and one point; a negative value under a picture without "-"; digits beyond the
// picture's decimals unless they are zeros; a value too wide for the picture.
// Under a date or time picture the entry is read as a date or time and its stored number returned.
std::optional<double> parseNumber(const Picture& picture, std::string_view typed);

// Dates, in the picture's order of day, month and year (day first for the Spanish pictures): parts
// apart by "/", ".", "-", "," or blanks ("5/3/2026", "05.03.2026", "5-3-26", "5 mar 2026"), or run
// together in the picture's order ("050326", "05032026"). A first part of four digits is a year and
// then the order is year, month, day ("2026-03-05"). Day and month alone take the current year;
// under a picture without a day, the day is the first of the month. A month may be typed by its
// Spanish name or its first three letters, accents and case aside.
// A year of one or two digits is the year ending in them that lies within 80 years before and 19
// years after the current year (in 2026: "45" is 2045, "46" is 1946).
// An empty entry is the null date. Refused: impossible dates (31.02.2026), years before 1801 or
// after 9999, three-digit years, and text.
std::optional<Date> parseDate(const Picture& picture, std::string_view typed);

// Times: hours, minutes and seconds apart by ":", "." or blanks ("9:05", "09.05.07"), or run
// together ("905", "0905", "090507"); hours alone are on the hour. "AM" or "PM" ("a", "p.m.", any
// case) after the time read the hours from 1 to 12. An empty entry is the null time.
// Refused: hours past 23, minutes or seconds past 59, and text.
std::optional<Time> parseTime(const Picture& picture, std::string_view typed);

}  // namespace values

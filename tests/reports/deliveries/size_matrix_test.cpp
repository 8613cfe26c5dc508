// The size matrix of the summaries as a table of cases: columns, totals, blocks and parts.

#include <gtest/gtest.h>

#include "reports/deliveries/size_matrix.hpp"

namespace {

using namespace qvdt::summaries;

// The cells of a line as a short list: the first `n` quantities.
std::vector<std::int64_t> first(const MatrixLine& line, int n) {
    return {line.cells.begin(), line.cells.begin() + n};
}
std::vector<std::string> headings(const MatrixPart& part, int n) {
    return {part.headings.begin(), part.headings.begin() + n};
}

TEST(SizeMatrix, ColumnsAreTheSizesOfTheBlockInByteOrderThenTheTotal) {
    auto parts = sizeMatrix({{"001", "CAM01", "M", 2},
                             {"001", "CAM01", "M", 1},  // same element and size: one cell
                             {"001", "PAN01", "8", 1},
                             {"001", "PAN01", "10", 3},  // "10" before "8"
                             {"001", "BOT01", "", 1}});  // no size: the first column, blank heading
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(headings(parts[0], 6), (std::vector<std::string>{"", "10", "8", "M", "TOT", ""}));
    ASSERT_EQ(parts[0].lines.size(), 3u);
    EXPECT_EQ(parts[0].lines[0].element, "BOT01");
    EXPECT_EQ(first(parts[0].lines[0], 5), (std::vector<std::int64_t>{1, 0, 0, 0, 1}));
    EXPECT_EQ(first(parts[0].lines[1], 5), (std::vector<std::int64_t>{0, 0, 0, 3, 3}));  // CAM01
    EXPECT_EQ(first(parts[0].lines[2], 5), (std::vector<std::int64_t>{0, 3, 1, 0, 4}));  // PAN01
}

TEST(SizeMatrix, BlocksAreToldApartByTheirWholeCodeAndKeepTheirOwnSizes) {
    auto parts = sizeMatrix({{"ADMIN-NORTE", "CAM01", "S", 1}, {"ADMIN-SUR", "CAM01", "L", 2}});
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].block, "ADMIN-NORTE");
    EXPECT_EQ(headings(parts[0], 2), (std::vector<std::string>{"S", "TOT"}));
    EXPECT_EQ(parts[1].block, "ADMIN-SUR");
    EXPECT_EQ(headings(parts[1], 2), (std::vector<std::string>{"L", "TOT"}));
    EXPECT_EQ(first(parts[1].lines[0], 2), (std::vector<std::int64_t>{2, 2}));
}

TEST(SizeMatrix, FractionsAreSummedBeforeTheyAreRounded) {
    struct Case {
        std::vector<double> quantities;  // of one element and size
        std::int64_t cell;
    };
    for (const Case& c : {Case{{0.4, 0.4}, 1}, Case{{0.2, 0.2}, 0}, Case{{1.5}, 2}, Case{{2.5, 0.0}, 3},
                          Case{{999.6, 0.5}, 1000}}) {
        std::vector<SizedDelivery> in;
        for (double q : c.quantities) in.push_back({"001", "CAM01", "M", q});
        auto parts = sizeMatrix(in);
        EXPECT_EQ(parts[0].lines[0].cells[0], c.cell) << c.quantities.front();
        EXPECT_EQ(parts[0].lines[0].cells[1], c.cell) << "TOT";
    }
    // The total rounds the sum of every size, not the rounded cells.
    auto parts = sizeMatrix({{"001", "CAM01", "M", 0.4}, {"001", "CAM01", "L", 0.4}});
    EXPECT_EQ(first(parts[0].lines[0], 3), (std::vector<std::int64_t>{0, 0, 1}));
}

TEST(SizeMatrix, SizesPastTheTwentyFirstGoOnInAFurtherPartAndTheTotalCountsThemAll) {
    std::vector<SizedDelivery> in;
    std::int64_t all = 0;
    for (int s = 1; s <= 25; ++s) {
        char size[4];
        std::snprintf(size, sizeof size, "%02d", s);
        in.push_back({"001", "CAM01", size, 1000.0 + s});
        all += 1000 + s;
    }
    in.push_back({"001", "PAN01", "25", 7});
    auto parts = sizeMatrix(in);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_FALSE(parts[0].last);
    EXPECT_EQ(parts[0].headings[0], "01");
    EXPECT_EQ(parts[0].headings[20], "21");
    EXPECT_EQ(parts[0].headings[21], "") << "no total before the last part";
    EXPECT_EQ(parts[0].lines[0].cells[21], 0);
    EXPECT_TRUE(parts[1].last);
    EXPECT_EQ(parts[1].part, 2);
    EXPECT_EQ(headings(parts[1], 6), (std::vector<std::string>{"22", "23", "24", "25", "TOT", ""}));
    EXPECT_EQ(first(parts[1].lines[0], 5), (std::vector<std::int64_t>{1022, 1023, 1024, 1025, all}));
    // An element with nothing in a part's sizes still has its line there.
    ASSERT_EQ(parts[0].lines.size(), 2u);
    EXPECT_EQ(first(parts[1].lines[1], 5), (std::vector<std::int64_t>{0, 0, 0, 7, 7}));

    // Exactly 21 sizes fit one part, the total in the 22nd cell.
    in.resize(21);
    parts = sizeMatrix(in);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].headings[21], "TOT");
}

TEST(SizeMatrix, CellTextIsThreeWideBlankWhenZeroAndWholeWhenWider) {
    struct Case {
        std::int64_t quantity;
        const char* text;
    };
    for (const Case& c : {Case{0, "   "}, Case{7, "  7"}, Case{42, " 42"}, Case{999, "999"},
                          Case{1000, "1000"}, Case{123456, "123456"}, Case{-2, " -2"}})
        EXPECT_EQ(cellText(c.quantity), c.text) << c.quantity;
}

}  // namespace

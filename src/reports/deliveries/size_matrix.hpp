#pragma once
// The matrix of a size summary: delivered quantities by block (a cost centre, or a
// classification key), element and size, with the sizes of each block as columns.
//
// Each block has one column per size delivered in it, in ascending byte order of the size (so a
// blank size comes first, and "10" and "12" precede "8"), and a last column "TOT" with the line's
// total. A page has room for 22 cells; a block with more than 21 sizes goes on in further parts of
// 21 sizes each, and "TOT" stands after the last size of the last part, so that no quantity is
// left out of the matrix or of its totals. Every element of the block has a line in every part.
//
// Quantities are summed as delivered, fractions included, and only the sums are rounded to whole
// numbers (half away from zero); "TOT" is the rounded sum of all of the line's sizes.
//
// Pure: values in, values out.

#include <cstdint>
#include <string>
#include <vector>

namespace qvdt::summaries {

// Cells of a printed matrix line: at most 21 sizes and the total.
inline constexpr int kCells = 22;
inline constexpr int kSizeColumns = kCells - 1;

// One delivery line as the summary reads it.
struct SizedDelivery {
    std::string block;    // what the matrix breaks on: a whole cost-centre code, or a group key
    std::string element;  // element code
    std::string size;     // size delivered; blank = none
    double quantity = 0;
};

struct MatrixLine {
    std::string element;
    std::vector<std::int64_t> cells;  // kCells quantities, 0 where nothing was delivered
};

// One part of a block: the column headings (kCells, blank past the last) and the lines.
struct MatrixPart {
    std::string block;
    int part = 1;                       // 1, 2, … within the block
    bool last = true;                   // the part that carries "TOT"
    std::vector<std::string> headings;  // kCells: the sizes, then "TOT" in the last part
    std::vector<MatrixLine> lines;      // by element code
};

// The parts of every block, by block in ascending byte order, then by part.
std::vector<MatrixPart> sizeMatrix(const std::vector<SizedDelivery>& deliveries);

// A quantity as the summary's text file and cells show it: right-aligned in three characters,
// blank when 0, and whole however many digits it has.
std::string cellText(std::int64_t quantity);

}  // namespace qvdt::summaries

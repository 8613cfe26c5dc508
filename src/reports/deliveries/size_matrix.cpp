/*
 * Two passes turn delivery lines into printable parts. The first sums the quantities into nested
 * ordered maps and gathers the sizes of each block; the second walks those maps and cuts the sizes
 * into runs of kSizeColumns. Blocks, lines and columns come out sorted because the maps and sets
 * are ordered, so the input may arrive in any order.
 */
#include "reports/deliveries/size_matrix.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

namespace qvdt::summaries {

namespace {

std::int64_t whole(double sum) {
    return static_cast<std::int64_t>(std::llround(sum));
}

}  // namespace

std::vector<MatrixPart> sizeMatrix(const std::vector<SizedDelivery>& deliveries) {
    // Sums per block, element and size; the sizes of each block. std::string compares by byte.
    std::map<std::string, std::map<std::string, std::map<std::string, double>>> sums;
    std::map<std::string, std::set<std::string>> sizes;
    for (const SizedDelivery& d : deliveries) {
        sums[d.block][d.element][d.size] += d.quantity;
        sizes[d.block].insert(d.size);
    }

    std::vector<MatrixPart> parts;
    for (const auto& [block, elements] : sums) {
        const std::vector<std::string> blockSizes{sizes[block].begin(), sizes[block].end()};
        const int count = static_cast<int>(blockSizes.size());
        // Division rounded up: 21 sizes give 41 / 21 = 1 part, 22 give 42 / 21 = 2.
        const int partCount = count == 0 ? 1 : (count + kSizeColumns - 1) / kSizeColumns;
        for (int p = 0; p < partCount; ++p) {
            MatrixPart part;
            part.block = block;
            part.part = p + 1;
            part.last = p + 1 == partCount;
            part.headings.assign(kCells, std::string{});
            const int first = p * kSizeColumns;
            const int inPart = std::min(kSizeColumns, count - first);
            for (int i = 0; i < inPart; ++i) part.headings[i] = blockSizes[first + i];
            // inPart is at most 21, so "TOT" always fits in the last of the 22 cells.
            if (part.last) part.headings[inPart] = "TOT";
            for (const auto& [element, bySize] : elements) {
                MatrixLine line{element, std::vector<std::int64_t>(kCells, 0)};
                double total = 0;
                // Taken over all sizes, not just this part's, and rounded once: two sums of 0.4
                // show as 0 and 0, with 1 under "TOT".
                for (const auto& [size, sum] : bySize) total += sum;
                for (int i = 0; i < inPart; ++i) {
                    auto found = bySize.find(blockSizes[first + i]);
                    if (found != bySize.end()) line.cells[i] = whole(found->second);
                }
                if (part.last) line.cells[inPart] = whole(total);
                part.lines.push_back(std::move(line));
            }
            parts.push_back(std::move(part));
        }
    }
    return parts;
}

std::string cellText(std::int64_t quantity) {
    if (quantity == 0) return "   ";
    std::string digits = std::to_string(quantity);
    // 7 is padded to two blanks and "7"; 1234 passes unchanged.
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), ' ');
    return digits;
}

}  // namespace qvdt::summaries

#pragma once
// What the export writers share; not for use outside them.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/report/export.hpp"

namespace report::detail {

// The cell of a row, empty past the row's end.
const ExportCell& cellAt(const std::vector<ExportCell>& row, std::size_t column);
// The decimals of a number column, 0 to 15.
int decimalsOf(const ExportTable& table, std::size_t column);
// A cell as people read it: "1,234.50", "05/03/2026", a text with its broken bytes repaired.
std::string readable(const ExportTable& table, const std::vector<ExportCell>& row, std::size_t column);
// A number's place is on the right.
bool alignsRight(const ExportTable& table, const std::vector<ExportCell>& row, std::size_t column);

void writeWhole(const std::filesystem::path& target, std::string_view bytes);
void writeExcel(const ExportTable& table, const std::filesystem::path& target);

}  // namespace report::detail

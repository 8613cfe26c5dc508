#pragma once
// How wide a text is on the page, by the widths of the fonts that the drawers use: Arial and
// Tahoma are drawn with Liberation Sans, whose letters are as wide as Arial's, so the engine
// measures them all with Liberation Sans's widths. Families with "Courier" or "Mono" in their
// name are measured as fixed-width. The engine lays out the same way on every machine, whatever
// fonts it has; a drawer whose font turns out wider narrows the text to its box (page.hpp).
//
// Sizes are in thousandths of an inch. Every function here is pure and thread-safe.

#include <string>
#include <string_view>
#include <vector>

#include "runtime/report/page.hpp"

namespace report {

// Width of a single-line text.
int textWidth(const Font& font, std::string_view text);

// Distance between the tops of two lines of the font.
int lineHeight(const Font& font);

// The text broken into lines no wider than `width`: at blanks where it can, inside a word that
// is wider than the line by itself. A line break in the text always breaks.
std::vector<std::string> wrapText(const Font& font, std::string_view text, int width);

// The text cut so that it fits `width`, ending in "…" when something was cut. Never cut inside
// a character.
std::string cutToWidth(const Font& font, std::string_view text, int width);

}  // namespace report

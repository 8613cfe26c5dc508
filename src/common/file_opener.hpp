#pragma once
// O_ABRIRARCHIVO: opens a file in the program that the desktop associates with it (a text editor
// for the run logs), or tells the user in one message why it could not.

#include <string>

#include "common/context.hpp"

namespace qvdt {

void o_abrirarchivo(Context& ctx, const std::string& fileName);

// The message text for an opener result; empty when the result has none (or is a success).
std::string openerErrorText(int result);

}  // namespace qvdt

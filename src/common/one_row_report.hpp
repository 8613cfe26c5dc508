#pragma once
// The one-row report driver: a report that gathers its rows with statements of its own does its
// whole work in one step, taken over the settings row "Rpt:Logo" of VSV (its name compared in
// upper case, so "RPT:LOGO" serves as well). The work runs once however many rows match; with
// none it does not run, and the clerk is told why nothing was printed.
//
//     ReportShell shell{ctx, kGenerationReport};
//     if (!shell) return;
//     if (!overLogoRow(ctx, [&] { ...statements, rows, shell.print(...)... })) return;
//     shell.finish();

#include <functional>

#include "common/context.hpp"

namespace qvdt {

// Runs `work` once when the row is there and returns true; otherwise tells the clerk and returns
// false without running it. A statement of the work that fails and that the work does not handle
// is told in the stop dialog, in the full form, and ends the work: true still comes back, so the
// report goes on to its end with what it printed.
bool overLogoRow(Context& ctx, const std::function<void()>& work);

}  // namespace qvdt

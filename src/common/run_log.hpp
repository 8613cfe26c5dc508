#pragma once
// The run log: a plain text file into which a long run writes the cases the clerk must see
// (rejected deliveries, trace lines), shown in the desktop's program for text when the run wrote
// any, and dropped otherwise.
//
//     RunLog log{ctx, "Para El proceso qvdt:rptGenDLE " + today};
//     log.line("Empleado Retirado Para DTE:EMPLEADO E000020 ...");
//     log.end();                        // shown when a line was written
//
// Every run heads the log with its heading line and "        El Usuario <user> De la Empresa
// <company>". Runs nest: a run begun while another run of the same option is open writes its
// heading and lines into the outer run's log, and only the outermost run shows it, once, when
// any run inside it wrote a line beyond the headings. Options never share a log: each outermost
// run has a file of its own. A log belongs to its option's thread.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "common/context.hpp"

namespace qvdt {

class RunLog {
  public:
    RunLog(Context& ctx, std::string_view heading);
    ~RunLog();  // ends the run when end() was not called
    RunLog(const RunLog&) = delete;
    RunLog& operator=(const RunLog&) = delete;

    // Adds one line (cut to 1500 characters). A line that cannot be written is told to the clerk
    // once per run.
    void line(std::string_view text);
    // Ends the run. The outermost run shows the log when lines were written and removes it
    // otherwise; an inner run leaves that to the outer one.
    void end();

    const std::string& path() const;
    bool nested() const { return outer_ != nullptr; }

    // The innermost open run of the calling thread, or nullptr.
    static RunLog* current();

    // What shows a grown log: O_ABRIRARCHIVO by default; tests read the file instead.
    using Viewer = std::function<void(Context&, const std::string& path)>;
    static void setViewer(Viewer viewer);

  private:
    struct File;
    void write(std::string_view text);

    Context& ctx_;
    RunLog* outer_ = nullptr;
    RunLog* previous_ = nullptr;  // current() before this run began
    File* file_ = nullptr;        // the outermost run's
    bool ended_ = false;
};

}  // namespace qvdt

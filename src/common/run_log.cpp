/*
 * Writes the lines of nested runs into one text file owned by the outermost run. A thread-local
 * pointer to the innermost run links them: the constructor reads it to borrow or create the file,
 * and end() puts the earlier run back, so runs must end in the reverse order of their beginning.
 * Headings are written without being counted, while line() counts, and that count decides whether
 * the file is shown or removed.
 */
#include "common/run_log.hpp"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "common/file_opener.hpp"
#include "runtime/ui/dialogs.hpp"
#include "runtime/values/text.hpp"

namespace qvdt {

namespace {

thread_local RunLog* innermost = nullptr;

std::mutex viewerMutex;
RunLog::Viewer& viewer() {
    static RunLog::Viewer v = [](Context& ctx, const std::string& path) { o_abrirarchivo(ctx, path); };
    return v;
}

constexpr std::size_t kLineLength = 1500;

// The process id keeps two processes apart, and the atomic sequence keeps apart the runs of one
// process, whatever their thread.
std::string newPath() {
    static std::atomic<int> sequence{0};
    auto folder = std::filesystem::temp_directory_path();
    return (folder /
            ("dotacion-rru-" + std::to_string(::getpid()) + "-" + std::to_string(++sequence) + ".txt"))
        .string();
}

}  // namespace

struct RunLog::File {
    std::string path;
    std::ofstream out;
    std::int64_t lines = 0;
    bool failureTold = false;
};

RunLog::RunLog(Context& ctx, std::string_view heading) : ctx_{ctx}, previous_{innermost} {
    if (innermost && &innermost->ctx_ == &ctx) outer_ = innermost;
    if (outer_) {
        file_ = outer_->file_;
    } else {
        file_ = new File;
        file_->path = newPath();
        file_->out.open(file_->path, std::ios::trunc);
    }
    innermost = this;
    write(heading);
    write("        El Usuario " + ctx.glo.usuario + " De la Empresa " +
          std::string{values::clip(ctx.glo.empresa)});
}

RunLog::~RunLog() {
    try {
        end();
    } catch (...) {
    }
}

// Flushes after each line so that a failure shows at once; a file that could not be opened is
// therefore told at the heading.
void RunLog::write(std::string_view text) {
    std::string_view cut = values::cutToCharacters(text, kLineLength);
    file_->out << values::clip(cut) << '\n';
    file_->out.flush();
    if (!file_->out && !file_->failureTold) {
        file_->failureTold = true;
        ui::message(ctx_.option(), "No se pudo escribir el registro del proceso " + file_->path, "Error",
                    ui::Icon::Error);
    }
}

void RunLog::line(std::string_view text) {
    write(text);
    ++file_->lines;
}

const std::string& RunLog::path() const {
    return file_->path;
}

RunLog* RunLog::current() {
    return innermost;
}

void RunLog::setViewer(Viewer v) {
    std::lock_guard lock{viewerMutex};
    viewer() = v ? std::move(v) : [](Context& ctx, const std::string& path) { o_abrirarchivo(ctx, path); };
}

void RunLog::end() {
    if (ended_) return;
    ended_ = true;
    // Restored before the viewer is called, so that a run begun from there does not join this
    // finished log.
    innermost = previous_;
    if (outer_) return;
    std::unique_ptr<File> file{file_};
    file->out.close();
    std::error_code error;
    if (file->lines == 0) {
        std::filesystem::remove(file->path, error);
        return;
    }
    ctx_.glo.rutaarchivo = file->path;
    if (!std::filesystem::exists(file->path, error)) return;
    Viewer show;
    {
        std::lock_guard lock{viewerMutex};
        // Copied under the lock and called outside it, so that a viewer may itself call
        // setViewer() without a deadlock.
        show = viewer();
    }
    show(ctx_, file->path);
}

}  // namespace qvdt

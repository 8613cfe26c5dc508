// dotacion_bench NAME ENGINE TARGET: runs one measurement on a fresh database and prints
//     NAME ENGINE ratio=R ours=SECONDS floor=SECONDS peak_mb=M
// One process a measurement, so that the peak memory is that measurement's own.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <stdexcept>

#include "bench/bench.hpp"
#include "runtime/db/records.hpp"
#include "runtime/files/spool.hpp"
#include "runtime/report/files.hpp"
#include "runtime/ui/application.hpp"

namespace bench {

// Holds the list of measurements, the helpers they share and the command line that runs one of
// them. main finds the entry by name and passes the target to its run, which returns a Timing
// whose two figures main divides and prints. Speed measurements take those figures from seconds;
// memory ones take them from peaksAgainst, which runs its work through inChild and returns
// megabytes in the same two fields. sibling and forget belong together, before and after a
// measurement that needs a second database.
std::vector<Measurement>& measurements() {
    // Built on the first call, so the list is ready even for a caller that runs during static
    // initialization, before main.
    static std::vector<Measurement> all;
    return all;
}

double seconds(const std::function<void()>& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// All of it is static because Qt goes on using argc and argv while the application lives; later
// calls find it already built. The platform must be set before the constructor runs, and the final
// 0 keeps a value already in the environment.
void application() {
    static int argc = 1;
    static char name[] = "dotacion_bench";
    static char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static ui::Application app{argc, argv};
}

void pageThrough(const report::Pages& pages) {
    // Checked first because size() - 1 would wrap to a huge index with no pages.
    if (pages.empty()) throw std::runtime_error{"el informe no tiene páginas"};
    application();
    std::string png =
        (std::filesystem::temp_directory_path() / ("dotacion_bench_" + std::to_string(getpid()) + ".png"))
            .string();
    for (std::size_t at : {std::size_t{0}, pages.size() - 1, std::size_t{0}})
        report::writePng(pages[at], png);
    std::filesystem::remove(png);
}

// The work must return zero or more, since -1 stands for failure on both sides of the pipe.
double inChild(const std::function<double()>& work) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) throw std::runtime_error{"no se pudo crear la tubería"};
    // Output still buffered would be copied into the child and could come out twice.
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        double value = -1;
        try {
            value = work();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
        }
        ssize_t written = write(pipeEnds[1], &value, sizeof value);
        _exit(written == sizeof value && value >= 0 ? 0 : 1);
    }
    // With this write end closed too, a child that dies before writing gives end of file, not a
    // read that waits for ever.
    close(pipeEnds[1]);
    double value = -1;
    ssize_t got = read(pipeEnds[0], &value, sizeof value);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (got != sizeof value || value < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error{"falló el proceso de la medición"};
    return value;
}

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes: 204800 becomes 200.0.
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

Timing peaksAgainst(const std::string& smallTarget, const Sizes& small, const std::string& largeTarget,
                    const Sizes& large) {
    auto peakOf = [](const std::string& target, const Sizes& sizes) {
        // Filling has a process of its own, so that inserting the rows doesn't raise the peak read
        // after the work.
        inChild([&] {
            sizes.fill(target);
            return 0.0;
        });
        return inChild([&] {
            sizes.work(target);
            return peakMegabytes();
        });
    };
    double floor = peakOf(smallTarget, small);
    double ours = peakOf(largeTarget, large);
    return {ours, floor};
}

std::string sibling(const std::string& target) {
    if (target.rfind("postgres", 0) != 0) return target + ".grande";
    auto conn = db::open(target);
    conn->execute(db::Sql{"DROP SCHEMA IF EXISTS bench_grande CASCADE"});
    conn->execute(db::Sql{"CREATE SCHEMA bench_grande"});
    // Whatever follows the marker is replaced: "search_path%3Dbench" becomes
    // "search_path%3Dbench_grande".
    auto at = target.find("search_path%3D");
    return target.substr(0, at) + "search_path%3Dbench_grande";
}

void forget(const std::string& target, const std::string& sibling) {
    if (sibling == target) return;
    if (sibling.rfind("postgres", 0) != 0) {
        std::remove(sibling.c_str());
        return;
    }
    db::open(target)->execute(db::Sql{"DROP SCHEMA IF EXISTS bench_grande CASCADE"});
}

}  // namespace bench

int main(int argc, char** argv) {
    if (argc == 2 && std::string{argv[1]} == "--list") {
        for (const auto& m : bench::measurements()) std::cout << m.name << "\t" << m.description << "\n";
        return 0;
    }
    if (argc != 4) {
        std::cerr << "Uso: dotacion_bench NOMBRE MOTOR DESTINO | --list\n";
        return 2;
    }
    std::string name = argv[1], engine = argv[2], target = argv[3];
    // DOTACION_BENCH_SPILL=BYTES: what long runs keep in memory before they spill to their file
    // (0 spills everything), to measure what the spill costs.
    if (const char* spill = std::getenv("DOTACION_BENCH_SPILL"))
        files::setSpoolThreshold(static_cast<std::size_t>(std::strtoull(spill, nullptr, 10)));
    for (const auto& m : bench::measurements()) {
        if (m.name != name) continue;
        bench::Timing t = m.run(target);
        // Counts this process alone, filling included; children forked by inChild are not in it.
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("%s %s ratio=%.2f ours=%.3f floor=%.3f peak_mb=%.0f\n", name.c_str(), engine.c_str(),
                    t.floor > 0 ? t.ours / t.floor : 0.0, t.ours, t.floor,
                    static_cast<double>(usage.ru_maxrss) / 1024.0);
        return 0;
    }
    std::cerr << "dotacion_bench: no hay medición " << name << "\n";
    return 2;
}

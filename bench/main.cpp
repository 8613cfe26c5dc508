// dotacion_bench NAME ENGINE TARGET: runs one measurement on a fresh database and prints
//     NAME ENGINE ratio=R ours=SECONDS floor=SECONDS peak_mb=M
// One process a measurement, so that the peak memory is that measurement's own.

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <iostream>

#include "bench/bench.hpp"

namespace bench {

std::vector<Measurement>& measurements() {
    static std::vector<Measurement> all;
    return all;
}

double seconds(const std::function<void()>& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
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
    for (const auto& m : bench::measurements()) {
        if (m.name != name) continue;
        bench::Timing t = m.run(target);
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

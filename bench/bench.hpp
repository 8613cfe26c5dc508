#pragma once
// Speed measurements: each compares our way of doing a job with the floor, the least that the
// database must do for the same result, in one run on one engine, so that the ratio says what
// our code adds whatever the machine.

#include <functional>
#include <string>
#include <vector>

#include "runtime/db/connection.hpp"

namespace bench {

struct Timing {
    double ours = 0;   // seconds
    double floor = 0;  // seconds
};

struct Measurement {
    std::string name;
    std::string description;
    // Runs on a fresh database at `target`.
    std::function<Timing(const std::string& target)> run;
};

std::vector<Measurement>& measurements();

struct Register {
    Register(std::string name, std::string description, std::function<Timing(const std::string&)> run) {
        measurements().push_back({std::move(name), std::move(description), std::move(run)});
    }
};

// Seconds that `work` takes.
double seconds(const std::function<void()>& work);

}  // namespace bench

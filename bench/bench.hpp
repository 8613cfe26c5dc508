#pragma once
// Speed measurements: each compares our way of doing a job with the floor, the least that the
// database must do for the same result, in one run on one engine, so that the ratio says what
// our code adds whatever the machine.

#include <functional>
#include <string>
#include <vector>

#include "runtime/db/connection.hpp"
#include "runtime/report/page.hpp"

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

// Drawing a page needs the window system's fonts; the measurements run without a screen.
void application();

// Draws the first page of `pages`, then turns to the last one and back, as a clerk paging
// through the preview does: each page is read back and drawn into an image.
void pageThrough(const report::Pages& pages);

// Seconds that `work` takes.
double seconds(const std::function<void()>& work);

// Runs `work` in a child process of its own and returns the number it gives; throws when the
// child fails. What the child holds never counts in this process's peak.
double inChild(const std::function<double()>& work);

// The peak memory of this process so far, in MB (the most it ever held resident).
double peakMegabytes();

// Peaks against each other: ours and floor are the peaks in MB of the larger run and the smaller
// one, each measured in a child process of its own, so that each is that run's alone.
struct Sizes {
    std::function<void(const std::string& target)> fill;  // runs in a child of its own first
    std::function<void(const std::string& target)> work;  // the run whose peak counts
};
Timing peaksAgainst(const std::string& smallTarget, const Sizes& small, const std::string& largeTarget,
                    const Sizes& large);

// A second database beside the first: a file of its own on SQLite, a schema of its own on the
// server. Removed by forget().
std::string sibling(const std::string& target);
void forget(const std::string& target, const std::string& sibling);

}  // namespace bench

#pragma once

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// What the benchmark's parent and its child processes share: each measurement runs in a child
// of its own (this program started again with other arguments), which reports "key value..."
// lines on its stdout; its stderr carries the program's own log lines.

using BenchClock = std::chrono::steady_clock;
double msSince(BenchClock::time_point start);
// The CPU time this thread has had, ms: what a step costs whatever else the machine runs.
double threadCpuMs();

// a / b, or 0 where b is not above 0.
double ratio(double a, double b);

// The sample at rank q (0 for the least, 1 for the greatest) of samples sorted in ascending
// order; 0 when there are none.
double sortedRank(const std::vector<double>& sorted, double q);

// This program's own path, to start it again.
std::string selfPath(const char* argv0);

// A child's report.
struct BenchResults {
    std::vector<std::pair<std::string, std::string>> lines; // key, the rest of its line; in the child's order
    std::string error; // why the child failed, with the last lines it logged; empty when it did not

    bool failed() const { return !error.empty(); }
    std::string value(const std::string& key, const std::string& missing = "") const;
};

// Runs this program again with args. Its stderr is appended to log, and its last lines are kept
// for the error should it fail; tick is called about once a second while it runs.
BenchResults runChild(const std::string& self, const std::vector<std::string>& args, FILE* log,
                      const std::function<void()>& tick);

// The file the children's log lines go to, written afresh; null, with a line on stderr, if it cannot be.
FILE* openBenchLog(const std::string& path);

// The one window a child draws in, hidden or shown; false, with a line on stderr, without one.
bool openBenchWindow(int width, int height, bool visible, const char* title = "sandbox bench");

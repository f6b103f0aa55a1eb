#pragma once

#include <chrono>
#include <map>
#include <string>
#include <vector>

// What the benchmark's parent and its child processes share: each measurement runs in a child
// of its own (this program started again with other arguments), which reports "key value..."
// lines on its stdout.

using BenchClock = std::chrono::steady_clock;
double msSince(BenchClock::time_point start);

// The sample at rank q (0 for the least, 1 for the greatest) of samples sorted in ascending
// order; 0 when there are none.
double sortedRank(const std::vector<double>& sorted, double q);

// This program's own path, to start it again.
std::string selfPath(const char* argv0);

// A child's report: key -> the rest of its line. Empty when the child failed.
using BenchResults = std::map<std::string, std::string>;
BenchResults runChild(const std::string& self, const std::vector<std::string>& args);

// The one hidden (or visible) window a child draws in; false, with a line on stderr, without one.
bool openBenchWindow(int width, int height, bool visible);

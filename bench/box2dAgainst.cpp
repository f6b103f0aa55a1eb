/*
 * Runs each job in two builds of the bench, one child at a time, and prints their figures side by
 * side. The results go into two vectors with one entry per job each, so index i means the same job
 * in jobs, args, ours and debian. Nothing is printed to stdout until all runs have succeeded; the
 * first failure ends the whole comparison. The world digests, not the timings, decide the return
 * value.
 */
#include "box2dAgainst.h"

#include <cstdio>
#include <cstdlib>

namespace {

// A key the child did not report reads as 0, and ratio then gives 0 when it is Debian's figure
// that is absent.
double medianOf(const BenchResults& r, const std::string& key) { return std::atof(r.value(key).c_str()); }

// "ours debian ours/debian" for one figure, ms.
std::string side(const BenchResults& ours, const BenchResults& debian, const std::string& key) {
    // The three fields and two spaces make 24 characters, the width of the table's column
    // headings. Medians of 2 and 2.5 ms end in a ratio of 0.800.
    char text[64];
    const double a = medianOf(ours, key), b = medianOf(debian, key);
    std::snprintf(text, sizeof text, "%8.3f %8.3f %6.3f", a, b, ratio(a, b));
    return text;
}

} // namespace

int runBox2dAgainst(const std::string& self, const std::string& upstream, const std::vector<BenchProgress::Job>& jobs,
                    const std::vector<std::vector<std::string>>& args, const std::string& logPath) {
    FILE* log = openBenchLog(logPath);
    if (!log) return 1;
    // Two entries per job, each with the job's full estimate, so that the time left counts both
    // runs.
    std::vector<BenchProgress::Job> both;
    for (const auto& job : jobs) {
        both.push_back({job.label + ", ours", job.seconds});
        both.push_back({job.label + ", Debian's", job.seconds});
    }
    BenchProgress progress(both, both.size(), BenchClock::now());
    std::vector<BenchResults> ours, debian;
    for (size_t i = 0; i < jobs.size(); ++i) {
        for (int k = 0; k < 2; ++k) {
            // Even jobs run ours first, odd ones Debian's: for i = 1 and k = 0 the comparison is
            // true == false, so upstream goes first.
            const bool oursNow = (k == 0) == (i % 2 == 0);
            const std::string& program = oursNow ? self : upstream;
            progress.start(2 * i + k);
            std::fprintf(log, "--- sandbox_bench: %s, %s\n", jobs[i].label.c_str(), program.c_str());
            BenchResults r = runChild(program, args[i], log, [&] { progress.tick(); });
            if (r.failed()) {
                progress.clear();
                std::fprintf(stderr, "sandbox_bench: %s failed with %s: %s\n(all it logged is in %s)\n",
                             jobs[i].label.c_str(), program.c_str(), r.error.c_str(), logPath.c_str());
                std::fclose(log);
                return 1;
            }
            (oursNow ? ours : debian).push_back(std::move(r));
        }
    }
    std::fclose(log);
    progress.finish();

    std::printf("box2d: our Box2D (cmake/box2d/solve-toi.patch) against Debian's unpatched source, in the same bench\n"
                "built twice, each pile and case run by both, one after the other; ms, medians; ours, Debian's, "
                "ours/Debian's:\n\n");
    std::printf("%-18s %-24s %-24s %-24s %s\n", "", "step (wall)", "step (thread CPU)", "frame", "digests");
    int differing = 0;
    for (size_t i = 0; i < jobs.size(); ++i) {
        const std::string digest = ours[i].value("digest"), theirs = debian[i].value("digest");
        // A digest absent from both runs counts as a difference, so two empty strings cannot pass
        // as equal.
        const bool equal = !digest.empty() && digest == theirs;
        differing += !equal;
        const std::string verdict = equal ? "equal " + digest : "DIFFERENT " + digest + " " + theirs;
        // Only the crowded cases report frame_max_ms, so its absence marks a pile, which has step
        // times instead.
        if (ours[i].value("frame_max_ms").empty()) {
            std::printf("%-18s %s %s %s %s\n", jobs[i].label.c_str(), side(ours[i], debian[i], "step").c_str(),
                        side(ours[i], debian[i], "step_cpu").c_str(), side(ours[i], debian[i], "frame").c_str(),
                        verdict.c_str());
        } else {
            // The second heading is printed where the cases begin: at the first job, or after a
            // pile.
            if (i == 0 || ours[i - 1].value("frame_max_ms").empty()) {
                std::printf("\n%-18s %-24s %-24s %-24s %s\n", "", "frame p50", "frame p99", "frame max", "digests");
            }
            std::printf("%-18s %s %s %s %s\n", jobs[i].label.c_str(), side(ours[i], debian[i], "frame_p50_ms").c_str(),
                        side(ours[i], debian[i], "frame_p99_ms").c_str(),
                        side(ours[i], debian[i], "frame_max_ms").c_str(), verdict.c_str());
        }
    }
    std::printf("\n%s\n(%s; the runs' own log lines are in %s)\n",
                differing ? "some worlds differ between the two Box2Ds" : "every world the same with either Box2D",
                BenchProgress::duration(progress.elapsedSeconds()).c_str(), logPath.c_str());
    // Slower timings alone do not make the run fail.
    return differing ? 1 : 0;
}

#pragma once

#include <string>
#include <vector>

#include "benchChild.h"

// The benchmark's progress, on stderr so that a report redirected from stdout stays clean: which
// job of how many is running and about how long is left. On a terminal it is one line rewritten
// in place, its clock going on while a job runs; elsewhere (a pipe, a file) a plain line as each
// job starts. What is left is each job's expected time, scaled by how this run's finished jobs
// compared with theirs.
class BenchProgress {
  public:
    struct Job {
        std::string label; // what the job measures, as the line names it
        double seconds;    // about how long it takes on the machine the estimates were made on
    };
    explicit BenchProgress(std::vector<Job> jobs);

    void start(size_t job); // job (0-based) begins; the one before it has finished
    void tick();            // while a job runs; redraws the live line at most once a second
    void clear();           // takes the live line away, before other text goes to stderr
    void finish();          // every job has finished: the run's whole time, once

    double elapsedSeconds() const;               // since the first start
    static std::string duration(double seconds); // "45 s", "3 min 20 s"

  private:
    double secondsLeft() const; // the current job's remainder and the jobs after it
    void draw();                // the live line, fitted to the terminal's width

    std::vector<Job> jobs;
    bool live;          // stderr is a terminal that can rewrite a line
    size_t current = 0; // the running job
    BenchClock::time_point runStart, jobStart, lastDraw;
    double doneSeconds = 0, doneExpected = 0; // real and expected times of the finished jobs
};

#pragma once

#include <string>
#include <vector>

#include "benchChild.h"

// The benchmark's progress, on stderr so that a report redirected from stdout stays clean: which
// job of how many is running, how long the whole command has taken and about how long is left.
// On a terminal it is one line rewritten in place, its clock going on while a job runs; elsewhere
// (a pipe, a file) a plain line as each job starts. What is left is each job's expected time,
// scaled by how this run's finished jobs compared with theirs; until those are enough to go by,
// the line says it is still estimating.
class BenchProgress {
  public:
    struct Job {
        std::string label; // what the job measures, as the line names it
        double seconds;    // about how long it takes on the machine the estimates were made on
    };
    // jobs: those this program runs, then those that others run after it (counted in what is left);
    // started: when the whole command began, its build before the jobs included.
    BenchProgress(std::vector<Job> jobs, size_t jobsRunHere, BenchClock::time_point started);

    void start(size_t job); // job (0-based) begins; the one before it has finished
    void tick();            // while a job runs; redraws the live line at most once a second
    void clear();           // takes the live line away, before other text goes to stderr
    void finish();          // this program's last job has finished: the time so far, and what comes next

    double elapsedSeconds() const;               // since the command began
    static std::string duration(double seconds); // "45 s", "3 min 20 s"

  private:
    void endJob();              // the running job's time and estimate join the finished ones
    double secondsLeft() const; // the current job's remainder and the jobs after it
    std::string left() const;   // "about 7 min left", or that it is still estimating
    void draw();                // the live line, fitted to the terminal's width

    std::vector<Job> jobs;
    size_t jobsRunHere;
    bool live;            // stderr is a terminal that can rewrite a line
    size_t current = 0;   // the running job, or the next one that others run
    bool running = false; // a job of ours has started
    BenchClock::time_point started, jobStart, lastDraw;
    double doneSeconds = 0, doneExpected = 0; // real and expected times of the finished jobs
};

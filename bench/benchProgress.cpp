#include "benchProgress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {
bool liveTerminal() {
    const char* term = std::getenv("TERM");
    return isatty(STDERR_FILENO) && term && *term && std::strcmp(term, "dumb") != 0;
}

int terminalWidth() {
    winsize size{};
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return 80;
}

// An estimate, so coarse: whole minutes from a minute and a half on, tens of seconds below.
std::string about(double seconds) {
    if (seconds >= 90) return "about " + std::to_string(std::lround(seconds / 60)) + " min left";
    if (seconds >= 15) return "about " + std::to_string(std::lround(seconds / 10) * 10) + " s left";
    return "a few seconds left";
}
} // namespace

BenchProgress::BenchProgress(std::vector<Job> list, size_t runHere, BenchClock::time_point commandStart)
    : jobs(std::move(list)), jobsRunHere(runHere), live(liveTerminal()), started(commandStart) {}

void BenchProgress::start(size_t job) {
    endJob();
    current = job;
    if (live) {
        draw();
    } else {
        std::fprintf(stderr, "sandbox_bench: %zu of %zu, %s, %s in, %s\n", current + 1, jobs.size(),
                     jobs[current].label.c_str(), duration(elapsedSeconds()).c_str(), left().c_str());
    }
}

void BenchProgress::tick() {
    if (live && msSince(lastDraw) >= 1000) draw();
}

void BenchProgress::clear() {
    if (live) std::fprintf(stderr, "\r\033[K");
}

void BenchProgress::finish() {
    clear();
    endJob();
    current = jobsRunHere; // the first of those that others run, if any
    if (jobsRunHere < jobs.size()) {
        std::fprintf(stderr, "sandbox_bench: %zu of %zu done, %s in; next %s, %s\n", jobsRunHere, jobs.size(),
                     duration(elapsedSeconds()).c_str(), jobs[jobsRunHere].label.c_str(), left().c_str());
    } else {
        std::fprintf(stderr, "sandbox_bench: %zu of %zu done, %s in\n", jobs.size(), jobs.size(),
                     duration(elapsedSeconds()).c_str());
    }
}

void BenchProgress::endJob() {
    const BenchClock::time_point now = BenchClock::now();
    if (running) {
        doneSeconds += std::chrono::duration<double>(now - jobStart).count();
        doneExpected += jobs[current].seconds;
    }
    running = true;
    jobStart = now;
}

double BenchProgress::elapsedSeconds() const { return msSince(started) / 1000; }

std::string BenchProgress::duration(double seconds) {
    const long s = std::lround(seconds);
    if (s < 60) return std::to_string(s) + " s";
    return std::to_string(s / 60) + " min " + std::to_string(s % 60) + " s";
}

double BenchProgress::secondsLeft() const {
    const double scale = doneSeconds / doneExpected;
    double left = 0;
    if (current < jobs.size()) left = std::max(0.0, scale * jobs[current].seconds - msSince(jobStart) / 1000);
    for (size_t i = current + 1; i < jobs.size(); ++i) left += scale * jobs[i].seconds;
    return left;
}

std::string BenchProgress::left() const {
    // The estimates come from another machine at another load: this run's own jobs tell how this
    // one compares, once they are a twentieth of the whole, and a short first job is not.
    double expected = 0;
    for (const Job& job : jobs) expected += job.seconds;
    if (doneExpected < expected / 20) return "estimating how long is left";
    return about(secondsLeft());
}

void BenchProgress::draw() {
    lastDraw = BenchClock::now();
    char text[512];
    std::snprintf(text, sizeof text, "sandbox_bench: %zu of %zu, %s, %s in, %s", current + 1, jobs.size(),
                  jobs[current].label.c_str(), duration(elapsedSeconds()).c_str(), left().c_str());
    std::string line = text;
    // A line longer than the terminal would wrap, and the next redraw would start a new one.
    const size_t width = size_t(std::max(20, terminalWidth() - 1));
    if (line.size() > width) line.resize(width);
    std::fprintf(stderr, "\r\033[K%s", line.c_str());
    std::fflush(stderr);
}

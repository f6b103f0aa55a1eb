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

BenchProgress::BenchProgress(std::vector<Job> list) : jobs(std::move(list)), live(liveTerminal()) {}

void BenchProgress::start(size_t job) {
    const BenchClock::time_point now = BenchClock::now();
    if (job == 0) {
        runStart = now;
    } else {
        doneSeconds += std::chrono::duration<double>(now - jobStart).count();
        doneExpected += jobs[current].seconds;
    }
    current = job;
    jobStart = now;
    if (live) {
        draw();
    } else {
        std::fprintf(stderr, "sandbox_bench: %zu of %zu, %s (%s)\n", current + 1, jobs.size(),
                     jobs[current].label.c_str(), about(secondsLeft()).c_str());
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
    std::fprintf(stderr, "sandbox_bench: %zu of %zu finished in %s\n", jobs.size(), jobs.size(),
                 duration(elapsedSeconds()).c_str());
}

double BenchProgress::elapsedSeconds() const { return msSince(runStart) / 1000; }

std::string BenchProgress::duration(double seconds) {
    const long s = std::lround(seconds);
    if (s < 60) return std::to_string(s) + " s";
    return std::to_string(s / 60) + " min " + std::to_string(s % 60) + " s";
}

double BenchProgress::secondsLeft() const {
    // Until a job has finished, the estimates are taken as they are.
    const double scale = doneExpected > 0 ? doneSeconds / doneExpected : 1;
    double left = std::max(0.0, scale * jobs[current].seconds - msSince(jobStart) / 1000);
    for (size_t i = current + 1; i < jobs.size(); ++i) left += scale * jobs[i].seconds;
    return left;
}

void BenchProgress::draw() {
    lastDraw = BenchClock::now();
    char text[512];
    std::snprintf(text, sizeof text, "sandbox_bench: %zu of %zu, %s, %s in, %s", current + 1, jobs.size(),
                  jobs[current].label.c_str(), duration(elapsedSeconds()).c_str(), about(secondsLeft()).c_str());
    std::string line = text;
    // A line longer than the terminal would wrap, and the next redraw would start a new one.
    const size_t width = size_t(std::max(20, terminalWidth() - 1));
    if (line.size() > width) line.resize(width);
    std::fprintf(stderr, "\r\033[K%s", line.c_str());
    std::fflush(stderr);
}

/*
 * Starts a benchmark program as a child process and turns what it prints into results, with the
 * small timing and statistics helpers that parent and children share. runChild gives the child two
 * pipes: stdout is gathered as the report, stderr is copied to the log and kept for an error
 * message. Once both pipes have closed it reaps the child, then either fills in the error or
 * splits the report into key and value pairs. Callers check failed() first, then look figures up
 * with value().
 */
#include "benchChild.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "ofAppRunner.h"

double msSince(BenchClock::time_point start) {
    return std::chrono::duration<double, std::milli>(BenchClock::now() - start).count();
}

double ratio(double a, double b) { return b > 0 ? a / b : 0; }

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Picks the nearest sample and does not interpolate: with 100 samples, q = 0.99 gives 0.99 * 99 =
// 98.01, so index 98. q must lie within 0 to 1, or the index leaves the vector.
double sortedRank(const std::vector<double>& sorted, double q) {
    if (sorted.empty()) return 0;
    return sorted[size_t(std::lround(q * double(sorted.size() - 1)))];
}

std::string selfPath(const char* argv0) {
    char path[4096];
    // readlink adds no terminator, so one byte is held back for it.
    const ssize_t len = readlink("/proc/self/exe", path, sizeof path - 1);
    if (len <= 0) return argv0;
    path[len] = '\0';
    return path;
}

// The first line with the key wins if the child reported it twice.
std::string BenchResults::value(const std::string& key, const std::string& missing) const {
    for (const auto& [k, v] : lines) {
        if (k == key) return v;
    }
    return missing;
}

namespace {
// The last lines of what a child logged, for the message when it fails.
std::string lastLines(const std::string& text, int count) {
    // Each pass steps end back to the previous newline. For "a\nb\nc\n" and a count of 2, end goes
    // 5, 3, 1, and the text from index 2 on, "b\nc\n", is returned. Text with no more lines than
    // count comes back whole.
    size_t end = text.size(); // of the lines looked at, less a last newline
    if (end > 0 && text[end - 1] == '\n') --end;
    for (int i = 0; i < count; ++i) {
        const size_t newline = end == 0 ? std::string::npos : text.rfind('\n', end - 1);
        if (newline == std::string::npos) return text;
        end = newline;
    }
    return text.substr(end + 1);
}
} // namespace

BenchResults runChild(const std::string& self, const std::vector<std::string>& args, FILE* log,
                      const std::function<void()>& tick) {
    BenchResults results;
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) {
        results.error = std::string("no pipe: ") + std::strerror(errno);
        return results;
    }
    std::fflush(log); // nothing buffered may reach the file after the child's lines
    const pid_t pid = fork();
    if (pid < 0) {
        results.error = std::string("no fork: ") + std::strerror(errno);
        return results;
    }
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        for (const int fd : {out[0], out[1], err[0], err[1]}) close(fd);
        std::vector<const char*> argv = {self.c_str()};
        for (const std::string& a : args) argv.push_back(a.c_str());
        argv.push_back(nullptr);
        execv(self.c_str(), const_cast<char* const*>(argv.data()));
        std::perror("sandbox_bench: exec");
        // _exit leaves alone the stdio buffers copied from the parent, which exit would write out
        // a second time.
        _exit(127);
    }
    // The parent must drop its write ends, or the reads below would never see the end of the
    // pipes.
    close(out[1]);
    close(err[1]);
    std::string report, logged;
    // Both pipes are watched together, as a child blocked on a full one would never finish the
    // other. The timeout of a second keeps tick going while the child is silent.
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    int openPipes = 2;
    while (openPipes > 0) {
        if (poll(fds, 2, 1000) < 0 && errno != EINTR) break;
        for (pollfd& p : fds) {
            if (p.fd < 0 || !(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[4096];
            const ssize_t got = read(p.fd, buffer, sizeof buffer);
            if (got <= 0) {
                close(p.fd);
                // poll skips negative descriptors, so a closed pipe is not looked at again.
                p.fd = -1;
                --openPipes;
            } else if (p.fd == out[0]) {
                report.append(buffer, size_t(got));
            } else {
                std::fwrite(buffer, 1, size_t(got), log);
                logged.append(buffer, size_t(got));
            }
        }
        tick();
    }
    for (const pollfd& p : fds) {
        if (p.fd >= 0) close(p.fd);
    }
    std::fflush(log);
    int status = 0;
    waitpid(pid, &status, 0);
    // A failed child's report is dropped, even if some of it arrived.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        results.error = WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                                          : "killed by signal " + std::to_string(WTERMSIG(status));
        if (!logged.empty()) results.error += "; the last it logged:\n" + lastLines(logged, 10);
        return results;
    }
    std::istringstream lines(report);
    std::string line;
    while (std::getline(lines, line)) {
        // Splits at the first space only, so a value may hold spaces; a line without one is
        // skipped.
        const size_t space = line.find(' ');
        if (space != std::string::npos) results.lines.emplace_back(line.substr(0, space), line.substr(space + 1));
    }
    if (results.lines.empty()) results.error = "it reported nothing";
    return results;
}

// The caller closes the returned file.
FILE* openBenchLog(const std::string& path) {
    FILE* log = std::fopen(path.c_str(), "w");
    if (!log) std::fprintf(stderr, "sandbox_bench: cannot write the log %s: %s\n", path.c_str(), std::strerror(errno));
    return log;
}

bool openBenchWindow(int width, int height, bool visible, const char* title) {
    if (ofCreateWindow({width, height, OF_WINDOW, visible, title})) return true;
    std::fprintf(stderr, "sandbox_bench: no %dx%d window (no X display? make bench starts Xvfb)\n", width, height);
    return false;
}

#include "benchChild.h"

#include <cmath>
#include <cstdio>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "ofAppRunner.h"

double msSince(BenchClock::time_point start) {
    return std::chrono::duration<double, std::milli>(BenchClock::now() - start).count();
}

double sortedRank(const std::vector<double>& sorted, double q) {
    if (sorted.empty()) return 0;
    return sorted[size_t(std::lround(q * double(sorted.size() - 1)))];
}

std::string selfPath(const char* argv0) {
    char path[4096];
    const ssize_t len = readlink("/proc/self/exe", path, sizeof path - 1);
    if (len <= 0) return argv0;
    path[len] = '\0';
    return path;
}

BenchResults runChild(const std::string& self, const std::vector<std::string>& args) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid < 0) return {};
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        std::vector<const char*> argv = {self.c_str()};
        for (const std::string& a : args) argv.push_back(a.c_str());
        argv.push_back(nullptr);
        execv(self.c_str(), const_cast<char* const*>(argv.data()));
        std::perror("sandbox_bench: exec");
        _exit(127);
    }
    close(fds[1]);
    std::string out;
    char buffer[4096];
    ssize_t got;
    while ((got = read(fds[0], buffer, sizeof buffer)) > 0) out.append(buffer, size_t(got));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    BenchResults results;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t space = line.find(' ');
        if (space != std::string::npos) results[line.substr(0, space)] = line.substr(space + 1);
    }
    return results;
}

bool openBenchWindow(int width, int height, bool visible) {
    if (ofCreateWindow({width, height, OF_WINDOW, visible, "sandbox bench"})) return true;
    std::fprintf(stderr, "sandbox_bench: no %dx%d window (no X display? make bench starts Xvfb)\n", width, height);
    return false;
}

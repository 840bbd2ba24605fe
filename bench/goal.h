#pragma once
// What every benchmark shares: the row count from the command line, medians of alternated runs,
// the memory a step takes, and the goal lines printed last, one per goal:
//   name: project X unit, baseline Y unit, ratio R (goal <= G)   for times and memory
//   name: project X unit, baseline Y unit, ratio R (goal >= G)   for throughputs
// ratio is always project / baseline.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace bench {

// The first argument that is a number of rows ("100000", "1m", "100k"), else the default.
inline int rowsArg(int argc, char** argv, int fallback = 100000) {
    for (int i = 1; i < argc; ++i) {
        char* end = nullptr;
        const double v = std::strtod(argv[i], &end);
        if (end == argv[i] || v <= 0) continue;
        double scale = 1;
        if (*end == 'k' || *end == 'K') scale = 1e3, ++end;
        else if (*end == 'm' || *end == 'M') scale = 1e6, ++end;
        if (*end) continue;
        return int(v * scale);
    }
    return fallback;
}

// "100k", "1m", "250000": how a row count reads in a goal line's name.
inline std::string rowsLabel(int rows) {
    if (rows % 1000000 == 0) return std::to_string(rows / 1000000) + "m";
    if (rows % 1000 == 0) return std::to_string(rows / 1000) + "k";
    return std::to_string(rows);
}

inline double seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

inline double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Runs project and baseline in turn, rounds times each (baseline first on odd rounds, so neither
// side always finds the caches warm), and gives the median of each side's results. Each callable
// returns its own measure of one run (a time, a throughput, a size).
struct Pair {
    double project = 0;
    double baseline = 0;
};
inline Pair alternate(int rounds, const std::function<double()>& project, const std::function<double()>& baseline) {
    std::vector<double> p, b;
    for (int i = 0; i < rounds; ++i) {
        if (i % 2) {
            b.push_back(baseline());
            p.push_back(project());
        } else {
            p.push_back(project());
            b.push_back(baseline());
        }
    }
    return {median(p), median(b)};
}

// The wall time of one call, in milliseconds.
inline double timeMs(const std::function<void()>& step) {
    const double t0 = seconds();
    step();
    return (seconds() - t0) * 1e3;
}

// The peak resident memory of one step alone, in bytes: the step runs in a child process of its
// own (forked, so it starts from what the parent holds) and the figure is the child's peak less
// what it held when it started. The step's result, if it wants to report one, goes through out
// (a few doubles written back through a pipe). A step that fails gives -1.
inline double currentRssBytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE));
}

inline double peakOfStep(const std::function<void(std::vector<double>& out)>& step, std::vector<double>* out = nullptr) {
    int fd[2];
    if (pipe(fd) != 0) return -1;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        close(fd[0]);
        // ru_maxrss of a forked child starts from the parent's resident size; the peak of the
        // step is read from the kernel's high-water mark, reset here where the platform allows.
        if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
            std::fputs("5", f);
            std::fclose(f);
        }
        const double before = currentRssBytes();
        std::vector<double> results;
        step(results);
        double peak = 0;
        if (FILE* f = std::fopen("/proc/self/status", "r")) {
            char line[256];
            while (std::fgets(line, sizeof line, f))
                if (std::strncmp(line, "VmHWM:", 6) == 0) peak = std::atof(line + 6) * 1024;
            std::fclose(f);
        }
        if (peak <= 0) {
            rusage u{};
            getrusage(RUSAGE_SELF, &u);
            peak = double(u.ru_maxrss) * 1024;
        }
        results.insert(results.begin(), peak - before);
        const size_t n = results.size();
        if (write(fd[1], &n, sizeof n) != ssize_t(sizeof n) ||
            write(fd[1], results.data(), n * sizeof(double)) != ssize_t(n * sizeof(double)))
            _exit(1);
        _exit(0);
    }
    close(fd[1]);
    size_t n = 0;
    std::vector<double> results;
    if (read(fd[0], &n, sizeof n) == ssize_t(sizeof n) && n > 0 && n < 1024) {
        results.resize(n);
        if (read(fd[0], results.data(), n * sizeof(double)) != ssize_t(n * sizeof(double))) results.clear();
    }
    close(fd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (results.empty() || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    if (out) out->assign(results.begin() + 1, results.end());
    return results[0];
}

// Goal lines are kept and printed together, last, after whatever detail the benchmark shows.
// A count goal (lost rows, duplicates) has no baseline: its line gives the count and its limit,
//   name: count X unit, limit L unit (goal <= L)
enum class Goal { AtMost, AtLeast, CountAtMost };
struct GoalLine {
    std::string name, unit;
    double project, baseline, goal;
    Goal kind;
};

inline std::vector<GoalLine>& goalLines() {
    static std::vector<GoalLine> lines;
    return lines;
}

// A figure printed with as many digits as it needs to be read: 376790, 12.4, 0.031.
inline std::string figure(double v) {
    char buf[64];
    const double a = v < 0 ? -v : v;
    if (a >= 1000) std::snprintf(buf, sizeof buf, "%.0f", v);
    else if (a >= 10) std::snprintf(buf, sizeof buf, "%.1f", v);
    else std::snprintf(buf, sizeof buf, "%.3g", v);
    return buf;
}

// The ratio as the goal line prints it (two decimals), which is what the goal is judged on.
inline double shownRatio(const GoalLine& g) { return std::round(g.project / g.baseline * 100) / 100; }

inline bool met(const GoalLine& g) {
    if (g.kind == Goal::CountAtMost) return g.project <= g.goal;
    // A ratio over a baseline of nothing (or a step that failed, -1) proves nothing: missed.
    if (!(g.baseline > 0) || !(g.project >= 0)) return false;
    return g.kind == Goal::AtMost ? shownRatio(g) <= g.goal : shownRatio(g) >= g.goal;
}

inline std::string goalLineText(const GoalLine& g) {
    char buf[512];
    if (g.kind == Goal::CountAtMost) {
        std::snprintf(buf, sizeof buf, "%s: count %s %s, limit %s %s (goal <= %g)", g.name.c_str(),
                      figure(g.project).c_str(), g.unit.c_str(), figure(g.goal).c_str(), g.unit.c_str(), g.goal);
        return buf;
    }
    char ratio[32];
    if (g.baseline > 0) std::snprintf(ratio, sizeof ratio, "%.2f", shownRatio(g));
    else std::snprintf(ratio, sizeof ratio, "none");
    std::snprintf(buf, sizeof buf, "%s: project %s %s, baseline %s %s, ratio %s (goal %s %g)", g.name.c_str(),
                  figure(g.project).c_str(), g.unit.c_str(), figure(g.baseline).c_str(), g.unit.c_str(), ratio,
                  g.kind == Goal::AtMost ? "<=" : ">=", g.goal);
    return buf;
}

// A time or a memory figure: lower is better.
inline void atMost(const std::string& name, double project, double baseline, const std::string& unit, double goal) {
    goalLines().push_back({name, unit, project, baseline, goal, Goal::AtMost});
}
// A throughput: higher is better.
inline void atLeast(const std::string& name, double project, double baseline, const std::string& unit, double goal) {
    goalLines().push_back({name, unit, project, baseline, goal, Goal::AtLeast});
}
// A count that must stay within its limit (0 for lost or doubled rows).
inline void countAtMost(const std::string& name, double count, double limit, const std::string& unit) {
    goalLines().push_back({name, unit, count, 0, limit, Goal::CountAtMost});
}

// Prints the goal lines and gives the exit code: 0 when every goal is met, else 3 (the table
// says which; scripts/bench.sh lists them again at the end).
inline int printGoals() {
    std::fflush(stdout);
    int missed = 0;
    for (const GoalLine& g : goalLines()) {
        std::printf("%s\n", goalLineText(g).c_str());
        missed += !met(g);
    }
    std::fflush(stdout);
    return missed ? 3 : 0;
}

} // namespace bench

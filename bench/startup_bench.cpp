// Starts two programs in turn, A B A B ..., and reports for each its
// whole-process wall time, its time to first frame (the programs print the
// CLOCK_MONOTONIC time of their first frame) and its peak resident memory,
// with the ratio A/B taken pair by pair.
//   startup_bench RUNS PROGRAM_A PROGRAM_B [NAME=VALUE]
// NAME=VALUE is set for A alone, so that A and B may be the same program.

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

extern char **environ;

namespace {

struct Run
{
    double wallMs;
    double firstFrameMs;
    double maxRssMb;
};

long long now()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

bool runOnce(const char *program, char **environment, Run &out)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    char *argv[] = {const_cast<char *>(program), nullptr};

    const long long start = now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, environment);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return false;
    }
    std::string output;
    char buffer[256];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, std::size_t(n));
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const long long end = now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || output.empty())
        return false;

    out.wallMs = double(end - start) / 1e6;
    out.firstFrameMs = double(std::atoll(output.c_str()) - start) / 1e6;
    out.maxRssMb = double(usage.ru_maxrss) / 1024.0;
    return true;
}

struct Stats
{
    double median, min, max;
};

Stats stats(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    const double median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    return {median, v.front(), v.back()};
}

void row(const char *figure, const char *unit, const std::vector<double> &a,
         const std::vector<double> &b)
{
    std::vector<double> ratios;
    for (std::size_t i = 0; i < a.size(); ++i)
        ratios.push_back(a[i] / b[i]);
    const Stats sa = stats(a), sb = stats(b), sr = stats(ratios);
    std::printf("| %s | %.1f %s (%.1f–%.1f) | %.1f %s (%.1f–%.1f) | %.3f (%.3f–%.3f) |\n", figure,
                sa.median, unit, sa.min, sa.max, sb.median, unit, sb.min, sb.max, sr.median, sr.min,
                sr.max);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: startup_bench RUNS PROGRAM_A PROGRAM_B [NAME=VALUE]\n");
        return 2;
    }
    std::vector<char *> environmentA;
    for (char **e = environ; *e; ++e)
        environmentA.push_back(*e);
    if (argc == 5)
        environmentA.push_back(argv[4]);
    environmentA.push_back(nullptr);
    char **envA = environmentA.data();
    const int runs = std::atoi(argv[1]);
    // One unmeasured pair first, so that both start from warm caches.
    Run warm{};
    if (!runOnce(argv[2], envA, warm) || !runOnce(argv[3], environ, warm)) {
        std::fprintf(stderr, "a probe failed to start or to report its first frame\n");
        return 1;
    }
    std::vector<double> wallA, wallB, frameA, frameB, rssA, rssB;
    for (int i = 0; i < runs; ++i) {
        Run a{}, b{};
        if (!runOnce(argv[2], envA, a) || !runOnce(argv[3], environ, b)) {
            std::fprintf(stderr, "run %d failed\n", i);
            return 1;
        }
        wallA.push_back(a.wallMs);
        wallB.push_back(b.wallMs);
        frameA.push_back(a.firstFrameMs);
        frameB.push_back(b.firstFrameMs);
        rssA.push_back(a.maxRssMb);
        rssB.push_back(b.maxRssMb);
    }
    row("whole process, start to first frame to exit", "ms", wallA, wallB);
    row("time to first frame", "ms", frameA, frameB);
    row("peak resident memory", "MiB", rssA, rssB);
    return 0;
}

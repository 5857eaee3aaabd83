// Times two commands run by turns, so that a change in the machine's load while it
// measures falls on both alike: A, B, A, B ... RUNS times each, every run from the
// spawn to the end of the process. The fastest run of each is the figure least
// disturbed by the rest of the machine; the medians are given beside them. Usage:
//   interleave RUNS WARMUP -- COMMAND A ... -- COMMAND B ...
// Standard output: one line of JSON, times in seconds. Exit status 1 when a run of
// either command did not end with status 0.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

// One run of the command, its output sent to /dev/null; its time, or -1 when it failed.
double RunOnce(const std::vector<char*>& argv) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? took.count() : -1;
}

double Median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    size_t n = times.size();
    return n % 2 == 1 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::vector<char*>> commands;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            commands.emplace_back();
        else if (!commands.empty())
            commands.back().push_back(argv[i]);
    }
    int runs = argc > 2 ? std::atoi(argv[1]) : 0;
    int warmup = argc > 2 ? std::atoi(argv[2]) : -1;
    if (runs < 1 || warmup < 0 || commands.size() != 2 || commands[0].empty() || commands[1].empty()) {
        std::fprintf(stderr, "usage: interleave RUNS WARMUP -- COMMAND A ... -- COMMAND B ...\n");
        return 2;
    }
    for (auto& command : commands)
        command.push_back(nullptr);
    std::vector<double> times[2];
    for (int run = 0; run < warmup + runs; ++run) {
        for (size_t c = 0; c < 2; ++c) {
            double took = RunOnce(commands[c]);
            if (took < 0) {
                std::fprintf(stderr, "interleave: %s did not end with status 0\n", commands[c][0]);
                return 1;
            }
            if (run >= warmup)
                times[c].push_back(took);
        }
    }
    std::printf("{\"runs\": %d, \"a\": {\"fastest\": %.6f, \"median\": %.6f}, "
                "\"b\": {\"fastest\": %.6f, \"median\": %.6f}}\n",
                runs, *std::min_element(times[0].begin(), times[0].end()), Median(times[0]),
                *std::min_element(times[1].begin(), times[1].end()), Median(times[1]));
    return 0;
}

// Runs every benchmark, each in a process of its own, then prints the
// summary.
//
// A benchmark run after others inherits their heap: after the 10,000-zombie
// worlds the late battle's frame was 4 % slower than in a fresh process (its
// objects land scattered over what those left), and a player's game never
// builds such a world. So each benchmark runs in a copy of this process made
// before any has run, and hands its results back for the summary.
// TOWNGUARD_BENCH_ONE_PROCESS=1 runs them all in this one, as before.

#include "SummaryReporter.h"

#include <benchmark/benchmark.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Everything `fd` gives until it closes.
std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            text.append(buffer, static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            return text;
        }
    }
}

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// The status of the child `pid` as a phrase, empty when it ended well.
std::string Ended(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return std::strerror(errno);
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
    if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
    return "exit status " + std::to_string(WEXITSTATUS(status));
}

// The full names of the benchmarks the filter selects, as the library lists
// them, from this program run again to list them.
bool ListBenchmarks(const std::string& filter, std::vector<std::string>& names) {
    int pipe[2];
    if (::pipe(pipe) != 0) return false;
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        dup2(pipe[1], STDOUT_FILENO);
        close(pipe[0]);
        close(pipe[1]);
        std::string filterFlag = "--benchmark_filter=" + filter;
        char list[] = "--benchmark_list_tests=true";
        char* argv[] = {const_cast<char*>("townguard_bench"), list, filterFlag.data(), nullptr};
        execv("/proc/self/exe", argv);
        _exit(127);
    }
    close(pipe[1]);
    const std::string text = ReadAll(pipe[0]);
    close(pipe[0]);
    if (!Ended(pid).empty()) return false;
    // The library puts its context first (the date, the machine); a name
    // starts with a letter and has no spaces.
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const bool name = !line.empty() && (std::isalpha(static_cast<unsigned char>(line[0])) || line[0] == '_') &&
                          line.find(' ') == std::string::npos;
        if (name) names.push_back(line);
    }
    return true;
}

// `name` as a pattern that matches it alone.
std::string Exactly(const std::string& name) {
    std::string pattern = "^";
    for (char c : name) {
        if (std::strchr(".[]{}()*+?^$|\\", c)) pattern += '\\';
        pattern += c;
    }
    return pattern + "$";
}

// Runs the benchmark `name` in a copy of this process; its console lines go
// out as they come, its results into `summary`.
void RunApart(const std::string& name, bench::SummaryReporter& summary) {
    int pipe[2];
    if (::pipe(pipe) != 0) {
        std::cerr << "benchmark: no pipe for " << name << ": " << std::strerror(errno) << "\n";
        return;
    }
    std::cout.flush();
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid < 0) {
        std::cerr << "benchmark: cannot start " << name << ": " << std::strerror(errno) << "\n";
        close(pipe[0]);
        close(pipe[1]);
        return;
    }
    if (pid == 0) {
        close(pipe[0]);
        bench::SummaryReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter, Exactly(name));
        std::ostringstream results;
        reporter.Save(results);
        std::cout.flush();
        std::fflush(stdout);
        _exit(WriteAll(pipe[1], results.str()) ? 0 : 1);
    }
    close(pipe[1]);
    std::istringstream results(ReadAll(pipe[0]));
    close(pipe[0]);
    const std::string ended = Ended(pid);
    if (!ended.empty() || !summary.Load(results)) {
        std::cerr << "benchmark: " << name << " gave no results (" << (ended.empty() ? "cut short" : ended) << ")\n";
    }
}

}  // namespace

int main(int argc, char** argv) {
    bool listing = false;
    for (int i = 1; i < argc; ++i) listing = listing || std::string_view(argv[i]).starts_with("--benchmark_list_tests");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench::SummaryReporter reporter;
    std::vector<std::string> names;
    const char* oneProcess = std::getenv("TOWNGUARD_BENCH_ONE_PROCESS");
    if (listing || (oneProcess && *oneProcess && std::string_view(oneProcess) != "0")) {
        benchmark::RunSpecifiedBenchmarks(&reporter);
        if (listing) return 0;
    } else if (ListBenchmarks(benchmark::GetBenchmarkFilter(), names)) {
        for (const std::string& name : names) RunApart(name, reporter);
    } else {
        std::cerr << "benchmark: cannot list the benchmarks apart; running them in one process\n";
        benchmark::RunSpecifiedBenchmarks(&reporter);
    }
    benchmark::Shutdown();
    reporter.PrintSummary(std::cout);
    return 0;
}

#pragma once

#include <benchmark/benchmark.h>

#include <istream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace bench {

// The console reporter, which also keeps the last result of every benchmark
// so the run can end with its summary: one figure per line, "name value".
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    // Coloured only on a terminal, so a piped or saved run stays plain text.
    SummaryReporter();
    void ReportRuns(const std::vector<Run>& reports) override;

    // Prints every figure, in a fixed order; a figure whose benchmarks did not
    // run (or were skipped) says why instead of giving a value.
    void PrintSummary(std::ostream& out) const;

    // The results kept so far as lines of text, and those of another
    // reporter's Save taken in: each benchmark runs in a process of its own
    // (see BenchMain.cpp) and hands its results to the one that sums up.
    void Save(std::ostream& out) const;
    // False, with the results untouched, when `in` is not what Save wrote.
    bool Load(std::istream& in);

private:
    struct Result {
        double seconds = 0.0;  // real time per iteration
        std::map<std::string, double> counters;
        // Each counter's highest reading over the repetitions: a count (of
        // allocations) is not a time, and the first repetition, which pays
        // for storage growing to its peak, must not be hidden by the others.
        std::map<std::string, double> highest;
        std::string skipped;  // why it did not run; empty when it did
    };

    const Result* Find(const std::string& name) const;

    // Keyed by function name plus arguments ("scaling/enemies:100"), without
    // the iteration and time suffixes.
    std::map<std::string, Result> _results;
};

}  // namespace bench

#pragma once

// Google Benchmark runs in the shape of bench_common.h: every benchmark repeated several times with the
// repetitions of different benchmarks interleaved, and each repetition kept as one sample.
#include "bench_common.h"

#include <benchmark/benchmark.h>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace bench {

class SampleReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& reports) override {
        for (const Run& run : reports)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                samples[run.benchmark_name()].ms.push_back(run.GetAdjustedRealTime()); // in ms: every
                                                                                       // benchmark's unit
        ConsoleReporter::ReportRuns(reports);
    }
    std::map<std::string, Samples> samples;
};

// Runs the registered benchmarks with 9 interleaved repetitions unless the command line says otherwise.
inline SampleReporter runInterleaved(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    std::string reps = "--benchmark_repetitions=9";
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::string minTime = "--benchmark_min_time=0.05";
    std::string plain = "--benchmark_color=false"; // the table's rows must start their lines
    args.insert(args.begin() + 1, {reps.data(), interleave.data(), minTime.data(), plain.data()});
    int n = int(args.size());
    benchmark::Initialize(&n, args.data());
    SampleReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The reporter writes through std::cout; the table's rows go through stdio on lines of their own.
    std::cout << std::endl;
    return reporter;
}

} // namespace bench

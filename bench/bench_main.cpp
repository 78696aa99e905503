// Entry point of ztnav_bench: registers the benchmarks, runs them and
// prints one table of the results (benchmark, nanoseconds per event,
// allocations per event, ratio to Floor/TrackballStep and the goal that
// applies). Google Benchmark's own flags work as usual; --benchmark_out
// writes the full results (JSON with --benchmark_out_format=json).
//
// Own flag: --ztnav_table=0 prints Google Benchmark's console output
// instead of the table.
//
// With --benchmark_repetitions=N the table shows the median of the
// repetitions and the fastest of them; ratios and goals use the fastest
// repetition of each benchmark against the fastest of the floor, since
// interference from the rest of the machine only ever adds time (on a
// shared machine whole stretches of a run can be half again as slow).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench_registry.h"
#include "ztnav/ZtNvNavigator.h"

namespace {

const char* const kFloorName = "Floor/TrackballStep";

// The goal that applies to a benchmark: a bound on its cost relative to
// the floor and on its allocations per event; none for the others.
struct Goal
{
    double maxRatio;   // 0: no bound
    double maxAllocs;  // < 0: no bound
};

bool StartsWith(const std::string& s, const char* prefix)
{
    return s.compare(0, std::strlen(prefix), prefix) == 0;
}

bool EndsWith(const std::string& s, const char* suffix)
{
    const size_t n = std::strlen(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

Goal GoalOf(const std::string& name)
{
    if (name == "Host/ExamineDrag") return {1.5, 0.0};
    // A walk step with the host's rays for collision and the ground.
    if (name == "Host/WalkGravityStep") return {3.0, 0.0};
    // The scaling variants show growth; they carry no goal of their own.
    if (name.find(':') != std::string::npos) return {0.0, -1.0};
    if (StartsWith(name, "Host/") && EndsWith(name, "Drag")) return {2.0, 0.0};
    if (name == "Host/KeyRepeat" || name == "Host/SpinTimeEvent") return {2.0, 0.0};
    if (name == "Host/TransitionTimeEvent") return {2.0, 0.0};
    if (name == "Host/InertiaSpinTimeEvent") return {1.2, 0.0};
    if (name == "Host/PinchMove") return {2.0, 0.0};
    // Each wheel step clones its driver.
    if (name == "Host/Wheel" || name == "Host/WheelToCursor" || name == "Host/WheelToCursorRay")
        return {2.0, 1.0};
    return {0.0, -1.0};
}

// Collects the results and prints the table when the run ends.
class TableReporter : public benchmark::BenchmarkReporter
{
public:
    bool ReportContext(const Context& context) override
    {
        PrintBasicContext(&GetErrorStream(), context);
        return true;
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            const std::string name = run.run_name.str();
            if (run.error_occurred) {
                Row& row = Entry(name);
                row.error = run.error_message;
                row.order = run.family_index * 1000 + run.per_family_instance_index;
                continue;
            }
            // Iterations are those of the single runs (an aggregate's count
            // is the number of repetitions).
            if (run.run_type == Run::RT_Iteration) {
                Row& row = Entry(name);
                row.iterations = static_cast<double>(run.iterations);
                row.order = run.family_index * 1000 + run.per_family_instance_index;
                const double ns = run.GetAdjustedCPUTime();
                if (row.best < 0.0 || ns < row.best) row.best = ns;
            }
            // Single runs unless the run is repeated; then the median.
            const bool repeated = run.repetitions > 1;
            if (repeated && !(run.run_type == Run::RT_Aggregate && run.aggregate_name == "median"))
                continue;
            if (!repeated && run.run_type != Run::RT_Iteration) continue;
            Row& row = Entry(name);
            row.ns = run.GetAdjustedCPUTime();  // ns: the default time unit
            const auto allocs = run.counters.find("allocs");
            row.allocs = allocs != run.counters.end() ? allocs->second.value : -1.0;
            row.valid = true;
        }
    }

    void Finalize() override
    {
        // In the order of registration, also when the repetitions ran
        // interleaved.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const Row& a, const Row& b) { return a.order < b.order; });
        std::FILE* out = stdout;
        double floor = 0.0;
        for (const Row& row : rows)
            if (row.name == kFloorName && row.valid) floor = row.best;

        std::fprintf(out, "\n%-34s %12s %10s %14s %9s  %s\n", "benchmark", "ns/event", "best",
                     "allocs/event", "x floor", "goal");
        std::fprintf(out, "%s\n", std::string(100, '-').c_str());
        int missed = 0;
        bool short_run = false;
        for (const Row& row : rows) {
            if (row.valid && row.iterations < 1000.0) short_run = true;
            if (!row.valid) {
                std::fprintf(out, "%-34s  error: %s\n", row.name.c_str(), row.error.c_str());
                ++missed;
                continue;
            }
            char ratio[32] = "";
            if (floor > 0.0) std::snprintf(ratio, sizeof ratio, "%.2f", row.best / floor);
            const Goal goal = GoalOf(row.name);
            std::string verdict;
            if (goal.maxRatio > 0.0 || goal.maxAllocs >= 0.0) {
                char text[64];
                std::snprintf(text, sizeof text, "<= %.1fx, <= %g alloc", goal.maxRatio,
                              goal.maxAllocs);
                const bool ok = floor > 0.0 && row.best <= goal.maxRatio * floor &&
                                row.allocs <= goal.maxAllocs;
                if (row.iterations < 1000.0)
                    verdict = std::string(text) + "  (short run)";
                else
                    verdict = std::string(text) + (ok ? "  met" : "  MISSED");
                if (!ok) ++missed;
            }
            std::fprintf(out, "%-34s %12.1f %10.1f %14.3f %9s  %s\n", row.name.c_str(), row.ns,
                         row.best, row.allocs, ratio, verdict.c_str());
        }
        std::fprintf(out, "%s\n", std::string(100, '-').c_str());
        if (short_run)
            std::fprintf(out, "some benchmarks ran fewer than 1000 iterations: their timings "
                              "are not meaningful\n");
        if (short_run)
            std::fprintf(out, "goals not evaluated\n");
        else if (floor > 0.0)
            std::fprintf(out, "%s\n", missed ? "some goals were missed" : "all goals met");
        else
            std::fprintf(out, "no floor in this run: ratios and goals not evaluated\n");
    }

private:
    struct Row
    {
        std::string name;
        double ns = 0.0;     // the single run, or the median of the repetitions
        double best = -1.0;  // the fastest repetition
        double allocs = -1.0;
        double iterations = 0.0;
        long long order = 0;
        bool valid = false;
        std::string error;
    };

    Row& Entry(const std::string& name)
    {
        for (Row& row : rows)
            if (row.name == name) return row;
        rows.push_back(Row());
        rows.back().name = name;
        return rows.back();
    }

    std::vector<Row> rows;
};

}  // namespace

int main(int argc, char** argv)
{
    bool table = true;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--ztnav_table=", 14) == 0) {
            table = std::strcmp(argv[i] + 14, "0") != 0;
            continue;
        }
        args.push_back(argv[i]);
    }
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);

    ZtNvNavigator::Initialise();
    ztbench::RegisterFloorBenchmarks();
    ztbench::RegisterHostBenchmarks();
    ztbench::RegisterEngineBenchmarks();
    ztbench::RegisterRecordsBenchmarks();

    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    if (table) {
        TableReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
    } else {
        benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    ZtNvNavigator::Terminate();
    return 0;
}

// Counting allocator of the benchmark executable: the global operator new
// and delete are replaced (in alloc_counter.cpp) by versions that count
// every allocation made anywhere in the process, the library's included.
#ifndef ZTNAV_BENCH_ALLOC_COUNTER_H
#define ZTNAV_BENCH_ALLOC_COUNTER_H

#include <cstdint>

#include <benchmark/benchmark.h>

namespace ztbench {

// Allocations made through operator new (every form) since the start.
std::uint64_t AllocationCount();

// Counts the allocations of a benchmark's timed loop: construct it right
// before the loop, call Report after it. The counter "allocs" is the
// number of allocations per iteration.
class AllocationScope
{
public:
    AllocationScope() : start(AllocationCount()) {}
    void Report(benchmark::State& state) const
    {
        state.counters["allocs"] = benchmark::Counter(
            static_cast<double>(AllocationCount() - start), benchmark::Counter::kAvgIterations);
    }

private:
    std::uint64_t start;
};

}  // namespace ztbench

#endif

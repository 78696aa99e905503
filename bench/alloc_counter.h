// Allocations per iteration of a benchmark, from the counting allocator the
// benchmark executable shares with the tests (tests/support/counting_alloc.h:
// every form of the global operator new and delete is replaced and counts
// every allocation made anywhere in the process, the library's included).
#ifndef ZTNAV_BENCH_ALLOC_COUNTER_H
#define ZTNAV_BENCH_ALLOC_COUNTER_H

#include <cstdint>

#include <benchmark/benchmark.h>

#include "counting_alloc.h"

namespace ztbench {

// Counts the allocations of a benchmark's timed loop: construct it right
// before the loop, call Report after it. The counter "allocs" is the
// number of allocations per iteration.
class AllocationScope
{
public:
    AllocationScope()
        : start(ztalloc::Count())
    {
    }
    void Report(benchmark::State& state) const
    {
        state.counters["allocs"] = benchmark::Counter(static_cast<double>(ztalloc::Count() - start),
                                                      benchmark::Counter::kAvgIterations);
    }

private:
    std::uint64_t start;
};

}  // namespace ztbench

#endif

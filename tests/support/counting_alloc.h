// The counting allocator of the tests and the benchmarks. Linking the object
// library ztnav_counting_alloc (counting_alloc.cpp) replaces every form of
// the executable's global operator new and delete (plain, array, nothrow,
// aligned, sized) with versions that count each allocation made anywhere
// in the process, the libraries' own included. The count is never reset:
// a caller reads it before and after the code it measures.
#ifndef ZTNAV_TESTS_COUNTING_ALLOC_H
#define ZTNAV_TESTS_COUNTING_ALLOC_H

#include <cstdint>

namespace ztalloc {

// Allocations made through operator new (every form) since the start.
std::uint64_t Count();

// Allocations made while started: Start and Stop bracket the measured code,
// as many times as needed; Allocations sums the brackets.
class Tally
{
public:
    void Start() { start = Count(); }
    void Stop() { total += Count() - start; }
    std::uint64_t Allocations() const { return total; }

private:
    std::uint64_t start = 0;
    std::uint64_t total = 0;
};

}  // namespace ztalloc

#endif

// The counting allocator of the tests and the benchmarks. Linking the object
// library ztnav_counting_alloc (counting_alloc.cpp) replaces every form of
// the executable's global operator new and delete (plain, array, nothrow,
// aligned, sized) with versions that count each allocation made anywhere
// in the process, the libraries' own included. The count is never reset:
// a caller reads it before and after the code it measures.
//
// The same allocator refuses allocations on request, for the tests of
// memory exhaustion: a ztalloc::Failure armed with k refuses the k-th
// allocation counted from its construction (the throwing forms of operator
// new throw std::bad_alloc, the nothrow forms return null), and with
// `persistent` every later one as well, until it is destroyed or stopped.
// The typical test runs its scenario once for each k until a run no
// longer reaches the k-th allocation:
//
//     for (std::uint64_t k = 1;; ++k) {
//         Scenario s;                    // set up with memory
//         {
//             ztalloc::Failure failure(k);
//             s.Run();                   // no assertion in here
//             if (!failure.Happened()) break;
//         }
//         s.Check();                     // assertions allocate freely
//     }
//
// Nothing may allocate while a failure is armed that the test does not
// mean to fail: gtest's assertions and messages do, so checks come after
// the failure is stopped, and a handler for ZtUError that records posts
// must not allocate (see posted_errors.h). Refusals apply to every thread;
// a scenario with threads refuses the k-th allocation of them all.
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

// Allocations refused (by any Failure) since the start.
std::uint64_t Refused();

// Refuses allocations while it lives (see above). Failures do not nest:
// arming one replaces the one armed before, and stopping either disarms.
class Failure
{
public:
    // Refuses the k-th allocation from now (k = 1: the next one), and with
    // `persistent` every one after it too. k = 0 refuses nothing.
    explicit Failure(std::uint64_t k, bool persistent = false);
    ~Failure() { Stop(); }  // Disarms.
    Failure(const Failure&) = delete;
    Failure& operator=(const Failure&) = delete;

    // Disarms now; later calls do nothing.
    void Stop();
    // Whether an allocation has been refused since construction.
    bool Happened() const { return Refused() != refusedBefore; }

private:
    std::uint64_t refusedBefore;
    bool armed;
};

}  // namespace ztalloc

#endif

// The counting allocator behind the allocation tests and the benchmarks'
// "allocs" column: every form of operator new counts once, and so do the
// allocations made inside the shared libraries. Without this, a
// replacement that stopped counting would make every "allocates nothing"
// test pass.
#include <gtest/gtest.h>

#include <cstddef>
#include <new>

#include "counting_alloc.h"
#include "ztnav/ZtNvNavigator.h"

namespace {

struct alignas(64) Wide
{
    char bytes[64];
};

// Every allocation passes through a volatile pointer, so that the compiler
// cannot drop a new-expression whose value is never used.
void* volatile kept = nullptr;
template <class T>
T* Keep(T* p)
{
    kept = p;
    return static_cast<T*>(kept);
}

TEST(CountingAllocator, EveryFormOfNewCountsOnce)
{
    using Form = void (*)();
    const Form forms[] = {
        [] { delete Keep(new int(1)); },
        [] { delete[] Keep(new int[3]); },
        [] { delete Keep(new (std::nothrow) int(1)); },
        [] { delete[] Keep(new (std::nothrow) int[3]); },
        [] { delete Keep(new Wide()); },  // aligned
        [] { delete[] Keep(new Wide[2]); },
        [] { delete Keep(new (std::nothrow) Wide()); },
        [] { delete[] Keep(new (std::nothrow) Wide[2]); },
        [] { ::operator delete(Keep(::operator new(8)), std::size_t(8)); },
        [] {
            ::operator delete(Keep(::operator new(8, std::align_val_t(64))), std::align_val_t(64));
        },
    };
    for (std::size_t i = 0; i < sizeof(forms) / sizeof(forms[0]); ++i) {
        ztalloc::Tally tally;
        tally.Start();
        forms[i]();
        tally.Stop();
        EXPECT_EQ(1u, tally.Allocations()) << "form " << i;
    }
}

TEST(CountingAllocator, CountsTheLibrariesAllocations)
{
    ZtNvNavigator::Initialise();
    ztalloc::Tally tally;
    tally.Start();
    {
        ZtNvNavigator nav;
        nav.RegisterDrivers('W', 'S', 'A', 'D');  // clones the driver prototypes
    }
    tally.Stop();
    EXPECT_GT(tally.Allocations(), 0u);
}

TEST(CountingAllocator, TallySumsItsBracketsOnly)
{
    ztalloc::Tally tally;
    tally.Start();
    delete Keep(new int(1));
    tally.Stop();
    delete Keep(new int(2));  // between brackets: not counted
    tally.Start();
    delete Keep(new int(3));
    tally.Stop();
    EXPECT_EQ(2u, tally.Allocations());
}

}  // namespace

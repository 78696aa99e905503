// Replaces the global operator new and delete of a test executable with
// versions that count every allocation made while `counting` is set, the
// libraries' own included. Include it from exactly one source file of an
// executable; the test sets `allocations` to 0, sets `counting`, runs the
// events and expects `allocations` to stay 0.
#ifndef ZTNAV_TESTS_COUNTING_NEW_H
#define ZTNAV_TESTS_COUNTING_NEW_H

#include <cstdlib>
#include <new>

namespace {
bool counting = false;
long allocations = 0;

// Out of line so that the compiler does not pair the free with an inlined
// operator new of its own and warn about a mismatch.
[[gnu::noinline]] void Release(void* p) noexcept { std::free(p); }
}  // namespace

// Every plain form is replaced, so that all of them pair with free().
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    if (counting)
        ++allocations;
    return std::malloc(size ? size : 1);
}

void* operator new(std::size_t size)
{
    void* p = operator new(size, std::nothrow);
    if (!p)
        throw std::bad_alloc();
    return p;
}

void* operator new[](std::size_t size) { return operator new(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return operator new(size, std::nothrow);
}
void operator delete(void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }

#endif

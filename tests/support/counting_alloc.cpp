// Replacement of every form of the global operator new and delete, for
// the executables that link ztnav_counting_alloc. The count is a relaxed
// atomic so that another thread (the benchmark library's, if it starts
// any) cannot corrupt it; the measured code runs on one thread. Every form
// allocates with malloc or posix_memalign and releases with free, unless an
// armed ztalloc::Failure refuses the allocation.
#include "counting_alloc.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::uint64_t> s_allocations{0};
// The number (in the count above) of the allocation to refuse, 0 for none;
// with s_persistent also every later one.
std::atomic<std::uint64_t> s_failAt{0};
std::atomic<bool> s_persistent{false};
std::atomic<std::uint64_t> s_refused{0};

// Counts one allocation; true when it is to be refused.
bool CountAndRefuse()
{
    const std::uint64_t n = s_allocations.fetch_add(1, std::memory_order_relaxed) + 1;
    const std::uint64_t at = s_failAt.load(std::memory_order_relaxed);
    if (at == 0 || n < at || (n > at && !s_persistent.load(std::memory_order_relaxed)))
        return false;
    s_refused.fetch_add(1, std::memory_order_relaxed);
    return true;
}

void* Allocate(std::size_t size)
{
    if (CountAndRefuse()) throw std::bad_alloc();
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    return p;
}

void* AllocateAligned(std::size_t size, std::align_val_t align)
{
    if (CountAndRefuse()) throw std::bad_alloc();
    void* p = nullptr;
    const std::size_t a = static_cast<std::size_t>(align) < sizeof(void*)
                              ? sizeof(void*)
                              : static_cast<std::size_t>(align);
    if (posix_memalign(&p, a, size ? size : 1) != 0) throw std::bad_alloc();
    return p;
}

void* AllocateNoThrow(std::size_t size) noexcept
{
    if (CountAndRefuse()) return nullptr;
    return std::malloc(size ? size : 1);
}

void* AllocateAlignedNoThrow(std::size_t size, std::align_val_t align) noexcept
{
    if (CountAndRefuse()) return nullptr;
    void* p = nullptr;
    const std::size_t a = static_cast<std::size_t>(align) < sizeof(void*)
                              ? sizeof(void*)
                              : static_cast<std::size_t>(align);
    return posix_memalign(&p, a, size ? size : 1) == 0 ? p : nullptr;
}

}  // namespace

namespace ztalloc {

std::uint64_t Count() { return s_allocations.load(std::memory_order_relaxed); }

std::uint64_t Refused() { return s_refused.load(std::memory_order_relaxed); }

Failure::Failure(std::uint64_t k, bool persistent)
    : refusedBefore(Refused()),
      armed(k != 0)
{
    s_failAt.store(0, std::memory_order_relaxed);
    s_persistent.store(persistent, std::memory_order_relaxed);
    if (armed) s_failAt.store(Count() + k, std::memory_order_relaxed);
}

void Failure::Stop()
{
    if (!armed) return;
    armed = false;
    s_failAt.store(0, std::memory_order_relaxed);
    s_persistent.store(false, std::memory_order_relaxed);
}

}  // namespace ztalloc

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return AllocateNoThrow(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return AllocateNoThrow(size);
}
void* operator new(std::size_t size, std::align_val_t align)
{
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align)
{
    return AllocateAligned(size, align);
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept
{
    return AllocateAlignedNoThrow(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept
{
    return AllocateAlignedNoThrow(size, align);
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

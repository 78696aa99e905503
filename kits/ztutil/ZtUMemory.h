/// \file
/// Memory of the kit.
///
/// ZtUMemory::Alloc/Dealloc are the kit's raw allocation functions; the
/// ZtUAllocator template puts them behind the standard containers. They
/// never throw: a failed Alloc returns null.
#ifndef ZTUTIL_ZTUMEMORY_H
#define ZTUTIL_ZTUMEMORY_H

#include <cstddef>
#include <new>

#include "ztutil/ZtUExport.h"

/// The kit's raw allocation functions.
class ZTUTIL_EXPORT ZtUMemory
{
public:
    /// A block of at least `size` bytes (a size of 0 is taken as 1), aligned
    /// for any standard type; null when memory is exhausted.
    static void* Alloc(size_t size);
    /// Releases a block from Alloc. Null is ignored.
    static void Dealloc(void* block);

    /// Component of the kit's memory ("ZtUMemory"). Alloc and Dealloc work
    /// whether or not the component is up; the record only counts users.
    static void Initialise();
    /// Component of the kit's memory ("ZtUMemory"). Alloc and Dealloc work
    /// whether or not the component is up; the record only counts users.
    static void Terminate();
    /// Component of the kit's memory ("ZtUMemory"). Alloc and Dealloc work
    /// whether or not the component is up; the record only counts users.
    static int IsInitialised();
};

/// Standard allocator over ZtUMemory. Exhaustion is reported as
/// std::bad_alloc, as the standard containers expect.
template <typename T>
class ZtUAllocator
{
public:
    typedef T value_type;  ///< Type of the elements allocated.

    ZtUAllocator() noexcept {}  ///< Allocators hold no state.
    /// An allocator for T made from one for U (there is nothing to copy).
    template <typename U>
    ZtUAllocator(const ZtUAllocator<U>&) noexcept
    {
    }

    /// Room for `n` elements from ZtUMemory::Alloc; throws std::bad_alloc
    /// when memory is exhausted or the byte count does not fit in size_t.
    T* allocate(size_t n)
    {
        if (n > static_cast<size_t>(-1) / sizeof(T)) throw std::bad_alloc();
        void* p = ZtUMemory::Alloc(n * sizeof(T));
        if (!p) throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    /// Gives `p`, from allocate, back to ZtUMemory::Dealloc.
    void deallocate(T* p, size_t) noexcept { ZtUMemory::Dealloc(p); }

    /// Every allocator frees what any other allocated: all are equal.
    template <typename U>
    bool operator==(const ZtUAllocator<U>&) const noexcept
    {
        return true;
    }
    /// Every allocator frees what any other allocated: all are equal.
    template <typename U>
    bool operator!=(const ZtUAllocator<U>&) const noexcept
    {
        return false;
    }
};

#endif

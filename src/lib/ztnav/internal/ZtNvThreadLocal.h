/// \file
/// Storage that a unit keeps per thread between two of its own calls (a
/// cache, a note from one step to the next). Part of the library's own
/// sources, never installed.
#ifndef ZTNAV_INTERNAL_ZTNVTHREADLOCAL_H
#define ZTNAV_INTERNAL_ZTNVTHREADLOCAL_H

// thread_local, reached on ELF platforms in the initial-exec model: the
// per-event paths read such storage without calling into the dynamic
// loader. The few bytes come from the static TLS block, which the loader
// also provides (from its reserve) when the library is opened with dlopen.
#if defined(__GNUC__) && defined(__ELF__)
#define ZTNAV_THREAD_LOCAL __attribute__((tls_model("initial-exec"))) thread_local
#else
#define ZTNAV_THREAD_LOCAL thread_local
#endif

#include <cmath>
#include <cstdint>
#include <cstring>

namespace ZtNvThreadLocal {

/// tan(angle / 2) of the last angle asked of one cache, keyed by the bit
/// pattern of the angle so that the value is always the one computed for it.
/// A unit keeps one per thread (ZTNAV_THREAD_LOCAL) where its steps ask for
/// the same angle again and again.
struct HalfAngleTangent
{
    std::uint64_t angleBits = 0;  ///< the bits of 0.0, whose tangent is 0.0
    double tangent = 0.0;         ///< tan(angle / 2) for angleBits
};

/// tan(angle / 2) through `cache`.
inline double TanHalf(HalfAngleTangent& cache, double angle)
{
    std::uint64_t bits;
    std::memcpy(&bits, &angle, sizeof bits);
    if (bits != cache.angleBits) {
        cache.angleBits = bits;
        cache.tangent = std::tan(angle * 0.5);
    }
    return cache.tangent;
}

}  // namespace ZtNvThreadLocal

#endif

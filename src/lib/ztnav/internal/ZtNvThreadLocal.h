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

#endif

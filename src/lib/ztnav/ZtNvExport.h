/// \file
/// Symbol export for the ztnav shared library.
///
/// The library is built with hidden default visibility; every class and
/// function of the public interface carries ZTNAV_EXPORT. CMake defines
/// ztnav_EXPORTS while it builds the library itself. A static build defines
/// ZTNAV_STATIC_DEFINE for the library and for every host compiling against
/// it (the CMake package and ztnav.pc carry it), which leaves the macro empty.
#ifndef ZTNAV_ZTNVEXPORT_H
#define ZTNAV_ZTNVEXPORT_H

#if defined(ZTNAV_STATIC_DEFINE)
#define ZTNAV_EXPORT
#elif defined(_WIN32)
#if defined(ztnav_EXPORTS)
#define ZTNAV_EXPORT __declspec(dllexport)
#else
#define ZTNAV_EXPORT __declspec(dllimport)
#endif
#else
#define ZTNAV_EXPORT __attribute__((visibility("default")))
#endif

#endif

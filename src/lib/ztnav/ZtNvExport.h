// Symbol export for the ztnav shared library.
//
// The library is built with hidden default visibility; every class and
// function of the public interface carries ZTNAV_EXPORT. CMake defines
// ztnav_EXPORTS while it builds the library itself.
#ifndef ZTNAV_ZTNVEXPORT_H
#define ZTNAV_ZTNVEXPORT_H

#if defined(_WIN32)
#  if defined(ztnav_EXPORTS)
#    define ZTNAV_EXPORT __declspec(dllexport)
#  else
#    define ZTNAV_EXPORT __declspec(dllimport)
#  endif
#else
#  define ZTNAV_EXPORT __attribute__((visibility("default")))
#endif

#endif

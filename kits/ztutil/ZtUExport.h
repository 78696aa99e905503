/// \file
/// Symbol export for the ztutil shared library.
///
/// Every public class and function of the kit carries ZTUTIL_EXPORT so that
/// the kit keeps working when it is built with hidden default visibility.
/// CMake defines ztutil_EXPORTS while it builds the kit itself; a static
/// build defines ZTUTIL_STATIC_DEFINE, for the kit and its users, which
/// leaves the macro empty.
#ifndef ZTUTIL_ZTUEXPORT_H
#define ZTUTIL_ZTUEXPORT_H

#if defined(ZTUTIL_STATIC_DEFINE)
#define ZTUTIL_EXPORT
#elif defined(_WIN32)
#if defined(ztutil_EXPORTS)
#define ZTUTIL_EXPORT __declspec(dllexport)
#else
#define ZTUTIL_EXPORT __declspec(dllimport)
#endif
#else
#define ZTUTIL_EXPORT __attribute__((visibility("default")))
#endif

#endif

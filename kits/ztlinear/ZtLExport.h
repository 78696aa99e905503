#ifndef ZTLINEAR_ZTLEXPORT_H
#define ZTLINEAR_ZTLEXPORT_H

/// \file
/// Symbol visibility of the math kit. The kit is a shared library; its classes
/// stay visible even when a consumer builds with hidden default visibility.
/// A static build defines ZTLINEAR_STATIC_DEFINE, for the kit and its users,
/// which leaves the macro empty.
#if defined(ZTLINEAR_STATIC_DEFINE)
#define ZTLINEAR_EXPORT
#elif defined(_WIN32)
#if defined(ztlinear_EXPORTS)
#define ZTLINEAR_EXPORT __declspec(dllexport)
#else
#define ZTLINEAR_EXPORT __declspec(dllimport)
#endif
#else
#define ZTLINEAR_EXPORT __attribute__((visibility("default")))
#endif

#endif

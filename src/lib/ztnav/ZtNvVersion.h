/// \file
/// The version of the navigation library: macros for the headers a host
/// compiles against, functions for the library it runs with.
///
/// The macros say which headers a host was built with; ZtNvGetVersion and
/// ZtNvGetVersionString say which library the process loaded, so a host can
/// check at start that the two agree (a shared library updated under an
/// unchanged host, say). Versions follow major.minor.patch: the major
/// version changes with an incompatible change of the exported interface and
/// is the shared library's soname version. This header is where the version
/// is set; the build takes the project's version from it.
#ifndef ZTNAV_ZTNVVERSION_H
#define ZTNAV_ZTNVVERSION_H

#include "ztnav/ZtNvExport.h"

/// The major version.
#define ZTNAV_VERSION_MAJOR 0
/// The minor version.
#define ZTNAV_VERSION_MINOR 1
/// The patch version.
#define ZTNAV_VERSION_PATCH 0

/// The version as one number, major * 10000 + minor * 100 + patch (0.1.0 is
/// 100), for comparisons in preprocessor conditions.
#define ZTNAV_VERSION                                                                              \
    (ZTNAV_VERSION_MAJOR * 10000 + ZTNAV_VERSION_MINOR * 100 + ZTNAV_VERSION_PATCH)

/// The version as a string literal, "major.minor.patch" ("0.1.0"). The
/// build checks that it spells the three numbers above.
#define ZTNAV_VERSION_STRING "0.1.0"

/// The version of the library the process runs with, as "major.minor.patch":
/// the ZTNAV_VERSION_STRING of the headers it was built from. The string is
/// static; it is never freed.
ZTNAV_EXPORT const char* ZtNvGetVersionString();

/// The version of the library the process runs with as one number, major *
/// 10000 + minor * 100 + patch: the ZTNAV_VERSION of the headers it was built
/// from. A host built against these headers can compare it with
/// ZTNAV_VERSION.
ZTNAV_EXPORT int ZtNvGetVersion();

#endif

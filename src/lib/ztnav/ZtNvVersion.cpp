// The version of the library as it was built.
#include "ztnav/ZtNvVersion.h"

const char* ZtNvGetVersionString() { return ZTNAV_VERSION_STRING; }

int ZtNvGetVersion() { return ZTNAV_VERSION; }

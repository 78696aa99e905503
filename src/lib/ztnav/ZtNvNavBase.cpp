#include "ztnav/ZtNvNavBase.h"

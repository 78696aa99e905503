/// \file
/// Every public header of the navigation library and of its two kits.
#ifndef ZTNAV_ZTNAV_H
#define ZTNAV_ZTNAV_H

#include "ztlinear/ztlinear.h"
#include "ztutil/ztutil.h"

#include "ztnav/ZtNvCamera.h"
#include "ztnav/ZtNvExport.h"
#include "ztnav/ZtNvKeyDriver.h"
#include "ztnav/ZtNvMouseDriver.h"
#include "ztnav/ZtNvNavBase.h"
#include "ztnav/ZtNvNavDriver.h"
#include "ztnav/ZtNvNavigator.h"
#include "ztnav/ZtNvTool.h"
#include "ztnav/ZtNvTouchDriver.h"
#include "ztnav/ZtNvVersion.h"
#include "ztnav/ZtNvViewPoint.h"
#include "ztnav/ZtNvWheelDriver.h"
#include "ztnav/ZtNvXMLEnumTable.h"
#include "ztnav/ZtNvXMLKeywordTable.h"

#endif

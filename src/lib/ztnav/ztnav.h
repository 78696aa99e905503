// Every public header of the navigation library and of its two kits.
#ifndef ZTNAV_ZTNAV_H
#define ZTNAV_ZTNAV_H

#include "ztlinear/ztlinear.h"
#include "ztutil/ztutil.h"

#include "ztnav/ZtNvExport.h"
#include "ztnav/ZtNvCamera.h"
#include "ztnav/ZtNvTool.h"
#include "ztnav/ZtNvViewPoint.h"
#include "ztnav/ZtNvXMLKeywordTable.h"
#include "ztnav/ZtNvXMLEnumTable.h"
#include "ztnav/ZtNvNavBase.h"
#include "ztnav/ZtNvNavDriver.h"
#include "ztnav/ZtNvMouseDriver.h"
#include "ztnav/ZtNvKeyDriver.h"
#include "ztnav/ZtNvWheelDriver.h"
#include "ztnav/ZtNvNavigator.h"

#endif

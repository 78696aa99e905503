/// \file
/// Keyword tables for enumerations in XML view records.
///
/// An enumeration travels through XML as a keyword: "persp" for a
/// perspective camera, "navigator_walk" for the walk tool, and so on. This
/// header gathers, for hosts that want the same keywords, the table template
/// ZtNvXMLEnumTable (ztnav/ZtNvXMLKeywordTable.h) and the functions that add
/// the rows of each table of the format (ZtNvXMLFillKeywords, declared with
/// the classes whose records use them: the projection in ztnav/ZtNvCamera.h,
/// the camera mode, paradigm, tool, render style and lighting in
/// ztnav/ZtNvViewPoint.h).
///
///     ZtNvXMLEnumTable<ZtNvTool::Tool> tools;
///     ZtNvXMLFillKeywords(&tools);
///     const wchar_t* keyword = tools.FindKeyword(ZtNvTool::TOOL_NAVIGATOR_WALK);
///
/// The library's own units include the template header and their classes'
/// headers, never this one.
#ifndef ZTNAV_ZTNVXMLENUMTABLE_H
#define ZTNAV_ZTNVXMLENUMTABLE_H

#include "ztnav/ZtNvCamera.h"
#include "ztnav/ZtNvTool.h"
#include "ztnav/ZtNvViewPoint.h"
#include "ztnav/ZtNvXMLKeywordTable.h"

#endif

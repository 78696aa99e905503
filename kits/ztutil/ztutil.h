/// \file
/// The utility kit: component records, diagnostics, time, memory, strings,
/// pointer vectors, binary streams and the XML document stream.
#ifndef ZTUTIL_ZTUTIL_H
#define ZTUTIL_ZTUTIL_H

#include "ztutil/ZtUComponent.h"
#include "ztutil/ZtUError.h"
#include "ztutil/ZtUExport.h"
#include "ztutil/ZtUMemory.h"
#include "ztutil/ZtUStream.h"
#include "ztutil/ZtUString.h"
#include "ztutil/ZtUTime.h"
#include "ztutil/ZtUVoidPtrVector.h"
#include "ztutil/ZtUXMLDOMStream.h"

#endif

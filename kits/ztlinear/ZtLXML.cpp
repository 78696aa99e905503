// XML transfer of points, unit vectors and rotations on the utility kit's
// DOM stream. Each attribute is read with the current value as its default,
// so whatever is absent keeps its value.

#include "ztlinear/ZtLRotation3f.h"
#include "ztlinear/ZtLVec3f.h"
#include "ztutil/ZtUXMLDOMStream.h"

namespace {

// Transfers x, y, z; true when all three were written or found. Every
// attribute is transferred even after one fails.
bool SerialiseXYZ(ZtUXMLDOMStream* stream, double* x, double* y, double* z)
{
    bool okX = stream->SerialiseDouble(L"x", x, *x);
    bool okY = stream->SerialiseDouble(L"y", y, *y);
    bool okZ = stream->SerialiseDouble(L"z", z, *z);
    return okX && okY && okZ;
}

}  // namespace

bool ZtLPos3f::SerialiseXML(ZtUXMLDOMStream* stream)
{
    if (!stream) return false;
    return SerialiseXYZ(stream, &x, &y, &z);
}

bool ZtLUnitVec3f::SerialiseXML(ZtUXMLDOMStream* stream)
{
    if (!stream) return false;
    if (stream->IsWriting()) return SerialiseXYZ(stream, &v_.x, &v_.y, &v_.z);
    ZtLVec3f v(v_);
    bool ok = SerialiseXYZ(stream, &v.x, &v.y, &v.z);
    SetUnitValue(v);
    return ok;
}

bool ZtLRotation3f::SerialiseXML(ZtUXMLDOMStream* stream)
{
    if (!stream) return false;
    bool ok = stream->BeginElement(L"rotation", 1);
    if (ok) {
        bool okX = stream->SerialiseDouble(L"x", &q_[0], q_[0]);
        bool okY = stream->SerialiseDouble(L"y", &q_[1], q_[1]);
        bool okZ = stream->SerialiseDouble(L"z", &q_[2], q_[2]);
        bool okW = stream->SerialiseDouble(L"w", &q_[3], q_[3]);
        ok = okX && okY && okZ && okW;
    }
    stream->EndElement(L"rotation");
    return ok;
}

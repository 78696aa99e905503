// Fuzz target: arbitrary text loaded into the XML document stream and read
// as a viewpoint, a camera and a viewer.
//
// Besides the sanitizers' checks it asserts that reading is stable: the
// viewpoint read from the input, written out and read back, writes the same
// text again. A value that changes on its way through a file (a lost part,
// a keyword that reads as another value, a number that does not read back
// bit for bit) fails the run.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "ztnav/ZtNvCamera.h"
#include "ztnav/ZtNvViewPoint.h"
#include "ztutil/ZtUString.h"
#include "ztutil/ZtUXMLDOMStream.h"

namespace {

ZtUString WriteViewPoint(ZtNvViewPoint& vp, ZtUQXFileVersion::FileVersion version)
{
    ZtUXMLDOMStream out(ZtUXMLDOMStream::MODE_WRITE, version);
    vp.SerialiseXML(&out);
    ZtUString text;
    if (!out.SaveToString(&text)) {
        std::fprintf(stderr, "saving a written document failed\n");
        std::abort();
    }
    return text;
}

// A viewpoint holding every part with values unlike the defaults, as the
// target of a read that may only add to it.
ZtNvViewPoint FullViewPoint()
{
    ZtNvViewPoint vp;
    ZtNvCamera camera;
    camera.SetPosition(ZtLPos3f(1.0, 2.0, 3.0));
    camera.SetProjection(ZtNvCamera::PROJECTION_ORTHO);
    vp.SetCamera(camera);
    vp.SetViewer(ZtNvViewer());
    vp.SetWorldUpVector(ZtLUnitVec3f(0.0, 0.0, 1.0));
    vp.SetFocalDistance(4.0);
    vp.SetLinearSpeed(5.0);
    vp.SetAngularSpeed(0.5);
    vp.SetTool(ZtNvTool::TOOL_NAVIGATOR_FLY);
    vp.SetTiltLimits(-1.0, 1.0);
    vp.SetLighting(ZtNvViewPoint::LIGHTING_FULL);
    vp.SetRenderStyle(ZtNvViewPoint::RENDER_STYLE_WIREFRAME);
    vp.SetPreferredFov(0.7);
    vp.SetPrimitives(static_cast<ZtLPrimitiveTypes::Enum>(0x1F));
    return vp;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ZtNvViewPoint::Initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);

    // A viewpoint, read into an empty one and into one holding every part.
    ZtUXMLDOMStream in(ZtUXMLDOMStream::MODE_READ);
    in.LoadFromString(text, size);
    ZtNvViewPoint vp;
    vp.SerialiseXML(&in);

    ZtUXMLDOMStream inFull(ZtUXMLDOMStream::MODE_READ);
    inFull.LoadFromString(text, size);
    ZtNvViewPoint full = FullViewPoint();
    full.SerialiseXML(&inFull);
    if ((full.GetParts() & ZtNvViewPoint::PART_ALL) != ZtNvViewPoint::PART_ALL) {
        std::fprintf(stderr, "reading dropped a part from the target\n");
        std::abort();
    }

    // A camera and a viewer directly under the root.
    ZtUXMLDOMStream inParts(ZtUXMLDOMStream::MODE_READ);
    inParts.LoadFromString(text, size);
    ZtNvCamera camera;
    camera.SerialiseXML(&inParts);
    ZtNvViewer viewer;
    viewer.SerialiseXML(&inParts);

    // Stability: write, read back, write again.
    const ZtUString first = WriteViewPoint(vp, in.GetVersion());
    ZtUXMLDOMStream again(ZtUXMLDOMStream::MODE_READ);
    if (!again.LoadFromString(first.GetString(), first.GetLength())) {
        std::fprintf(stderr, "a written document does not load:\n%s\n", first.GetString());
        std::abort();
    }
    ZtNvViewPoint back;
    back.SerialiseXML(&again);
    const ZtUString second = WriteViewPoint(back, again.GetVersion());
    if (first != second) {
        std::fprintf(stderr, "viewpoint changed on its way through a file:\n%s\n---\n%s\n",
                     first.GetString(), second.GetString());
        std::abort();
    }
    return 0;
}

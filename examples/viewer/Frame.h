// What one picture of the viewer shows: the host (Host::MakeFrame) fills it
// from the navigator's viewpoint, the renderer draws it. Free of GL so that
// the host compiles and runs without a renderer.
#ifndef ZTNAV_VIEWER_FRAME_H
#define ZTNAV_VIEWER_FRAME_H

#include "ztlinear/ZtLBox2f.h"
#include "ztlinear/ZtLVec3f.h"
#include "ztnav/ZtNvCamera.h"
#include "ztnav/ZtNvViewPoint.h"

namespace viewer {

struct Frame
{
    ZtNvCamera camera;  // the camera to render with (the viewpoint's render camera)
    ZtNvViewPoint::RenderStyle style = ZtNvViewPoint::RENDER_STYLE_SHADED;
    ZtNvViewPoint::Lighting lighting = ZtNvViewPoint::LIGHTING_HEADLIGHT;
    // Third person: the avatar stands at the eye camera.
    bool drawAvatar = false;
    ZtNvCamera eye;
    ZtNvViewer viewer;
    // The zoom box's rubber band, in fractions of the view.
    bool drawBand = false;
    ZtLBox2f band;
    // The point a gesture orbits about (picked at its press), while it does
    // and while it lies ahead of the render camera: the world point and
    // where the picture shows it, in fractions of the view.
    bool drawCentre = false;
    ZtLPos3f centre;
    ZtLPos2f centreOnScreen;
};

}  // namespace viewer

#endif

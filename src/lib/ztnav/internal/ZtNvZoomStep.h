/// \file
/// The zoom step about a scene point that keeps the point where it is in the
/// picture: shared by the zoom to the cursor (wheel and mouse) and the
/// two-finger pinch. Part of the library's own sources, never installed.
#ifndef ZTNAV_INTERNAL_ZTNVZOOMSTEP_H
#define ZTNAV_INTERNAL_ZTNVZOOMSTEP_H

#include <cfloat>
#include <cmath>

#include "ztnav/ZtNvCamera.h"
#include "ztnav/ZtNvNavBase.h"
#include "ztnav/ZtNvViewPoint.h"
#include "ztnav/internal/ZtNvNumbers.h"

namespace ZtNvZoomStep {

using ZtNvNumbers::IsFinite;

// Whether `vp` is rendered from a camera behind a third-person avatar
// rather than from the eye (ZtNvViewPoint::GetRenderCamera).
inline bool RendersFromBehind(const ZtNvViewPoint& vp)
{
    return vp.HasPart(ZtNvViewPoint::PART_VIEWER) &&
           vp.GetViewer().GetCameraMode() == ZtNvViewer::CAMERA_MODE_THIRD;
}

// What a zoom step made of the camera.
enum StepResult
{
    STEP_MADE,      // the camera is moved
    STEP_AT_LEAST,  // a step in from the minimum distance or nearer: nothing
    STEP_UNUSABLE   // the numbers overflow: nothing
};

// The zoom step by the factor k about `target`, applied to the render
// camera *camera. Perspective: the eye is scaled about the target by k,
// never nearer to it than the engine's minimum cursor distance (read only
// for a step in); *applied is the factor used. Orthographic: the view height
// is scaled by k and the eye slides in its own plane so that the target
// keeps its place.
inline StepResult ZoomStep(const ZtNvNavBase* nav, ZtNvCamera* camera, const ZtLPos3f& target,
                           double k, double* applied)
{
    const ZtLPos3f eye = camera->GetPosition();
    if (camera->GetProjection() == ZtNvCamera::PROJECTION_ORTHO) {
        const ZtLVec3f view = camera->ViewDir().GetNormalized();
        const ZtLVec3f offset = target - eye;
        const ZtLVec3f across = offset - view * offset.Dot(view);
        const ZtLPos3f moved = eye + across * (1.0 - k);
        const double height = camera->GetHeightField() * k;
        if (!IsFinite(moved) || !IsFinite(height)) return STEP_UNUSABLE;
        camera->SetPosition(moved);
        camera->SetHeightField(height);
        *applied = k;
        return STEP_MADE;
    }
    const ZtLVec3f away = eye - target;
    if (k < 1.0) {
        // The distance itself is taken only when the step would end nearer
        // than the minimum.
        const double m = nav->GetMinimumCursorDistance();
        const double d2 = away.Length2();
        // At the minimum up to rounding (where the last step in left it)
        // counts as at the minimum.
        if (!(d2 > m * m * (1.0 + 8.0 * DBL_EPSILON))) return STEP_AT_LEAST;
        if (k * k * d2 < m * m) k = m / std::sqrt(d2);
    }
    const ZtLPos3f moved = target + away * k;
    if (!IsFinite(moved)) return STEP_UNUSABLE;
    camera->SetPosition(moved);
    *applied = k;
    return STEP_MADE;
}

// The focal distance after a step by the factor `applied`: scaled with the
// eye in perspective, kept in orthographic.
inline double FocalAfter(const ZtNvCamera& camera, double f, double applied)
{
    return camera.GetProjection() == ZtNvCamera::PROJECTION_ORTHO ? f : f * applied;
}

}  // namespace ZtNvZoomStep

#endif

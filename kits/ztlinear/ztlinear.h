#ifndef ZTLINEAR_ZTLINEAR_H
#define ZTLINEAR_ZTLINEAR_H

/// \file
/// ztlinear: the math kit. Small value types of doubles, no allocation.
///
/// Conventions that hold for every type of the kit:
///
/// - Units: lengths in world units, angles in radians.
/// - Right-handed world. A positive rotation about an axis is counter-clockwise
///   seen from the tip of the axis: the quarter turn about +Z takes +X to +Y.
/// - Row vectors. A vector or point is a row and is transformed as v * M.
///   The rows of the matrix of a rotation are the images of local X, Y, Z.
/// - Composition order: "A then B" is A * B, because v * (A * B) = (v * A) * B.
///   For rotations, matrices and transforms: a *= b and a.MultRight(b) give
///   a then b; a.MultLeft(b) gives b then a.
/// - Rotations (ZtLRotation3f) are unit quaternions stored as (x, y, z, w),
///   identity (0, 0, 0, 1). Building and composing keeps them unit length, so
///   long chains of compositions do not drift.
/// - ZtLRotation2f: positive angles are counter-clockwise, from +x to +y.
/// - Frusta (ZtLFrustum3f) are built camera-local: the eye at the origin
///   looking along -Z with +Y up. GetMatrix maps the view volume to normalised
///   device coordinates -1..1 in x, y and z (near plane z = -1, far plane
///   z = +1) with perspective division.
/// - Comparisons with == are exact. Geometric decisions use only the two
///   tolerances of ZtLVec (GetResop 1e-12, GetResnor 1e-9); apart from them the
///   algorithms only guard against rounding (e.g. a vector or quaternion that
///   is unit length up to a few rounding steps is kept bit for bit when
///   normalised again).
/// - Nothing throws; degenerate input gives the documented fallback (a zero
///   vector stays zero when normalised, a singular inverse is the identity).

#include "ztlinear/ZtLBox2f.h"
#include "ztlinear/ZtLBox3f.h"
#include "ztlinear/ZtLExport.h"
#include "ztlinear/ZtLFrustum3f.h"
#include "ztlinear/ZtLLine3f.h"
#include "ztlinear/ZtLMatrix.h"
#include "ztlinear/ZtLPlane3f.h"
#include "ztlinear/ZtLPrimitiveTypes.h"
#include "ztlinear/ZtLRotation2f.h"
#include "ztlinear/ZtLRotation3f.h"
#include "ztlinear/ZtLTransform3f.h"
#include "ztlinear/ZtLVec.h"
#include "ztlinear/ZtLVec2f.h"
#include "ztlinear/ZtLVec3f.h"
#include "ztlinear/ZtLViewCriteria.h"

#endif

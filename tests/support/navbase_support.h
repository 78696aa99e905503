// Shared helpers of the navigation engine tests: camera and view builders,
// an engine that counts animation stops, and recording callbacks.
#ifndef NAVBASE_SUPPORT_H
#define NAVBASE_SUPPORT_H

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ztlinear_test_util.h"
#include "ztnav/ZtNvCamera.h"
#include "ztnav/ZtNvNavBase.h"
#include "ztnav/ZtNvViewPoint.h"

namespace nbtest {

using ztltest::kPi;
using ztltest::PosNear;
using ztltest::VecNear;

// A perspective camera at `eye` looking along `dir` with `up` as up
// reference; the clip planes are the camera defaults.
inline ZtNvCamera MakeCamera(const ZtLPos3f& eye, const ZtLVec3f& dir,
                             const ZtLVec3f& up = ZtLVec3f(0, 1, 0))
{
    ZtNvCamera c;
    c.SetPosition(eye);
    c.Align(dir, up);
    return c;
}

// Rolls a camera by `a` about its own view direction (a > 0 leans the up
// vector to the right).
inline void Roll(ZtNvCamera* c, double a) { *c->EditRotation() *= ZtLRotation3f(c->ViewDir(), a); }

// A viewpoint holding the camera and, when given, a focal distance and a
// world-up vector.
inline ZtNvViewPoint MakeView(const ZtNvCamera& c, double focal = -1.0, bool worldUp = false)
{
    ZtNvViewPoint vp;
    vp.SetCamera(c);
    if (focal >= 0.0) vp.SetFocalDistance(focal);
    if (worldUp) vp.SetWorldUpVector(ZtLUnitVec3f(0, 1, 0));
    return vp;
}

// The focal point of a view: eye + view direction * focal distance.
inline ZtLPos3f FocalPoint(const ZtNvViewPoint& vp)
{
    const ZtNvCamera& c = vp.GetCamera();
    return c.GetPosition() + c.ViewDir() * vp.GetFocalDistance();
}

inline double QuatNorm(const ZtLRotation3f& r)
{
    const double* q = r.GetValue();
    return std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
}

// An engine whose animation stops are counted.
class CountingNav : public ZtNvNavBase
{
public:
    int kills = 0;

protected:
    void KillAnimation() override { ++kills; }
};

// Records every callback in one log, in call order.
struct Recorder
{
    std::vector<std::string> log;
    std::vector<ZtNvViewPoint> lastViews;  // snapshot handed to each view-changed call
    std::vector<int> flags;                // flag handed to each view-correct call

    int Count(const std::string& entry) const
    {
        int n = 0;
        for (const std::string& s : log)
            if (s == entry) ++n;
        return n;
    }
};

// A named view-changed registration that logs into a shared recorder.
struct Tag
{
    Recorder* rec;
    std::string name;
};

inline void LogChanged(ZtNvNavBase*, const ZtNvViewPoint& last, void* data)
{
    Tag* t = static_cast<Tag*>(data);
    t->rec->log.push_back(t->name);
    t->rec->lastViews.push_back(last);
}

inline void LogCorrect(const ZtNvViewPoint&, ZtNvViewPoint*, int flag, void* data)
{
    Recorder* r = static_cast<Recorder*>(data);
    r->log.push_back("correct");
    r->flags.push_back(flag);
}

}  // namespace nbtest

#endif

// The engine decides at the end of every outermost edit cycle whether the
// clip planes need fitting: it leaves them when its own last fit would give
// the planes the view already has. Whatever a cycle changes that the fit
// reads (the eye, the planes themselves, the avatar, the scene box and the
// settings, a host's fitting hook) must bring the fit back.
#include <functional>

#include <gtest/gtest.h>

#include "double_bits.h"
#include "navbase_support.h"

using namespace nbtest;
using ztnav_test::Bits;

namespace {

// A change made after the engine has fitted the current view.
struct FitCase
{
    const char* name;
    std::function<void(ZtNvNavBase*)> change;
};

// A scene at depths 1 to 10 seen with a near/far ratio of at least 0.5, so
// that the near plane is pushed out to half the far one (where a
// third-person avatar would hold it nearer), fitted by the engine.
void FittedView(ZtNvNavBase* nav)
{
    nav->SetMinZRatio(0.5);
    nav->SetBoundingBox(ZtLBox3f(-1, -1, -9, 1, 1, 0));
    nav->SetViewPoint(MakeView(MakeCamera(ZtLPos3f(0, 0, 1), ZtLVec3f(0, 0, -1))));
}

TEST(NavBaseClipFit, EveryInputOfTheFitChangedAfterItBringsTheFitBack)
{
    const FitCase cases[] = {
        {"planes set by hand",
         [](ZtNvNavBase* n) {
             ZtNvCamera* c = n->BeginEditing()->EditCamera();
             c->SetNear(0.5);
             c->SetFar(500.0);
             n->EndEditing(0);
         }},
        {"eye moved by hand",
         [](ZtNvNavBase* n) {
             n->BeginEditing()->EditCamera()->SetPosition(ZtLPos3f(0, 0, 20));
             n->EndEditing(0);
         }},
        {"third-person avatar added",
         [](ZtNvNavBase* n) {
             ZtNvViewer viewer;
             viewer.SetCameraMode(ZtNvViewer::CAMERA_MODE_THIRD);
             n->BeginEditing()->SetViewer(viewer);
             n->EndEditing(0);
         }},
        {"scene box", [](ZtNvNavBase* n) { n->SetBoundingBox(ZtLBox3f(-3, -3, -3, 3, 3, 3)); }},
        {"scene box and speeds",
         [](ZtNvNavBase* n) { n->SetAndCalcDefault(ZtLBox3f(-3, -3, -3, 3, 3, 3)); }},
        {"near mode",
         [](ZtNvNavBase* n) { n->SetNearDistanceAdjustMode(ZtNvCamera::ADJUST_FIXED, 0.25); }},
        {"far mode",
         [](ZtNvNavBase* n) { n->SetFarDistanceAdjustMode(ZtNvCamera::ADJUST_FIXED, 80.0); }},
        {"near/far ratio", [](ZtNvNavBase* n) { n->SetMinZRatio(0.75); }},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        ZtNvNavBase nav;
        FittedView(&nav);
        c.change(&nav);
        // What a fresh fit of the view as it is now gives.
        ZtNvViewPoint expected = nav.GetViewPoint();
        nav.AdjustClipPlanes(&expected);
        const ZtNvCamera& now = nav.GetViewPoint().GetCamera();
        EXPECT_EQ(Bits(expected.GetCamera().GetNear()), Bits(now.GetNear()));
        EXPECT_EQ(Bits(expected.GetCamera().GetFar()), Bits(now.GetFar()));

        // The same change without auto clipping leaves other planes: the
        // case would show a fit left out.
        ZtNvNavBase unfitted;
        FittedView(&unfitted);
        unfitted.SetAutoClipping(0);
        c.change(&unfitted);
        const ZtNvCamera& stale = unfitted.GetViewPoint().GetCamera();
        EXPECT_FALSE(stale.GetNear() == now.GetNear() && stale.GetFar() == now.GetFar());
    }
}

TEST(NavBaseClipFit, HookInstalledAfterTheEnginesFitIsCalledAtTheNextClose)
{
    ZtNvNavBase nav;
    FittedView(&nav);
    int calls = 0;
    nav.SetAdjustClipPlanesCB(
        [](const ZtNvNavBase*, ZtNvViewPoint* view, void* data) {
            ++*static_cast<int*>(data);
            view->EditCamera()->SetNear(0.125);
        },
        &calls);
    nav.SetLighting(ZtNvViewPoint::LIGHTING_FULL);
    EXPECT_EQ(1, calls);
    EXPECT_EQ(0.125, nav.GetViewPoint().GetCamera().GetNear());

    // Without the hook again, the engine's own fit returns.
    nav.SetAdjustClipPlanesCB(nullptr, nullptr);
    nav.SetLighting(ZtNvViewPoint::LIGHTING_HEADLIGHT);
    EXPECT_DOUBLE_EQ(10 * 1.001 * 0.5, nav.GetViewPoint().GetCamera().GetNear());
}

}  // namespace

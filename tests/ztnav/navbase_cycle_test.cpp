// The engine's state, edit cycle, callbacks, whole-view operations,
// settings, Require operations and scene distances.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "navbase_support.h"

using namespace nbtest;
typedef ZtNvViewPoint VP;

namespace {

// The exact set of parts of a new or reset view. It is compared for equality, so a stray viewer,
// speed, focal distance or world-up vector makes the test fail.
const unsigned kResetParts =
    VP::PART_CAMERA | VP::PART_TOOL | VP::PART_LIGHTING | VP::PART_RENDER_STYLE;

// A callback whose data carries an action run after it logs itself.
struct Actor
{
    // Not owned. The engine gets only a pointer to the actor, so the recorder and the actor must
    // both live as long as the registration can be called.
    Recorder* rec;
    std::string name;
    std::function<void(ZtNvNavBase*)> action;
};

// The name and a copy of the snapshot are recorded before the action runs. Whatever the action
// triggers is therefore logged after its cause, and the recorded view cannot be altered by it. An
// empty action makes this a plain logger.
void ActChanged(ZtNvNavBase* nav, const ZtNvViewPoint& last, void* data)
{
    Actor* a = static_cast<Actor*>(data);
    a->rec->log.push_back(a->name);
    a->rec->lastViews.push_back(last);
    if (a->action) a->action(nav);
}

// Changes the view in one cycle of its own (a lighting the view does not
// have yet).
void Touch(ZtNvNavBase* nav)
{
    // The value differs from the current one whatever that is: headlight becomes full, full
    // becomes user, user becomes full. This matters because a cycle that ends with the view it
    // began with notifies nobody.
    nav->SetLighting(nav->GetLighting() == VP::LIGHTING_FULL ? VP::LIGHTING_USER
                                                             : VP::LIGHTING_FULL);
}

// Installed as the host's fitting hook, this logs the call and leaves the planes as they are, so a
// test can tell its calls from a fit made by the engine.
void LogClip(const ZtNvNavBase*, ZtNvViewPoint*, void* data)
{
    static_cast<Recorder*>(data)->log.push_back("clip");
}

}  // namespace

// ----------------------------------------------------------------------------
// Construction and defaults
// ----------------------------------------------------------------------------

TEST(NavBaseState, NewEngineHoldsTheResetViewAndTheDefaults)
{
    // No box, view or setting is given here, so the values below are the starting point that other
    // tests rely on, such as near 1 and far 10 before any scene is known.
    ZtNvNavBase nav;
    EXPECT_TRUE(nav.GetBoundingBox().IsEmpty());
    EXPECT_EQ(1.0, nav.GetDefaultLinearSpeed());
    EXPECT_DOUBLE_EQ(kPi / 4, nav.GetDefaultAngularSpeed());
    EXPECT_EQ(0, nav.IsEditing());
    // No edit cycle has left a snapshot yet, so the last view is a viewpoint without a single
    // part.
    EXPECT_EQ(0u, nav.GetLastView().GetParts());

    const ZtNvViewPoint& vp = nav.GetViewPoint();
    EXPECT_EQ(kResetParts, vp.GetParts());
    const ZtNvCamera& c = vp.GetCamera();
    EXPECT_EQ(ZtNvCamera::PROJECTION_PERSP, c.GetProjection());
    EXPECT_EQ(ZtLPos3f(0, 0, 1), c.GetPosition());
    EXPECT_TRUE(c.GetRotation() == ZtLRotation3f());
    // Fitted for an empty scene.
    EXPECT_EQ(1.0, c.GetNear());
    EXPECT_EQ(10.0, c.GetFar());
    EXPECT_EQ(ZtNvTool::TOOL_NONE, vp.GetTool());
    EXPECT_EQ(VP::LIGHTING_HEADLIGHT, vp.GetLighting());
    EXPECT_EQ(VP::RENDER_STYLE_PREVIEW, vp.GetRenderStyle());

    EXPECT_EQ(1, nav.IsAutoClipping());
    EXPECT_EQ(1, nav.IsAutoCorrectProjection());
    EXPECT_EQ(0.001, nav.GetMinZRatio());
    EXPECT_EQ(ZtNvCamera::ADJUST_AUTO, nav.GetNearDistanceAdjustMode());
    EXPECT_EQ(ZtNvCamera::ADJUST_AUTO, nav.GetFarDistanceAdjustMode());
    EXPECT_EQ(0.0, nav.GetNearDistanceHint());
    EXPECT_EQ(0.0, nav.GetFarDistanceHint());
    EXPECT_EQ(0.25, nav.GetStraightenAngle());
    EXPECT_EQ(0.0, nav.GetExternalAspectRatio());
    EXPECT_EQ(ZtLVec3f(0, 1, 0), nav.GetDefaultWorldUpVector().GetVec());
    EXPECT_EQ(1, static_cast<int>(nav.GetDefaultTool()));
    EXPECT_EQ(1, static_cast<int>(nav.GetDefaultWorldUpTool()));
    EXPECT_EQ(VP::LIGHTING_HEADLIGHT, nav.GetDefaultLighting());
    EXPECT_EQ(VP::RENDER_STYLE_PREVIEW, nav.GetDefaultRenderStyle());
    ZtNvViewer expectedViewer;
    // The engine's default viewer differs from a newly constructed one only in its radius, which
    // is zero.
    expectedViewer.SetRadius(0.0);
    EXPECT_TRUE(nav.GetDefaultViewer() == expectedViewer);
    double lo = 0, hi = 0;
    nav.GetDefaultTiltLimits(&lo, &hi);
    // The limits stop 0.001 radians short of straight up and straight down, at about 1.5698, where
    // the horizontal direction of the view would be undefined.
    EXPECT_DOUBLE_EQ(-(kPi / 2 - 0.001), lo);
    EXPECT_DOUBLE_EQ(kPi / 2 - 0.001, hi);
}

// Initialisation is counted: two calls need two calls of Terminate, and the components underneath
// stay up until the last of them.
TEST(NavBaseState, ComponentBringsUpTheViewPoint)
{
    // An assertion, because the counts below make sense only if nothing else in this process has
    // the component initialised.
    ASSERT_EQ(0, ZtNvNavBase::IsInitialised());
    ZtNvNavBase::Initialise();
    ZtNvNavBase::Initialise();
    EXPECT_EQ(1, ZtNvNavBase::IsInitialised());
    EXPECT_EQ(1, ZtNvViewPoint::IsInitialised());
    EXPECT_EQ(1, ZtNvCamera::IsInitialised());
    ZtNvNavBase::Terminate();
    // The first Terminate only takes back the second Initialise, so the viewpoint component must
    // still be available.
    EXPECT_EQ(1, ZtNvViewPoint::IsInitialised());
    ZtNvNavBase::Terminate();
    EXPECT_EQ(0, ZtNvNavBase::IsInitialised());
    EXPECT_EQ(0, ZtNvViewPoint::IsInitialised());
}

TEST(NavBaseState, CopyHasItsOwnCallbackListWithTheSameEntries)
{
    Recorder rec;
    Tag a{&rec, "A"};
    ZtNvNavBase nav;
    nav.AddViewChangedCB(LogChanged, &a);
    nav.SetDefaultLinearSpeed(4.0);

    // The copied entry carries the same function and the same data pointer, so both engines write
    // to one recorder and the counts below add up over both of them.
    ZtNvNavBase copy(nav);
    EXPECT_EQ(4.0, copy.GetDefaultLinearSpeed());
    Touch(&copy);
    EXPECT_EQ(1, rec.Count("A"));
    // Removing the entry from the copy must leave the list of the source alone, which the next
    // change of the source shows by raising the count to 2.
    EXPECT_EQ(1, copy.RemoveViewChangedCB(LogChanged, &a));
    Touch(&nav);
    EXPECT_EQ(2, rec.Count("A"));

    // Assignment is checked apart from copy construction. The source has been through a cycle by
    // now, so its last view holds a real snapshot to compare.
    ZtNvNavBase assigned;
    assigned = nav;
    EXPECT_TRUE(assigned.GetViewPoint() == nav.GetViewPoint());
    EXPECT_TRUE(assigned.GetLastView() == nav.GetLastView());
    Touch(&assigned);
    EXPECT_EQ(3, rec.Count("A"));
}

// ----------------------------------------------------------------------------
// The edit cycle
// ----------------------------------------------------------------------------

TEST(NavBaseCycle, EndOfCycleFitsThenCorrectsThenAppliesToolRulesThenNotifies)
{
    ZtNvNavBase nav;
    Recorder rec;
    // Both variables start with the opposite of the value expected later, so a callback that never
    // runs cannot pass the checks by accident.
    ZtNvCamera::Projection atCorrect = ZtNvCamera::PROJECTION_PERSP;
    ZtNvCamera::Projection atChanged = ZtNvCamera::PROJECTION_ORTHO;
    // The hook is a lambda without captures, so the recorder and the place for the result have to
    // reach it through the data pointer.
    struct Seen
    {
        Recorder* rec;
        ZtNvCamera::Projection* atCorrect;
    } seen{&rec, &atCorrect};
    Actor changed{&rec, "changed", [&](ZtNvNavBase* n) {
                      atChanged = n->GetViewPoint().GetCamera().GetProjection();
                  }};
    nav.SetAdjustClipPlanesCB(LogClip, &rec);
    nav.SetViewCorrectCB(
        [](const ZtNvViewPoint&, ZtNvViewPoint* view, int, void* data) {
            Seen* s = static_cast<Seen*>(data);
            s->rec->log.push_back("correct");
            *s->atCorrect = view->GetCamera().GetProjection();
            view->SetRenderStyle(VP::RENDER_STYLE_SHADED);  // a host correction
        },
        &seen);
    nav.AddViewChangedCB(ActChanged, &changed);

    // Three changes are made in one cycle: an orthographic projection, a roll, and a tool that
    // allows neither. Nothing may run before the close, as the empty log shows.
    ZtNvViewPoint* vp = nav.BeginEditing();
    vp->EditCamera()->SetProjection(ZtNvCamera::PROJECTION_ORTHO);
    Roll(vp->EditCamera(), 0.4);
    vp->SetTool(ZtNvTool::TOOL_NAVIGATOR_WALK);
    EXPECT_TRUE(rec.log.empty());
    nav.EndEditing(0);

    // The second fit is the projection conversion that walking demands.
    EXPECT_EQ((std::vector<std::string>{"clip", "correct", "clip", "changed"}), rec.log);
    // The correction hook still sees the orthographic view because the rules of the tool are
    // applied after it. The view-changed callback comes last and sees the perspective one.
    EXPECT_EQ(ZtNvCamera::PROJECTION_ORTHO, atCorrect);
    EXPECT_EQ(ZtNvCamera::PROJECTION_PERSP, atChanged);
    EXPECT_NEAR(0.0, nav.CalcRollWorld(), 1e-9);
    // The host's correction is made in the view itself and survives the steps that follow it.
    EXPECT_EQ(VP::RENDER_STYLE_SHADED, nav.GetRenderStyle());
}

// Cycles nest, and only the close that matches the first opening runs the closing steps.
// Operations such as DollyLocalDist open and close a cycle of their own, which counts as an inner
// one here.
TEST(NavBaseCycle, OnlyTheOutermostCycleNotifiesWithTheOuterSnapshot)
{
    ZtNvNavBase nav;
    Recorder rec;
    Tag a{&rec, "A"};
    nav.AddViewChangedCB(LogChanged, &a);

    nav.BeginEditing();
    nav.EndEditing(0);
    EXPECT_TRUE(rec.log.empty()) << "a cycle without a change notifies nobody";

    ZtNvViewPoint* vp = nav.BeginEditing();
    vp->SetLighting(VP::LIGHTING_FULL);
    ZtNvViewPoint* inner = nav.BeginEditing();
    // The inner opening hands out the same view, so edits made through either pointer go to one
    // place.
    EXPECT_EQ(vp, inner);
    inner->SetRenderStyle(VP::RENDER_STYLE_WIREFRAME);
    nav.DollyLocalDist(0.5);
    nav.EndEditing(0);
    EXPECT_TRUE(rec.log.empty());
    EXPECT_EQ(1, nav.IsEditing());
    nav.EndEditing(0);

    ASSERT_EQ((std::vector<std::string>{"A"}), rec.log);
    // The snapshot dates from the outer opening, so it shows none of the three changes: neither
    // the lighting and the style set by hand nor the move of the eye.
    const ZtNvViewPoint& last = rec.lastViews[0];
    EXPECT_EQ(VP::LIGHTING_HEADLIGHT, last.GetLighting());
    EXPECT_EQ(VP::RENDER_STYLE_PREVIEW, last.GetRenderStyle());
    EXPECT_EQ(ZtLPos3f(0, 0, 1), last.GetCamera().GetPosition());
    EXPECT_TRUE(last == nav.GetLastView());
    EXPECT_EQ(0, nav.IsEditing());
}

TEST(NavBaseCycle, UnmatchedClosesAreIgnored)
{
    ZtNvNavBase nav;
    Recorder rec;
    Tag a{&rec, "A"};
    nav.AddViewChangedCB(LogChanged, &a);

    // Surplus closes must not be remembered. If they drove the nesting count below zero, the next
    // opening would not count as the outermost one and its changes would go unreported.
    nav.EndEditing(0);
    nav.EndEditing(0);
    EXPECT_EQ(0, nav.IsEditing());

    // A callback that closes a cycle it never opened.
    Actor closer{&rec, "closer", [](ZtNvNavBase* n) { n->EndEditing(0); }};
    nav.AddViewChangedCB(ActChanged, &closer);
    Touch(&nav);
    EXPECT_EQ((std::vector<std::string>{"closer", "A"}), rec.log);
    EXPECT_EQ(0, nav.IsEditing());
    nav.RemoveViewChangedCB(ActChanged, &closer);

    // Later cycles still open, snapshot and notify normally.
    rec.log.clear();
    rec.lastViews.clear();
    ZtNvViewPoint* vp = nav.BeginEditing();
    EXPECT_EQ(1, nav.IsEditing());
    // Remembered so that the new value is certain to differ and the snapshot can be checked
    // against it. This shows that the stray closes have left the snapshot mechanism intact.
    const VP::Lighting before = vp->GetLighting();
    vp->SetLighting(before == VP::LIGHTING_NONE ? VP::LIGHTING_USER : VP::LIGHTING_NONE);
    nav.EndEditing(0);
    ASSERT_EQ((std::vector<std::string>{"A"}), rec.log);
    EXPECT_EQ(before, rec.lastViews[0].GetLighting());
    EXPECT_EQ(0, nav.IsEditing());
}

// A callback may open a cycle and leave it to the host to close. The engine must not close it
// along with the cycle that is being reported.
TEST(NavBaseCycle, CycleLeftOpenByACallbackStaysOpen)
{
    ZtNvNavBase nav;
    Recorder rec;
    bool opened = false;
    // The flag lets the callback open a cycle only once. It is called again when that cycle
    // closes, and without the flag it would leave a further one open.
    Actor opener{&rec, "opener", [&opened](ZtNvNavBase* n) {
                     if (opened) return;
                     opened = true;
                     n->BeginEditing()->SetRenderStyle(VP::RENDER_STYLE_SHADED);
                 }};
    nav.AddViewChangedCB(ActChanged, &opener);

    Touch(&nav);
    EXPECT_EQ(1, rec.Count("opener"));
    EXPECT_EQ(1, nav.IsEditing()) << "the callback's cycle is still open";

    // Its close is now the outermost one: it reports the callback's change.
    nav.EndEditing(0);
    EXPECT_EQ(0, nav.IsEditing());
    ASSERT_EQ(2, rec.Count("opener"));
    EXPECT_EQ(VP::RENDER_STYLE_SHADED, nav.GetViewPoint().GetRenderStyle());
    // The second report starts from the view before the callback's edit, so the host sees the
    // change of style as a change of its own and not as part of the first one.
    EXPECT_EQ(VP::RENDER_STYLE_PREVIEW, rec.lastViews[1].GetRenderStyle());
}

// An operation that opens and closes its cycle within a callback is an inner cycle of the one
// being closed. It changes the view, but it causes neither a second correction nor another round
// of notifications, which could otherwise repeat without end.
TEST(NavBaseCycle, CallbacksThatCallTheEngineOnlyNest)
{
    ZtNvNavBase nav;
    Recorder rec;
    int corrections = 0;
    nav.SetViewCorrectCB(
        [](const ZtNvViewPoint&, ZtNvViewPoint*, int, void* data) { ++*static_cast<int*>(data); },
        &corrections);
    Actor mover{&rec, "mover", [](ZtNvNavBase* n) {
                    EXPECT_EQ(1, n->IsEditing());
                    n->PanRightLocalDist(2.0);
                }};
    nav.AddViewChangedCB(ActChanged, &mover);

    Touch(&nav);
    EXPECT_EQ(1, rec.Count("mover"));
    EXPECT_EQ(1, corrections);
    // The eye started at (0, 0, 1), and the pan of 2 to the right was made exactly once.
    EXPECT_EQ(ZtLPos3f(2, 0, 1), nav.GetViewPoint().GetCamera().GetPosition());

    // The next cycle's snapshot already holds the callback's move.
    nav.RemoveViewChangedCB(ActChanged, &mover);
    Tag a{&rec, "A"};
    nav.AddViewChangedCB(LogChanged, &a);
    Touch(&nav);
    // The first entry was recorded by the mover and the second by the plain logger. No
    // notification reported the move as such, so a listener finds it only in the next snapshot or
    // in the current view.
    ASSERT_EQ(2u, rec.lastViews.size());
    EXPECT_EQ(ZtLPos3f(2, 0, 1), rec.lastViews[1].GetCamera().GetPosition());
}

// ----------------------------------------------------------------------------
// The view-changed list
// ----------------------------------------------------------------------------

TEST(NavBaseCallbacks, CalledNewestFirstWithDuplicatesAndRemovedNewestFirst)
{
    ZtNvNavBase nav;
    Recorder rec;
    Tag a{&rec, "A"}, b{&rec, "B"}, a2{&rec, "A2"};

    nav.AddViewChangedCB(LogChanged, &a);
    nav.AddViewChangedCB(LogChanged, &b);
    nav.AddViewChangedCB(LogChanged, &a);
    nav.AddViewChangedCB(LogChanged, &a2);  // same function, other data
    Touch(&nav);
    EXPECT_EQ((std::vector<std::string>{"A2", "A", "B", "A"}), rec.log);

    // The newest (A) goes first: B then comes before the remaining A.
    EXPECT_EQ(1, nav.RemoveViewChangedCB(LogChanged, &a));
    rec.log.clear();
    Touch(&nav);
    EXPECT_EQ((std::vector<std::string>{"A2", "B", "A"}), rec.log);

    EXPECT_EQ(1, nav.RemoveViewChangedCB(LogChanged, &a));
    // Both registrations of this pair are gone, so there is nothing to remove and the answer is 0.
    EXPECT_EQ(0, nav.RemoveViewChangedCB(LogChanged, &a));
    // The data pointer is registered, but with another function. Both halves must match, and the
    // entry for B has to remain.
    EXPECT_EQ(0, nav.RemoveViewChangedCB(ActChanged, &b));
    rec.log.clear();
    Touch(&nav);
    EXPECT_EQ((std::vector<std::string>{"A2", "B"}), rec.log);

    // A null function is kept (so it can be removed) but never called.
    nav.AddViewChangedCB(nullptr, &a);
    rec.log.clear();
    Touch(&nav);
    EXPECT_EQ((std::vector<std::string>{"A2", "B"}), rec.log);
    EXPECT_EQ(1, nav.RemoveViewChangedCB(nullptr, &a));
}

// Callbacks may edit the list while the engine walks through it. The engine must neither call an
// entry that was removed before its turn nor lose its place when the entry being called goes away.
TEST(NavBaseCallbacks, ListChangesDuringNotification)
{
    struct Case
    {
        const char* name;
        // Which registration (0, 1, 2 in order of adding) acts, and how.
        int actor;
        enum
        {
            REMOVE_SELF,
            REMOVE_FIRST,
            ADD_NEW
        } action;
        // Registrations are numbered in order of adding and called newest first, so an undisturbed
        // cycle logs 2, 1, 0. When 2 removes 0 the log ends after 1. An entry added by 1 goes to
        // the front, which has already been passed, so it is first called in the next cycle.
        std::vector<std::string> first;   // calls of the cycle where it acts
        std::vector<std::string> second;  // calls of the next cycle
    };
    const Case cases[] = {
        {"removes itself", 1, Case::REMOVE_SELF, {"2", "1", "0"}, {"2", "0"}},
        {"removes an entry not yet called", 2, Case::REMOVE_FIRST, {"2", "1"}, {"2", "1"}},
        {"adds an entry", 1, Case::ADD_NEW, {"2", "1", "0"}, {"new", "2", "1", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZtNvNavBase nav;
        Recorder rec;
        // Has no action of its own, so once registered it only logs its name.
        Actor fresh{&rec, "new", nullptr};
        Actor actors[3] = {{&rec, "0", nullptr}, {&rec, "1", nullptr}, {&rec, "2", nullptr}};
        bool done = false;
        Actor* self = &actors[c.actor];
        // The actor's own pointer is captured by value and the rest by reference. That is enough,
        // because the engine and the actors live in the same pass of the loop.
        self->action = [&, self](ZtNvNavBase* n) {
            if (done) return;
            if (c.action == Case::REMOVE_SELF) {
                done = true;
                EXPECT_EQ(1, n->RemoveViewChangedCB(ActChanged, self));
            } else if (c.action == Case::REMOVE_FIRST) {
                EXPECT_EQ(1, n->RemoveViewChangedCB(ActChanged, &actors[0]));
                done = true;
            } else {
                n->AddViewChangedCB(ActChanged, &fresh);
            }
        };
        for (Actor& a : actors) nav.AddViewChangedCB(ActChanged, &a);
        Touch(&nav);
        EXPECT_EQ(c.first, rec.log);
        rec.log.clear();
        // Keeps the actor passive in the second cycle, so that the cycle shows the list as the
        // first one left it. The adding case does not set the flag itself.
        done = true;
        Touch(&nav);
        EXPECT_EQ(c.second, rec.log);
    }
}

// The third argument of the hook is the value given to the outermost EndEditing. The engine's own
// operations pass 1 when they replace the whole view and 0 when they change part of it, and a
// host's value such as 7 arrives unchanged.
TEST(NavBaseCallbacks, ViewCorrectFlagTellsWhetherTheWholeViewWasReplaced)
{
    struct Case
    {
        const char* name;
        std::function<void(ZtNvNavBase*)> op;
        int flag;
    };
    const Case cases[] = {
        {"SetViewPoint",
         [](ZtNvNavBase* n) {
             n->SetViewPoint(MakeView(MakeCamera(ZtLPos3f(0, 0, 5), ZtLVec3f(0, 0, -1))));
         },
         1},
        {"ViewAll", [](ZtNvNavBase* n) { n->ViewAll(); }, 1},
        {"SetLighting", [](ZtNvNavBase* n) { Touch(n); }, 0},
        {"DollyLocalDist", [](ZtNvNavBase* n) { n->DollyLocalDist(1.0); }, 0},
        {"SetTool", [](ZtNvNavBase* n) { n->SetTool(ZtNvTool::TOOL_NAVIGATOR_EXAMINE); }, 0},
        {"EndEditing(7)",
         [](ZtNvNavBase* n) {
             n->BeginEditing()->SetFocalDistance(3.0);
             n->EndEditing(7);
         },
         7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZtNvNavBase nav;
        nav.SetAutoClipping(0);
        // ViewAll needs a scene here: with an empty box it would leave the camera alone, and
        // without a change the hook is not called.
        nav.SetBoundingBox(ZtLBox3f(-1, -1, -1, 1, 1, 1));
        Recorder rec;
        nav.SetViewCorrectCB(LogCorrect, &rec);
        c.op(&nav);
        // Each operation must bring exactly one correction, however many inner steps it takes. The
        // assertion also guards the access to the first flag.
        ASSERT_EQ(1u, rec.flags.size());
        EXPECT_EQ(c.flag, rec.flags[0]);
    }
}

TEST(NavBaseCallbacks, ViewCorrectIsNotCalledWithoutAChange)
{
    ZtNvNavBase nav;
    Recorder rec;
    nav.SetViewCorrectCB(LogCorrect, &rec);
    nav.BeginEditing();
    nav.EndEditing(0);
    // The new engine is already in perspective, so this request changes nothing and must not reach
    // the hook.
    nav.ChangeProjection(ZtNvCamera::PROJECTION_PERSP);
    EXPECT_TRUE(rec.log.empty());
    // A null function switches the hook off even though a data pointer comes with it.
    nav.SetViewCorrectCB(nullptr, &rec);
    Touch(&nav);
    EXPECT_TRUE(rec.log.empty());
}

// ----------------------------------------------------------------------------
// Animation stops
// ----------------------------------------------------------------------------

TEST(NavBaseAnimation, OperationsThatReplaceTheOrientationStopTheAnimation)
{
    // The count is exact: 1 also means that an operation made of several steps stops the animation
    // only once. Note the pairs that differ: TiltWorldAngle stops it while TiltLocalAngle does
    // not, and RemoveRoll stops it while its animating form does not.
    struct Case
    {
        const char* name;
        std::function<void(ZtNvNavBase*)> op;
        int kills;
    };
    const Case cases[] = {
        {"SetViewPoint", [](ZtNvNavBase* n) { n->SetViewPoint(n->GetViewPoint()); }, 1},
        {"SetTool", [](ZtNvNavBase* n) { n->SetTool(ZtNvTool::TOOL_NAVIGATOR_EXAMINE); }, 1},
        {"ViewAll", [](ZtNvNavBase* n) { n->ViewAll(); }, 1},
        {"Align", [](ZtNvNavBase* n) { n->Align(ZtLVec3f(1, 0, 0), ZtLVec3f(0, 1, 0), 0); }, 1},
        {"RemoveRoll", [](ZtNvNavBase* n) { n->RemoveRoll(); }, 1},
        {"RemoveTilt", [](ZtNvNavBase* n) { n->RemoveTilt(); }, 1},
        {"Straighten", [](ZtNvNavBase* n) { n->Straighten(); }, 1},
        {"SetTiltWorld", [](ZtNvNavBase* n) { n->SetTiltWorld(0.2); }, 1},
        {"TiltWorldAngle", [](ZtNvNavBase* n) { n->TiltWorldAngle(0.2); }, 1},
        {"TiltWorld", [](ZtNvNavBase* n) { n->TiltWorld(0.2); }, 1},
        {"SetRollWorld", [](ZtNvNavBase* n) { n->SetRollWorld(0.2); }, 1},
        {"StopAnimation", [](ZtNvNavBase* n) { n->StopAnimation(); }, 1},
        {"ResetViewPoint", [](ZtNvNavBase* n) { n->ResetViewPoint(); }, 0},
        {"RemoveRollAnimating", [](ZtNvNavBase* n) { n->RemoveRollAnimating(); }, 0},
        {"ChangeProjection",
         [](ZtNvNavBase* n) { n->ChangeProjection(ZtNvCamera::PROJECTION_ORTHO); }, 0},
        {"SetLighting", [](ZtNvNavBase* n) { Touch(n); }, 0},
        {"DollyLocal", [](ZtNvNavBase* n) { n->DollyLocal(1.0); }, 0},
        {"DollyWorldDist", [](ZtNvNavBase* n) { n->DollyWorldDist(1.0); }, 0},
        {"PanUpWorldDist", [](ZtNvNavBase* n) { n->PanUpWorldDist(1.0); }, 0},
        {"RotateWorldAngle", [](ZtNvNavBase* n) { n->RotateWorldAngle(0.3); }, 0},
        {"TiltLocalAngle", [](ZtNvNavBase* n) { n->TiltLocalAngle(0.3); }, 0},
        {"RollLocalAngle", [](ZtNvNavBase* n) { n->RollLocalAngle(0.3); }, 0},
        {"Orbit", [](ZtNvNavBase* n) { n->Orbit(ZtLVec2f(0.2, 0.1)); }, 0},
        {"OrbitUpWorldAngle", [](ZtNvNavBase* n) { n->OrbitUpWorldAngle(0.2); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CountingNav nav;
        nav.SetBoundingBox(ZtLBox3f(-1, -1, -1, 1, 1, 1));
        // The camera is tilted, rolled and off every axis, and it has a focal distance, so the
        // levelling operations have something to correct and the orbits have a point to turn
        // about.
        ZtNvCamera cam = MakeCamera(ZtLPos3f(0.5, 2, 6), ZtLVec3f(-0.1, -0.3, -1));
        Roll(&cam, 0.3);
        nav.SetViewPoint(MakeView(cam, 6.0));
        // The setup has already stopped the animation once through SetViewPoint, so counting
        // starts again just before the operation under test.
        nav.kills = 0;
        c.op(&nav);
        EXPECT_EQ(c.kills, nav.kills);
    }
}

// ----------------------------------------------------------------------------
// Whole-view operations and tools
// ----------------------------------------------------------------------------

TEST(NavBaseView, SetViewPointCompletesTheViewFromTheDefaults)
{
    ZtNvNavBase nav;
    ZtNvViewer viewer;
    viewer.SetHeight(2.5);
    nav.SetDefaultViewer(viewer);
    nav.SetDefaultTool(ZtNvTool::TOOL_NAVIGATOR_EXAMINE);
    nav.SetDefaultLighting(VP::LIGHTING_USER);

    ZtNvViewPoint in = MakeView(MakeCamera(ZtLPos3f(1, 2, 3), ZtLVec3f(0, 0, -1)));
    in.SetRenderStyle(VP::RENDER_STYLE_HIDDENLINE);
    nav.SetViewPoint(in);
    const ZtNvViewPoint& vp = nav.GetViewPoint();
    // The comparison is exact: the default viewer is added, but no speed, world-up vector or focal
    // distance is made up. Those come only on demand.
    EXPECT_EQ(kResetParts | VP::PART_VIEWER, vp.GetParts());
    EXPECT_TRUE(vp.GetViewer() == viewer);
    EXPECT_EQ(ZtNvTool::TOOL_NAVIGATOR_EXAMINE, vp.GetTool());
    EXPECT_EQ(VP::LIGHTING_USER, vp.GetLighting());
    EXPECT_EQ(VP::RENDER_STYLE_HIDDENLINE, vp.GetRenderStyle()) << "present parts are kept";
    EXPECT_EQ(ZtLPos3f(1, 2, 3), vp.GetCamera().GetPosition());

    // Parts absent from the new view are gone from the current one.
    nav.BeginEditing()->SetFocalDistance(2.0);
    nav.EndEditing(0);
    nav.SetViewPoint(in);
    EXPECT_FALSE(nav.GetViewPoint().HasPart(VP::PART_FOCAL_DISTANCE));

    // The current view itself is accepted.
    nav.SetViewPoint(nav.GetViewPoint());
    EXPECT_EQ(ZtLPos3f(1, 2, 3), nav.GetViewPoint().GetCamera().GetPosition());
}

// The argument is the engine's own snapshot, which the new cycle replaces with the view it starts
// from. The old contents have to be taken over before that happens.
TEST(NavBaseView, SetViewPointWithTheSnapshotUndoesTheLastChange)
{
    ZtNvNavBase nav;
    // Without automatic fitting the clip planes keep their values, so the whole camera can be
    // compared for equality after the undo.
    nav.SetAutoClipping(0);
    const ZtNvCamera cam = MakeCamera(ZtLPos3f(0, 0, 10), ZtLVec3f(0, 0, -1));
    nav.SetViewPoint(MakeView(cam));
    nav.PanRightLocalDist(3.0);
    Recorder rec;
    Tag a{&rec, "A"};
    nav.AddViewChangedCB(LogChanged, &a);

    nav.SetViewPoint(nav.GetLastView());
    EXPECT_TRUE(nav.GetViewPoint().GetCamera() == cam);
    ASSERT_EQ(1, rec.Count("A"));
    // The snapshot now holds the panned view, so the same call made once more would bring the pan
    // back.
    EXPECT_EQ(ZtLPos3f(3, 0, 10), rec.lastViews[0].GetCamera().GetPosition());
}

TEST(NavBaseView, ResetViewPointKeepsOnlyTheDefaultParts)
{
    ZtNvNavBase nav;
    // This view brings a focal distance and a world-up vector, and SetViewPoint completes it with
    // a viewer. The reset has to drop all three, since it builds its own view and does not
    // complete the present one.
    nav.SetViewPoint(MakeView(MakeCamera(ZtLPos3f(1, 2, 3), ZtLVec3f(1, 0, 0)), 4.0, true));
    // A number that is no tool: setting it as the default has to end in TOOL_NONE and must not
    // store the number in the view.
    nav.SetDefaultTool(static_cast<ZtNvTool::Tool>(250));
    nav.SetDefaultRenderStyle(VP::RENDER_STYLE_SHADED);
    nav.ResetViewPoint();
    const ZtNvViewPoint& vp = nav.GetViewPoint();
    EXPECT_EQ(kResetParts, vp.GetParts());
    EXPECT_EQ(ZtLPos3f(0, 0, 1), vp.GetCamera().GetPosition());
    EXPECT_EQ(ZtNvTool::TOOL_NONE, vp.GetTool());
    EXPECT_EQ(VP::RENDER_STYLE_SHADED, vp.GetRenderStyle());
}

// The world-up tool needs a world-up vector in the view, an almost level camera and, for flying
// and walking, a perspective projection. If one of these fails, the plain default tool is used.
TEST(NavBaseView, InitViewPointChoosesTheWorldUpToolOnlyForLevelViews)
{
    struct Case
    {
        const char* name;
        double roll;
        bool worldUp;
        bool ortho;
        ZtNvTool::Tool worldUpTool;
        ZtNvTool::Tool expected;
    };
    const ZtNvTool::Tool EX = ZtNvTool::TOOL_NAVIGATOR_EXAMINE,
                         TT = ZtNvTool::TOOL_NAVIGATOR_TURNTABLE,
                         FLY = ZtNvTool::TOOL_NAVIGATOR_FLY, WALK = ZtNvTool::TOOL_NAVIGATOR_WALK;
    // The first three rows bracket the limit on the roll: 0.04 passes with either sign and 0.051
    // does not. The last row meets every condition with an invalid tool, which gives TOOL_NONE and
    // no fallback to the plain default.
    const Case cases[] = {
        {"level enough", 0.04, true, false, TT, TT},
        {"negative roll level enough", -0.04, true, false, TT, TT},
        {"rolled too far", 0.051, true, false, TT, EX},
        {"no world-up vector", 0.0, false, false, TT, EX},
        {"fly needs perspective", 0.0, true, true, FLY, EX},
        {"walk needs perspective", 0.0, true, true, WALK, EX},
        {"turntable in ortho", 0.0, true, true, TT, TT},
        {"fly in perspective", 0.0, true, false, FLY, FLY},
        {"invalid world-up tool", 0.0, true, false, static_cast<ZtNvTool::Tool>(250),
         ZtNvTool::TOOL_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZtNvNavBase nav;
        nav.SetDefaultTool(EX);
        nav.SetDefaultWorldUpTool(c.worldUpTool);
        ZtNvCamera cam = MakeCamera(ZtLPos3f(0, 1, 5), ZtLVec3f(0.3, -0.2, -1));
        Roll(&cam, c.roll);
        if (c.ortho) cam.SetProjection(ZtNvCamera::PROJECTION_ORTHO);
        ZtNvViewPoint vp = MakeView(cam, -1.0, c.worldUp);
        // Works on the viewpoint that is passed in and not on the engine's current view.
        nav.InitViewPoint(&vp);
        EXPECT_EQ(c.expected, vp.GetTool());
        EXPECT_TRUE(vp.HasPart(VP::PART_TOOL));
        // Measuring the roll of a viewpoint can store a default world-up vector in it, as
        // CalcRollWorld does when given one. The initialisation must not leave such a trace
        // behind.
        EXPECT_EQ(c.worldUp ? 1 : 0, vp.HasPart(VP::PART_WORLD_UP_VECTOR) ? 1 : 0)
            << "no world-up vector is added";
        EXPECT_FALSE(vp.HasPart(VP::PART_FOCAL_DISTANCE));
        EXPECT_FALSE(vp.HasPart(VP::PART_LINEAR_SPEED));
    }
}

// A tool can demand two things, a perspective projection and a level camera. Levelling happens
// only when the tool is newly chosen, so a user who rolls the view afterwards keeps the roll.
TEST(NavBaseView, SetToolAppliesTheToolRulesAtTheEndOfItsCycle)
{
    ZtNvNavBase nav;
    ZtNvCamera cam = MakeCamera(ZtLPos3f(0, 0, 10), ZtLVec3f(0, 0, -1));
    cam.SetProjection(ZtNvCamera::PROJECTION_ORTHO);
    cam.SetHeightField(4.0);
    Roll(&cam, 0.5);
    nav.SetViewPoint(MakeView(cam, 10.0));

    // Examine is neither perspective-only nor world-up based.
    nav.SetTool(ZtNvTool::TOOL_NAVIGATOR_EXAMINE);
    EXPECT_EQ(ZtNvCamera::PROJECTION_ORTHO, nav.GetViewPoint().GetCamera().GetProjection());
    EXPECT_NEAR(0.5, nav.CalcRollWorld(), 1e-12);

    // The camera is orthographic and rolled by 0.5 here, so both demands of walking take effect at
    // the close of this one call.
    nav.SetTool(ZtNvTool::TOOL_NAVIGATOR_WALK);
    EXPECT_EQ(ZtNvTool::TOOL_NAVIGATOR_WALK, nav.GetTool());
    EXPECT_EQ(ZtNvCamera::PROJECTION_PERSP, nav.GetViewPoint().GetCamera().GetProjection());
    EXPECT_NEAR(0.0, nav.CalcRollWorld(), 1e-9);

    // The same world-up-based tool again does not level the camera.
    nav.RollLocalAngle(0.3);
    // The cycle of the roll itself ends with walking still selected, and the roll survives it. The
    // next call selects the same tool again and must leave the roll alone too.
    EXPECT_NEAR(0.3, nav.CalcRollWorld(), 1e-9);
    nav.SetTool(ZtNvTool::TOOL_NAVIGATOR_WALK);
    EXPECT_NEAR(0.3, nav.CalcRollWorld(), 1e-9);

    nav.SetTool(static_cast<ZtNvTool::Tool>(250));
    EXPECT_EQ(ZtNvTool::TOOL_NONE, nav.GetTool());
    EXPECT_EQ(0, nav.IsToolWorldUpBased());
    nav.SetTool(ZtNvTool::TOOL_NAVIGATOR_TURNTABLE);
    EXPECT_EQ(1, nav.IsToolWorldUpBased());
    EXPECT_EQ(1, nav.IsToolFixedFocalPoint());
    EXPECT_EQ(1, nav.IsToolModelCentered());
    EXPECT_EQ(0, nav.IsToolPerspectiveOnly());
}

// A tool counts as newly chosen when it differs from the one in the snapshot, and a snapshot
// without a tool differs from every tool.
TEST(NavBaseView, AToolGivenToAViewWithoutOneCountsAsNewlyChosen)
{
    ZtNvNavBase nav;
    ZtNvViewPoint in = MakeView(MakeCamera(ZtLPos3f(0, 0, 10), ZtLVec3f(0, 0, -1)));
    in.SetTool(ZtNvTool::TOOL_NAVIGATOR_WALK);
    nav.SetViewPoint(in);
    nav.RollLocalAngle(0.3);
    // Taking the tool away chooses no tool, so no rule applies and the roll of 0.3 stays.
    nav.BeginEditing()->RemovePart(VP::PART_TOOL);
    nav.EndEditing(0);
    EXPECT_NEAR(0.3, nav.CalcRollWorld(), 1e-9);

    // The snapshot holds no tool: walking is chosen anew and levels the view.
    nav.BeginEditing()->SetTool(ZtNvTool::TOOL_NAVIGATOR_WALK);
    nav.EndEditing(0);
    EXPECT_NEAR(0.0, nav.CalcRollWorld(), 1e-9);
}

// ----------------------------------------------------------------------------
// Settings and clip planes
// ----------------------------------------------------------------------------

TEST(NavBaseSettings, SceneBoxRefitsTheClipPlanesOnlyWithAutoClipping)
{
    for (int autoClip = 0; autoClip <= 1; ++autoClip) {
        SCOPED_TRACE(autoClip);
        ZtNvNavBase nav;
        nav.SetViewPoint(MakeView(MakeCamera(ZtLPos3f(0, 0, 10), ZtLVec3f(0, 0, -1))));
        // Switched only after the view is set, so both passes start from the same planes: near 1
        // and far 10, fitted while the scene was still empty.
        nav.SetAutoClipping(autoClip);
        Recorder rec;
        Tag a{&rec, "A"};
        nav.AddViewChangedCB(LogChanged, &a);
        nav.SetBoundingBox(ZtLBox3f(-1, -1, -1, 1, 1, 1));
        const ZtNvCamera& c = nav.GetViewPoint().GetCamera();
        if (autoClip) {
            // Depth 9..11, widened by 0.1 %.
            EXPECT_DOUBLE_EQ(9 * 0.999, c.GetNear());
            EXPECT_DOUBLE_EQ(11 * 1.001, c.GetFar());
            EXPECT_EQ(1, rec.Count("A"));
        } else {
            EXPECT_EQ(1.0, c.GetNear());
            EXPECT_EQ(10.0, c.GetFar());
            // The scene box is not part of the view. Without a refit the view stays equal, and
            // setting the box notifies nobody.
            EXPECT_EQ(0, rec.Count("A"));
        }
    }
}

// Each setter runs a fit of its own, so the planes can be read directly after the call, with no
// edit in between.
TEST(NavBaseSettings, ClipPlaneSettingsTakeEffectAtOnce)
{
    ZtNvNavBase nav;
    nav.SetViewPoint(MakeView(MakeCamera(ZtLPos3f(0, 0, 10), ZtLVec3f(0, 0, -1))));
    nav.SetBoundingBox(ZtLBox3f(-1, -1, -1, 1, 1, 1));
    nav.SetNearDistanceAdjustMode(ZtNvCamera::ADJUST_FIXED, 0.5);
    EXPECT_EQ(ZtNvCamera::ADJUST_FIXED, nav.GetNearDistanceAdjustMode());
    EXPECT_EQ(0.5, nav.GetNearDistanceHint());
    EXPECT_EQ(0.5, nav.GetViewPoint().GetCamera().GetNear());
    nav.SetFarDistanceAdjustMode(ZtNvCamera::ADJUST_FIXED, 50.0);
    EXPECT_EQ(50.0, nav.GetViewPoint().GetCamera().GetFar());
    nav.SetNearDistanceAdjustMode(ZtNvCamera::ADJUST_AUTO, 0.0);
    // The automatic fit alone would put the near plane just before the scene, at about 8.99. The
    // far plane is fixed at 50, so a ratio of 0.5 forces the near plane out to 25, even beyond the
    // scene.
    nav.SetMinZRatio(0.5);
    EXPECT_EQ(0.5, nav.GetMinZRatio());
    EXPECT_DOUBLE_EQ(25.0, nav.GetViewPoint().GetCamera().GetNear()) << "far * ratio";
}

TEST(NavBaseSettings, AvatarKeepsTheNearPlaneOutOfItsWay)
{
    // Scene depth 1..10 with a near/far ratio of at least 0.5: alone it
    // pushes the near plane out to 10.01 * 0.5. A third-person avatar 3
    // units behind the eye with radius 0.3 holds it at 2.7 (and the far
    // plane at 2.7 / 0.5).
    for (int third = 0; third <= 1; ++third) {
        SCOPED_TRACE(third);
        ZtNvNavBase nav;
        ZtNvViewPoint vp = MakeView(MakeCamera(ZtLPos3f(0, 0, 1), ZtLVec3f(0, 0, -1)));
        ZtNvViewer viewer;
        // The view holds a viewer in both passes and only the camera mode differs, so a viewer
        // that is not in third person must not affect the fit.
        if (third) viewer.SetCameraMode(ZtNvViewer::CAMERA_MODE_THIRD);
        vp.SetViewer(viewer);
        nav.SetMinZRatio(0.5);
        nav.SetBoundingBox(ZtLBox3f(-1, -1, -9, 1, 1, 0));
        nav.SetViewPoint(vp);
        const ZtNvCamera& c = nav.GetViewPoint().GetCamera();
        EXPECT_DOUBLE_EQ(third ? 2.7 : 10 * 1.001 * 0.5, c.GetNear());
        EXPECT_DOUBLE_EQ(third ? 5.4 : 10 * 1.001, c.GetFar());
        // The near plane is held back for this one fit only. If the fit stored its limit in the
        // settings, the avatar would go on shaping the planes after it had left the view.
        EXPECT_EQ(ZtNvCamera::ADJUST_AUTO, nav.GetNearDistanceAdjustMode()) << "the settings stay";
        EXPECT_EQ(0.0, nav.GetNearDistanceHint());
    }
}

// Defaults apply to views set or completed later, and the remaining settings to later operations.
// None of them may touch the current view or wake a listener.
TEST(NavBaseSettings, DefaultsAndPlainSettingsLeaveTheViewAlone)
{
    ZtNvNavBase nav;
    Recorder rec;
    Tag a{&rec, "A"};
    nav.AddViewChangedCB(LogChanged, &a);
    const ZtNvViewPoint before = nav.GetViewPoint();
    nav.SetDefaultLighting(VP::LIGHTING_FULL);
    nav.SetDefaultRenderStyle(VP::RENDER_STYLE_SHADED);
    nav.SetDefaultTool(ZtNvTool::TOOL_NAVIGATOR_WALK);
    nav.SetDefaultWorldUpTool(ZtNvTool::TOOL_NAVIGATOR_FLY);
    nav.SetDefaultLinearSpeed(3.0);
    nav.SetDefaultAngularSpeed(0.1);
    nav.SetDefaultWorldUpVector(ZtLUnitVec3f(0, 0, 1));
    nav.SetDefaultTiltLimits(-0.1, 0.2);
    nav.SetStraightenAngle(0.1);
    nav.SetExternalAspectRatio(2.0);
    nav.SetAutoCorrectProjection(0);
    nav.SetAutoClipping(0);
    EXPECT_TRUE(nav.GetViewPoint() == before);
    EXPECT_TRUE(rec.log.empty());
    double lo = 0, hi = 0;
    // Either pointer may be null when only one of the limits is wanted.
    nav.GetDefaultTiltLimits(&lo, nullptr);
    nav.GetDefaultTiltLimits(nullptr, &hi);
    EXPECT_EQ(-0.1, lo);
    EXPECT_EQ(0.2, hi);
    EXPECT_EQ(ZtLVec3f(0, 0, 1), nav.GetDefaultWorldUpVector().GetVec());
}

TEST(NavBaseSettings, ClipPlaneCallbackReplacesTheEnginesFitting)
{
    ZtNvNavBase nav;
    Recorder rec;
    nav.SetAdjustClipPlanesCB(LogClip, &rec);
    nav.SetBoundingBox(ZtLBox3f(-1, -1, -5, 1, 1, -4));
    // Setting the box closes one cycle, which asks the hook once. The hook changes nothing, so the
    // planes keep 1 and 10 although the box lies at depths 5 to 6.
    EXPECT_EQ(1, rec.Count("clip"));
    EXPECT_EQ(1.0, nav.GetViewPoint().GetCamera().GetNear());
    EXPECT_EQ(10.0, nav.GetViewPoint().GetCamera().GetFar());
    nav.AdjustClipPlanes();
    EXPECT_EQ(3, rec.Count("clip")) << "once by the call, once by the end of its cycle";

    ZtNvViewPoint other = MakeView(MakeCamera(ZtLPos3f(0, 0, 10), ZtLVec3f(0, 0, -1)));
    // A separate viewpoint has no cycle around it, so the hook runs once here and not twice.
    nav.AdjustClipPlanes(&other);
    EXPECT_EQ(4, rec.Count("clip"));
    EXPECT_EQ(1.0, other.GetCamera().GetNear());

    // Without the callback the engine fits any viewpoint to its box.
    nav.SetAdjustClipPlanesCB(nullptr, nullptr);
    nav.AdjustClipPlanes(&other);
    // Seen from z = 10 the box lies at depths 14 to 15, so the engine's own fit gives 13.986 and
    // 15.015.
    EXPECT_DOUBLE_EQ(14 * 0.999, other.GetCamera().GetNear());
    EXPECT_DOUBLE_EQ(15 * 1.001, other.GetCamera().GetFar());
    EXPECT_EQ(4, rec.Count("clip"));
}

// ----------------------------------------------------------------------------
// Defaults from the scene and quantities on demand
// ----------------------------------------------------------------------------

TEST(NavBaseSpeeds, DefaultLinearSpeedFollowsTheSceneDiagonal)
{
    ZtNvNavBase nav;
    nav.CalcDefaultLinearSpeed();
    EXPECT_EQ(1.0, nav.GetDefaultLinearSpeed());
    // The sides 3 and 4 give a diagonal of 5, so the expected speed is 5 / 30.
    nav.SetBoundingBox(ZtLBox3f(0, 0, 0, 3, 4, 0));
    EXPECT_EQ(1.0, nav.GetDefaultLinearSpeed()) << "SetBoundingBox alone keeps the speeds";
    nav.CalcDefaultLinearSpeed();
    EXPECT_DOUBLE_EQ(5.0 / 30.0, nav.GetDefaultLinearSpeed());
    // A box with equal corners is not empty: its diagonal is 0, and so is the speed that follows
    // from it. This call sets the box and derives the speed in one step.
    nav.SetAndCalcDefault(ZtLBox3f(1, 1, 1, 1, 1, 1));
    EXPECT_EQ(0.0, nav.GetDefaultLinearSpeed()) << "a single point has no extent";
    nav.SetDefaultAngularSpeed(0.1);
    // The angular speed does not depend on the scene and simply returns to its fixed default.
    nav.CalcDefaultAngularSpeed();
    EXPECT_DOUBLE_EQ(kPi / 4, nav.GetDefaultAngularSpeed());
}

// A speed held by the view takes precedence over the default. The new default is sqrt(12) / 30,
// about 0.115, but a later request must still answer with the view's 0.7.
TEST(NavBaseSpeeds, SetAndCalcDefaultKeepsTheViewsSpeed)
{
    ZtNvNavBase nav;
    ZtNvViewPoint vp = MakeView(MakeCamera(ZtLPos3f(0, 0, 10), ZtLVec3f(0, 0, -1)));
    vp.SetLinearSpeed(0.7);
    nav.SetViewPoint(vp);
    nav.SetAndCalcDefault(ZtLBox3f(-1, -1, -1, 1, 1, 1));
    EXPECT_DOUBLE_EQ(std::sqrt(12.0) / 30.0, nav.GetDefaultLinearSpeed());
    EXPECT_EQ(0.7, nav.RequireLinearSpeed());
    EXPECT_DOUBLE_EQ(9 * 0.999, nav.GetViewPoint().GetCamera().GetNear())
        << "refitted to the new box";
}

// A required part is taken from the defaults, or measured, and stored in the view. Outside a cycle
// this is an ordinary change that listeners hear of, and within an open cycle it is left to the
// host's own close.
TEST(NavBaseSpeeds, RequireAddsAMissingPartInItsOwnCycleOnlyOutsideOne)
{
    struct Case
    {
        const char* name;
        VP::Parts part;
        // Every row returns a plain number, so the world-up row stands for the whole vector
        // through its Z component.
        std::function<double(ZtNvNavBase*)> require;
        double expected;
    };
    const Case cases[] = {
        {"linear speed", VP::PART_LINEAR_SPEED,
         [](ZtNvNavBase* n) { return n->RequireLinearSpeed(); }, 2.5},
        {"angular speed", VP::PART_ANGULAR_SPEED,
         [](ZtNvNavBase* n) { return n->RequireAngularSpeed(); }, 0.3},
        {"world up", VP::PART_WORLD_UP_VECTOR,
         [](ZtNvNavBase* n) { return n->RequireWorldUpVector().GetZ(); }, 1.0},
        // No scene box: the focal distance is the near distance.
        {"focal distance", VP::PART_FOCAL_DISTANCE,
         [](ZtNvNavBase* n) { return n->RequireFocalDistance(); }, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZtNvNavBase nav;
        nav.SetDefaultLinearSpeed(2.5);
        nav.SetDefaultAngularSpeed(0.3);
        // Set away from the usual (0, 1, 0), whose Z component is 0, so the expected 1.0 can come
        // only from this default.
        nav.SetDefaultWorldUpVector(ZtLUnitVec3f(0, 0, 1));
        Recorder rec;
        Tag a{&rec, "A"};
        nav.AddViewChangedCB(LogChanged, &a);

        EXPECT_EQ(c.expected, c.require(&nav));
        EXPECT_TRUE(nav.GetViewPoint().HasPart(c.part));
        ASSERT_EQ(1, rec.Count("A"));
        // The snapshot was taken before the part was stored, which makes the addition visible to a
        // listener as a change.
        EXPECT_FALSE(rec.lastViews[0].HasPart(c.part));
        EXPECT_EQ(c.expected, c.require(&nav));
        EXPECT_EQ(1, rec.Count("A")) << "a present part is not stored again";

        // Inside an open cycle the part is only stored.
        ZtNvViewPoint* vp = nav.BeginEditing();
        // Removed and then required again within the cycle, the part returns with the same value.
        // The view equals its snapshot at the close, so the count stays at 1.
        vp->RemovePart(c.part);
        EXPECT_EQ(c.expected, c.require(&nav));
        EXPECT_EQ(1, rec.Count("A"));
        EXPECT_EQ(1, nav.IsEditing());
        nav.EndEditing(0);
        EXPECT_EQ(1, rec.Count("A")) << "the view ends the cycle as it began";
    }
}

// The form with an argument stores the default in the given viewpoint and returns a vector that is
// already there unchanged. The engine's current view takes no part in it.
TEST(NavBaseSpeeds, RequireWorldUpVectorOnAnyViewpoint)
{
    ZtNvNavBase nav;
    ZtNvViewPoint vp;
    EXPECT_EQ(ZtLVec3f(0, 1, 0), nav.RequireWorldUpVector(&vp).GetVec());
    EXPECT_TRUE(vp.HasPart(VP::PART_WORLD_UP_VECTOR));
    vp.SetWorldUpVector(ZtLUnitVec3f(1, 0, 0));
    EXPECT_EQ(ZtLVec3f(1, 0, 0), nav.RequireWorldUpVector(&vp).GetVec());
    EXPECT_FALSE(nav.GetViewPoint().HasPart(VP::PART_WORLD_UP_VECTOR));
}

TEST(NavBaseSpeeds, FocalDistanceIsMeasuredInTheMiddleOfTheClipRange)
{
    for (int hasBox = 0; hasBox <= 1; ++hasBox) {
        SCOPED_TRACE(hasBox);
        ZtNvNavBase nav;
        // Keeps the fit from moving the planes set by hand below, from which the expected
        // distances are computed.
        nav.SetAutoClipping(0);
        if (hasBox) nav.SetBoundingBox(ZtLBox3f(-1, -1, -1, 1, 1, 1));
        ZtNvCamera cam = MakeCamera(ZtLPos3f(0, 0, 10), ZtLVec3f(0, 0, -1));
        cam.SetNear(2.0);
        cam.SetFar(10.0);
        nav.SetViewPoint(MakeView(cam));
        // With a scene the answer is the middle of the clip range, (2 + 10) / 2 = 6. With an empty
        // scene there is nothing to average and the near distance of 2 serves.
        EXPECT_EQ(hasBox ? 6.0 : 2.0, nav.RequireFocalDistance());
    }
}

// ----------------------------------------------------------------------------
// Scene distances
// ----------------------------------------------------------------------------

TEST(NavBaseDistance, PointAndBoxFormsWithAndWithoutTheHostsCallback)
{
    // The data block of the callback: the value to answer with, the number of calls, and the
    // arguments of the latest call.
    struct Answer
    {
        double value;
        int calls;
        ZtNvNavBase::DistanceType type;
        ZtLBox2f box;
    };
    auto answer = [](const ZtNvNavBase*, ZtNvNavBase::DistanceType type, const ZtLBox2f& box,
                     void* data) {
        Answer* a = static_cast<Answer*>(data);
        ++a->calls;
        a->type = type;
        a->box = box;
        return a->value;
    };
    struct Case
    {
        // The callback answers 0.1, nearer than the near plane at 1, so clamping raises it to 1
        // and shows in the result. Without a callback the average is (1 + 9) / 2 = 5 and any other
        // type gives the near distance. In an empty scene the callback is asked for a region but
        // not for a point.
        const char* name;
        bool callback;
        bool box;     // scene box set
        bool region;  // box form instead of point form
        int clamp;
        // Held as a plain integer so that a row can pass a number such as 5, which stands for
        // neither the average nor the nearest distance.
        int type;
        double expected;
        int calls;
    };
    // Camera near 1, far 9.
    const Case cases[] = {
        {"no cb, average", false, true, false, 1, 0, 5.0, 0},
        {"no cb, nearest", false, true, false, 1, 1, 1.0, 0},
        {"no cb, other value", false, true, false, 0, 5, 1.0, 0},
        {"no cb, region is its centre", false, true, true, 0, 0, 5.0, 0},
        {"no cb, empty scene", false, false, false, 0, 0, 1.0, 0},
        {"cb clamped", true, true, false, 1, 0, 1.0, 1},
        {"cb unclamped", true, true, false, 0, 0, 0.1, 1},
        {"cb, empty scene, point", true, false, false, 0, 0, 1.0, 0},
        {"cb, empty scene, region", true, false, true, 0, 0, 0.1, 1},
        {"cb, region clamped", true, false, true, 1, 0, 1.0, 1},
        {"cb gets other value unchanged", true, true, false, 0, 5, 0.1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZtNvNavBase nav;
        nav.SetAutoClipping(0);
        if (c.box) nav.SetBoundingBox(ZtLBox3f(-1, -1, -1, 1, 1, 1));
        ZtNvCamera cam;
        cam.SetFar(9.0);
        nav.SetViewPoint(MakeView(cam));
        Answer a{0.1, 0, ZtNvNavBase::DISTANCE_AVERAGE, ZtLBox2f()};
        if (c.callback) nav.SetDistanceCB(answer, &a);
        const ZtNvNavBase::DistanceType type = static_cast<ZtNvNavBase::DistanceType>(c.type);
        const double d = c.region ? nav.GetDistance(ZtLBox2f(0.2, 0.4, 0.6, 0.8), c.clamp, type)
                                  : nav.GetDistance(ZtLPos2f(0.3, 0.7), c.clamp, type);
        EXPECT_EQ(c.expected, d);
        EXPECT_EQ(c.calls, a.calls);
        if (a.calls) {
            EXPECT_EQ(c.type, static_cast<int>(a.type));
            // A point reaches the callback as a box of no size whose two corners are that point,
            // so a host needs to handle only one kind of question.
            const ZtLBox2f expectedBox =
                c.region ? ZtLBox2f(0.2, 0.4, 0.6, 0.8) : ZtLBox2f(0.3, 0.7, 0.3, 0.7);
            EXPECT_TRUE(a.box == expectedBox);
        }
    }
}

// The focal distance is asked for through the region form, so the host's callback is used even
// though this engine has no scene box.
TEST(NavBaseDistance, FocalDistanceAsksForTheCentralTenthOfTheView)
{
    ZtNvNavBase nav;
    ZtLBox2f asked;
    nav.SetDistanceCB(
        [](const ZtNvNavBase*, ZtNvNavBase::DistanceType type, const ZtLBox2f& box, void* data) {
            EXPECT_EQ(ZtNvNavBase::DISTANCE_AVERAGE, type);
            *static_cast<ZtLBox2f*>(data) = box;
            return 0.25;  // nearer than the near plane
        },
        &asked);
    // The callback answers 0.25 but the result is 1.0, the near distance: the focal distance is
    // clamped so that it never lies before the near plane here.
    EXPECT_EQ(1.0, nav.RequireFocalDistance());
    EXPECT_TRUE(asked == ZtLBox2f(0.45, 0.45, 0.55, 0.55));
}

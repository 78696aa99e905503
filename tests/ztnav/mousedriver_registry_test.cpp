// The mouse-driver registry: one lazily created prototype per getter,
// distinct per getter, with its class's style; clones are fresh objects of
// the same class; the component brings up the dispatcher and leaves the
// prototypes alone.
#include "mousedriver_fixture.h"

#include <set>
#include <string>
#include <typeinfo>

namespace {

class Registry : public ::testing::TestWithParam<MousePrototype>
{
};

TEST_P(Registry, GetterReturnsOneStablePrototypeWithTheClassStyle)
{
    const MousePrototype& p = GetParam();
    ZtNvDriver* prototype = p.get();
    ASSERT_NE(nullptr, prototype);
    EXPECT_EQ(prototype, p.get());
    EXPECT_EQ(p.style, prototype->GetStyle());
    EXPECT_NE(nullptr, dynamic_cast<ZtNvBaseMouseDriver*>(prototype));

    ZtNvDriver* clone = prototype->Clone();
    ASSERT_NE(nullptr, clone);
    EXPECT_NE(prototype, clone);
    EXPECT_EQ(typeid(*prototype), typeid(*clone));
    EXPECT_EQ(p.style, clone->GetStyle());
    ZtNvDriver* second = clone->Clone();
    EXPECT_NE(clone, second);
    EXPECT_EQ(typeid(*prototype), typeid(*second));
    delete second;
    delete clone;
    EXPECT_EQ(prototype, p.get());
}

INSTANTIATE_TEST_SUITE_P(Table, Registry, ::testing::ValuesIn(MousePrototypes()),
                         [](const ::testing::TestParamInfo<MousePrototype>& info) {
                             return std::string(info.param.name);
                         });

TEST(RegistryAll, NoTwoGettersShareAPrototype)
{
    std::set<ZtNvDriver*> seen;
    for (const MousePrototype& p : MousePrototypes())
        EXPECT_TRUE(seen.insert(p.get()).second) << p.name;
}

TEST(RegistryAll, ComponentBringsUpTheDispatcherAndLeavesThePrototypes)
{
    std::set<ZtNvDriver*> before;
    for (const MousePrototype& p : MousePrototypes()) before.insert(p.get());

    ASSERT_FALSE(ZtNvMouseDriver::IsInitialised());
    ZtNvMouseDriver::Initialise();
    ZtNvMouseDriver::Initialise();
    EXPECT_TRUE(ZtNvMouseDriver::IsInitialised());
    EXPECT_TRUE(ZtNvNavDriver::IsInitialised());
    ZtNvMouseDriver::Terminate();
    EXPECT_TRUE(ZtNvMouseDriver::IsInitialised());
    EXPECT_TRUE(ZtNvNavDriver::IsInitialised());
    ZtNvMouseDriver::Terminate();
    EXPECT_FALSE(ZtNvMouseDriver::IsInitialised());
    EXPECT_FALSE(ZtNvNavDriver::IsInitialised());

    for (const MousePrototype& p : MousePrototypes()) {
        EXPECT_EQ(1u, before.count(p.get())) << p.name;
        EXPECT_EQ(p.style, p.get()->GetStyle()) << p.name;
    }
}

TEST(RegistryAll, DispatcherRunsAClonesNotThePrototype)
{
    // The driver-state callback sees the prototype, but the prototype keeps
    // no gesture state: a second gesture from the same binding starts fresh
    // (the dolly is measured from its own press, not the first one's).
    ZtNvMouseDriver::Initialise();
    {
        ZtNvNavDriver nav;
        nav.SetBoundingBox(ZtLBox3f(ZtLPos3f(-1, -1, -1), ZtLPos3f(1, 1, 1)));
        ZtNvViewPoint* vp = nav.BeginEditing();
        ZtNvCamera camera;
        camera.SetPosition(ZtLPos3f(0, 0, 5));
        vp->SetCamera(camera);
        vp->SetFocalDistance(5.0);
        nav.EndEditing(0);
        ZtNvDriver* prototype = ZtNvMouseDriver::GetDollyLocalDriver();
        nav.EditDriverTable(nav.GetDriverParadigm())
            ->SetDriver(ZtNvNavDriver::DRIVER_MOUSE, 0, 1, prototype);

        nav.MouseDown(0, 1, ZtLPos2f(0.5, 0.5), 0.0);
        EXPECT_EQ(prototype, nav.GetCurrentDriver());
        nav.MouseDrag(0, ZtLPos2f(0.5, 0.75), 0.0);
        nav.MouseUp(0, 1, ZtLPos2f(0.5, 0.75), 0.0);  // now 10 from the origin
        nav.MouseDown(0, 1, ZtLPos2f(0.5, 0.25), 0.0);
        nav.MouseDrag(0, ZtLPos2f(0.5, 0.5), 0.0);  // up a quarter: twice 10
        nav.MouseUp(0, 1, ZtLPos2f(0.5, 0.5), 0.0);
        EXPECT_TRUE(Near(nav.GetViewPoint().GetCamera().GetPosition(), ZtLPos3f(0, 0, 20)));
    }
    ZtNvMouseDriver::Terminate();
}

}  // namespace

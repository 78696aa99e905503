// The registries under memory exhaustion: a getter whose first call finds no
// memory for its prototype returns null instead of throwing, and its next
// call creates the prototype, which every later call returns. Each case runs
// in a process of its own (ctest), so the getters' first calls are the
// test's.
#include <gtest/gtest.h>

#include <set>

#include "counting_alloc.h"
#include "ztnav/ZtNvKeyDriver.h"
#include "ztnav/ZtNvMouseDriver.h"
#include "ztnav/ZtNvTouchDriver.h"
#include "ztnav/ZtNvWheelDriver.h"

namespace {

// Checks how the driver registries recover from a refused allocation, by walking a table that
// pairs each getter with a printable label. The first test takes every entry through a refused
// call, a successful one and a repeat, collecting the resulting pointers to compare them across
// getters. The second does the same for touch prototypes, which are looked up by the mouse driver
// they wrap. The prototypes outlive a single call, so the refusal has to be in place before a
// getter is first used.
struct Getter
{
    const char* name;
    ZtNvDriver* (*get)();
};

// Adjacent string literals join into the label, so ZtNvMouseDriver and Walk give
// "ZtNvMouseDriver::GetWalkDriver". The captureless lambda converts to a plain function pointer
// and upcasts the result, so getters with different return types fit one table.
#define ZTNAV_GETTER(registry, name)                                                               \
    {                                                                                              \
#registry "::Get" #name "Driver",                                                          \
            []() -> ZtNvDriver* { return registry::Get##name##Driver(); }                          \
    }
// List a getter once only: a repeated entry would find its prototype already made, so no
// allocation would be refused and the pointer would already be in the set.
const Getter kGetters[] = {
    ZTNAV_GETTER(ZtNvKeyDriver, TiltLocalForward),
    ZTNAV_GETTER(ZtNvKeyDriver, TiltLocalBackward),
    ZTNAV_GETTER(ZtNvKeyDriver, TiltWorldForward),
    ZTNAV_GETTER(ZtNvKeyDriver, TiltWorldBackward),
    ZTNAV_GETTER(ZtNvKeyDriver, RotateLocalLeft),
    ZTNAV_GETTER(ZtNvKeyDriver, RotateLocalRight),
    ZTNAV_GETTER(ZtNvKeyDriver, RollLocalLeft),
    ZTNAV_GETTER(ZtNvKeyDriver, RollLocalRight),
    ZTNAV_GETTER(ZtNvKeyDriver, DollyWorldForward),
    ZTNAV_GETTER(ZtNvKeyDriver, DollyWorldBackward),
    ZTNAV_GETTER(ZtNvKeyDriver, RotateWorldLeft),
    ZTNAV_GETTER(ZtNvKeyDriver, RotateWorldRight),
    ZTNAV_GETTER(ZtNvKeyDriver, PanUpWorldForward),
    ZTNAV_GETTER(ZtNvKeyDriver, PanUpWorldBackward),
    ZTNAV_GETTER(ZtNvKeyDriver, PanRightWorldLeft),
    ZTNAV_GETTER(ZtNvKeyDriver, PanRightWorldRight),
    ZTNAV_GETTER(ZtNvKeyDriver, OrbitUpLocalForward),
    ZTNAV_GETTER(ZtNvKeyDriver, OrbitUpLocalBackward),
    ZTNAV_GETTER(ZtNvKeyDriver, OrbitRightLocalLeft),
    ZTNAV_GETTER(ZtNvKeyDriver, OrbitRightLocalRight),
    ZTNAV_GETTER(ZtNvKeyDriver, PanUpLocalForward),
    ZTNAV_GETTER(ZtNvKeyDriver, PanUpLocalBackward),
    ZTNAV_GETTER(ZtNvKeyDriver, PanRightLocalLeft),
    ZTNAV_GETTER(ZtNvKeyDriver, PanRightLocalRight),
    ZTNAV_GETTER(ZtNvKeyDriver, DollyLocalForward),
    ZTNAV_GETTER(ZtNvKeyDriver, DollyLocalBackward),
    ZTNAV_GETTER(ZtNvKeyDriver, OrbitUpWorldForward),
    ZTNAV_GETTER(ZtNvKeyDriver, OrbitUpWorldBackward),
    ZTNAV_GETTER(ZtNvKeyDriver, OrbitRightWorldLeft),
    ZTNAV_GETTER(ZtNvKeyDriver, OrbitRightWorldRight),
    ZTNAV_GETTER(ZtNvMouseDriver, Swivel),
    ZTNAV_GETTER(ZtNvMouseDriver, SwivelWorld),
    ZTNAV_GETTER(ZtNvMouseDriver, Walk),
    ZTNAV_GETTER(ZtNvMouseDriver, Fly),
    ZTNAV_GETTER(ZtNvMouseDriver, RollFly),
    ZTNAV_GETTER(ZtNvMouseDriver, PanWorld),
    ZTNAV_GETTER(ZtNvMouseDriver, PanWorldAbs),
    ZTNAV_GETTER(ZtNvMouseDriver, Examine),
    ZTNAV_GETTER(ZtNvMouseDriver, OrbitWorld),
    ZTNAV_GETTER(ZtNvMouseDriver, Turntable),
    ZTNAV_GETTER(ZtNvMouseDriver, PanLocal),
    ZTNAV_GETTER(ZtNvMouseDriver, DollyLocal),
    ZTNAV_GETTER(ZtNvMouseDriver, RevDollyLocal),
    ZTNAV_GETTER(ZtNvMouseDriver, ZoomBox),
    ZTNAV_GETTER(ZtNvMouseDriver, RollLocal),
    ZTNAV_GETTER(ZtNvWheelDriver, TiltWorld),
    ZTNAV_GETTER(ZtNvWheelDriver, RevDollyLocal),
    ZTNAV_GETTER(ZtNvWheelDriver, OrbitUpWorld),
    ZTNAV_GETTER(ZtNvTouchDriver, Pinch),
};
#undef ZTNAV_GETTER

TEST(RegistryMemory, AFirstCallWithoutMemoryReturnsNullAndTheNextCreatesThePrototype)
{
    // Shared by the whole loop, so a pointer handed out by two getters is caught even across
    // registries.
    std::set<ZtNvDriver*> prototypes;
    for (const Getter& g : kGetters) {
        SCOPED_TRACE(g.name);
        // Both results live outside the inner block so that they can be checked after the failure
        // object is gone; a failing expectation builds messages, which may need memory itself.
        ZtNvDriver* refused = nullptr;
        bool happened = false;
        {
            ztalloc::Failure failure(1);
            refused = g.get();
            happened = failure.Happened();
        }
        // Tells a null caused by the refused allocation from a null returned for some other
        // reason.
        EXPECT_TRUE(happened) << "the first call allocates its prototype";
        EXPECT_EQ(refused, nullptr);

        ZtNvDriver* prototype = g.get();
        // Ends the test at once, so a null never reaches the set.
        ASSERT_NE(prototype, nullptr);
        EXPECT_EQ(g.get(), prototype);
        EXPECT_TRUE(prototypes.insert(prototype).second) << "no two getters share a prototype";
    }
}

// The one-finger prototypes are made per wrapped driver, on the first call
// for it.
TEST(RegistryMemory, AMouseTouchPrototypeWithoutMemoryIsNullUntilTheNextCall)
{
    // Fetched before any failure is armed, so the refusal below hits the touch prototype and not
    // the creation of the mouse driver it wraps.
    ZtNvBaseMouseDriver* wrapped[] = {ZtNvMouseDriver::GetExamineDriver(),
                                      ZtNvMouseDriver::GetPanLocalDriver()};
    for (ZtNvBaseMouseDriver* w : wrapped) {
        ASSERT_NE(w, nullptr);
        ZtNvMouseTouchDriver* refused = nullptr;
        bool happened = false;
        {
            // On the second pass a refusal is still expected, which shows that the first driver's
            // prototype is not reused for another one.
            ztalloc::Failure failure(1);
            refused = ZtNvTouchDriver::GetMouseTouchDriver(w);
            happened = failure.Happened();
        }
        EXPECT_TRUE(happened);
        EXPECT_EQ(refused, nullptr);
        ZtNvMouseTouchDriver* prototype = ZtNvTouchDriver::GetMouseTouchDriver(w);
        // Must be fatal, since the next line dereferences the pointer.
        ASSERT_NE(prototype, nullptr);
        EXPECT_EQ(prototype->GetWrappedDriver(), w);
        EXPECT_EQ(ZtNvTouchDriver::GetMouseTouchDriver(w), prototype);
    }
}

}  // namespace

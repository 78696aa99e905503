/*
 * Keeps the stock input bindings as constant data and copies them into a navigator's per-paradigm
 * driver tables. RegisterDrivers walks kDefaultBindings, gets the table of each paradigm through
 * EditDriverTable, and passes every slot to Bind, which skips empty slots and has Resolve turn the
 * others into shared driver pointers. The rest is life-cycle code: one counted component, common
 * to all navigators, brings the key, mouse and wheel registries up and down. Initialise belongs
 * before the first navigator and Terminate after the last, because the tables hold pointers to the
 * registries' prototypes.
 */
#include "ztnav/ZtNvNavigator.h"

#include "ztnav/ZtNvKeyDriver.h"
#include "ztnav/ZtNvMouseDriver.h"
#include "ztnav/ZtNvWheelDriver.h"
#include "ztutil/ZtUComponent.h"

namespace {

// One count for the whole process, not one per navigator. Its return values decide when Initialise
// and Terminate below touch the three driver registries.
ZtUComponent s_component;

// The prototypes of the default bindings. Key drivers start with K, mouse
// drivers with M, wheel drivers with W; XX is "no binding".
enum Proto
{
    // Being the first enumerator, this is 0, so an entry left out at the end of a row in
    // kDefaultBindings would be zero-initialised to "no binding". Keep it first.
    XX,
    // Key drivers.
    K_TILT_LOCAL_FWD, K_TILT_LOCAL_BACK,
    // The order of the enumerators after XX carries no meaning: Resolve selects by name and
    // nothing computes with the numbers. A new one can go anywhere after XX but needs its own case
    // in Resolve.
    K_TILT_WORLD_FWD, K_TILT_WORLD_BACK,
    K_ROTATE_LOCAL_LEFT, K_ROTATE_LOCAL_RIGHT,
    K_ROLL_LOCAL_LEFT, K_ROLL_LOCAL_RIGHT,
    K_DOLLY_WORLD_FWD, K_DOLLY_WORLD_BACK,
    K_ROTATE_WORLD_LEFT, K_ROTATE_WORLD_RIGHT,
    K_PAN_UP_WORLD_FWD, K_PAN_UP_WORLD_BACK,
    K_PAN_RIGHT_WORLD_LEFT, K_PAN_RIGHT_WORLD_RIGHT,
    K_ORBIT_UP_LOCAL_FWD, K_ORBIT_UP_LOCAL_BACK,
    K_ORBIT_RIGHT_LOCAL_LEFT, K_ORBIT_RIGHT_LOCAL_RIGHT,
    K_PAN_UP_LOCAL_FWD, K_PAN_UP_LOCAL_BACK,
    K_PAN_RIGHT_LOCAL_LEFT, K_PAN_RIGHT_LOCAL_RIGHT,
    K_DOLLY_LOCAL_FWD, K_DOLLY_LOCAL_BACK,
    K_ORBIT_UP_WORLD_FWD, K_ORBIT_UP_WORLD_BACK,
    K_ORBIT_RIGHT_WORLD_LEFT, K_ORBIT_RIGHT_WORLD_RIGHT,
    // Mouse drivers.
    M_SWIVEL, M_SWIVEL_WORLD, M_WALK, M_FLY, M_ROLL_FLY, M_PAN_WORLD, M_PAN_WORLD_ABS,
    M_EXAMINE, M_ORBIT_WORLD, M_TURNTABLE, M_PAN_LOCAL, M_REV_DOLLY_LOCAL, M_ZOOM_BOX,
    M_ROLL_LOCAL,
    // Wheel drivers.
    W_TILT_WORLD, W_REV_DOLLY_LOCAL, W_ORBIT_UP_WORLD
};

// The registry prototype of `p`, created by its getter if need be; null for
// "no binding".
ZtNvDriver* Resolve(Proto p)
{
    // The binding table stores enumerators rather than driver pointers, so the getters run only
    // when RegisterDrivers binds something and not during static initialisation, when the
    // registries are not up yet. Repeated calls for the same enumerator go to the same getter,
    // which is how several paradigms and modifiers come to share one prototype.
    switch (p) {
    // Bind filters out XX before it calls here; the case keeps the function complete for any other
    // caller.
    case XX: return nullptr;
    case K_TILT_LOCAL_FWD: return ZtNvKeyDriver::GetTiltLocalForwardDriver();
    case K_TILT_LOCAL_BACK: return ZtNvKeyDriver::GetTiltLocalBackwardDriver();
    case K_TILT_WORLD_FWD: return ZtNvKeyDriver::GetTiltWorldForwardDriver();
    case K_TILT_WORLD_BACK: return ZtNvKeyDriver::GetTiltWorldBackwardDriver();
    case K_ROTATE_LOCAL_LEFT: return ZtNvKeyDriver::GetRotateLocalLeftDriver();
    case K_ROTATE_LOCAL_RIGHT: return ZtNvKeyDriver::GetRotateLocalRightDriver();
    case K_ROLL_LOCAL_LEFT: return ZtNvKeyDriver::GetRollLocalLeftDriver();
    case K_ROLL_LOCAL_RIGHT: return ZtNvKeyDriver::GetRollLocalRightDriver();
    case K_DOLLY_WORLD_FWD: return ZtNvKeyDriver::GetDollyWorldForwardDriver();
    case K_DOLLY_WORLD_BACK: return ZtNvKeyDriver::GetDollyWorldBackwardDriver();
    case K_ROTATE_WORLD_LEFT: return ZtNvKeyDriver::GetRotateWorldLeftDriver();
    case K_ROTATE_WORLD_RIGHT: return ZtNvKeyDriver::GetRotateWorldRightDriver();
    case K_PAN_UP_WORLD_FWD: return ZtNvKeyDriver::GetPanUpWorldForwardDriver();
    case K_PAN_UP_WORLD_BACK: return ZtNvKeyDriver::GetPanUpWorldBackwardDriver();
    case K_PAN_RIGHT_WORLD_LEFT: return ZtNvKeyDriver::GetPanRightWorldLeftDriver();
    case K_PAN_RIGHT_WORLD_RIGHT: return ZtNvKeyDriver::GetPanRightWorldRightDriver();
    case K_ORBIT_UP_LOCAL_FWD: return ZtNvKeyDriver::GetOrbitUpLocalForwardDriver();
    case K_ORBIT_UP_LOCAL_BACK: return ZtNvKeyDriver::GetOrbitUpLocalBackwardDriver();
    case K_ORBIT_RIGHT_LOCAL_LEFT: return ZtNvKeyDriver::GetOrbitRightLocalLeftDriver();
    case K_ORBIT_RIGHT_LOCAL_RIGHT: return ZtNvKeyDriver::GetOrbitRightLocalRightDriver();
    case K_PAN_UP_LOCAL_FWD: return ZtNvKeyDriver::GetPanUpLocalForwardDriver();
    case K_PAN_UP_LOCAL_BACK: return ZtNvKeyDriver::GetPanUpLocalBackwardDriver();
    case K_PAN_RIGHT_LOCAL_LEFT: return ZtNvKeyDriver::GetPanRightLocalLeftDriver();
    case K_PAN_RIGHT_LOCAL_RIGHT: return ZtNvKeyDriver::GetPanRightLocalRightDriver();
    case K_DOLLY_LOCAL_FWD: return ZtNvKeyDriver::GetDollyLocalForwardDriver();
    case K_DOLLY_LOCAL_BACK: return ZtNvKeyDriver::GetDollyLocalBackwardDriver();
    case K_ORBIT_UP_WORLD_FWD: return ZtNvKeyDriver::GetOrbitUpWorldForwardDriver();
    case K_ORBIT_UP_WORLD_BACK: return ZtNvKeyDriver::GetOrbitUpWorldBackwardDriver();
    case K_ORBIT_RIGHT_WORLD_LEFT: return ZtNvKeyDriver::GetOrbitRightWorldLeftDriver();
    case K_ORBIT_RIGHT_WORLD_RIGHT: return ZtNvKeyDriver::GetOrbitRightWorldRightDriver();
    // The mouse and wheel getters come from other registries than the key getters, but all results
    // are returned as the common base pointer, so Bind needs no knowledge of the kind of driver.
    // The matching driver type is chosen by the loops in RegisterDrivers.
    case M_SWIVEL: return ZtNvMouseDriver::GetSwivelDriver();
    case M_SWIVEL_WORLD: return ZtNvMouseDriver::GetSwivelWorldDriver();
    case M_WALK: return ZtNvMouseDriver::GetWalkDriver();
    case M_FLY: return ZtNvMouseDriver::GetFlyDriver();
    case M_ROLL_FLY: return ZtNvMouseDriver::GetRollFlyDriver();
    case M_PAN_WORLD: return ZtNvMouseDriver::GetPanWorldDriver();
    case M_PAN_WORLD_ABS: return ZtNvMouseDriver::GetPanWorldAbsDriver();
    case M_EXAMINE: return ZtNvMouseDriver::GetExamineDriver();
    case M_ORBIT_WORLD: return ZtNvMouseDriver::GetOrbitWorldDriver();
    case M_TURNTABLE: return ZtNvMouseDriver::GetTurntableDriver();
    case M_PAN_LOCAL: return ZtNvMouseDriver::GetPanLocalDriver();
    case M_REV_DOLLY_LOCAL: return ZtNvMouseDriver::GetRevDollyLocalDriver();
    case M_ZOOM_BOX: return ZtNvMouseDriver::GetZoomBoxDriver();
    case M_ROLL_LOCAL: return ZtNvMouseDriver::GetRollLocalDriver();
    case W_TILT_WORLD: return ZtNvWheelDriver::GetTiltWorldDriver();
    case W_REV_DOLLY_LOCAL: return ZtNvWheelDriver::GetRevDollyLocalDriver();
    case W_ORBIT_UP_WORLD: return ZtNvWheelDriver::GetOrbitUpWorldDriver();
    }
    // Reached only by a Proto value without a case above. Bind would then hand null to SetDriver,
    // so a new enumerator and its case should be added together.
    return nullptr;
}

// These sizes serve both the table's array bounds and the loops in RegisterDrivers, so the two
// cannot drift apart. MODIFIERS covers the masks made of bits 0 and 1, that is 0, 1, 2 and 3; a
// mask with a higher bit, such as 4, gets no default binding.
enum { MODIFIERS = 4, KEYS = 4, BUTTONS = 2 };

// The default bindings of one paradigm: for each gesture one prototype per
// modifier mask 0 to 3. Keys in the order forward, backward, left, right;
// mouse buttons 1 and 2; the wheel (value 0).
struct ParadigmBindings
{
    // Selects the table to fill through EditDriverTable; the position of a row in kDefaultBindings
    // does not have to match the value of its paradigm.
    ZtNvTool::DriverParadigm paradigm;
    // First index the key, second the modifier mask: in the swivel row keys[2][2] is
    // K_ROLL_LOCAL_LEFT, the left key with mask 2. A key does not always get the prototype of its
    // own direction: in the turntable row the forward key with mask 2 gets K_PAN_UP_WORLD_BACK.
    // Check the neighbouring rows before evening out such a pair.
    Proto keys[KEYS][MODIFIERS];
    // Index 0 is button 1 and index 1 is button 2. In the examine row buttons[0][1] is
    // M_REV_DOLLY_LOCAL, so button 1 with mask 1 dollies while button 1 alone gets M_EXAMINE.
    Proto buttons[BUTTONS][MODIFIERS];
    // Indexed by the modifier mask alone, as there is a single wheel value. In the zoom row masks
    // 0 and 1 are bound and 2 and 3 are not; the swivel, fly and swivel-world rows leave the wheel
    // unbound altogether.
    Proto wheel[MODIFIERS];
};

// In the order in which RegisterDrivers writes them. PARADIGM_FIXED and
// PARADIGM_APP get no bindings.
const ParadigmBindings kDefaultBindings[] = {
    {ZtNvTool::PARADIGM_SWIVEL,
     {{K_TILT_LOCAL_FWD, K_TILT_LOCAL_FWD, XX, XX},
      {K_TILT_LOCAL_BACK, K_TILT_LOCAL_BACK, XX, XX},
      {K_ROTATE_LOCAL_LEFT, K_ROTATE_LOCAL_LEFT, K_ROLL_LOCAL_LEFT, K_ROLL_LOCAL_LEFT},
      {K_ROTATE_LOCAL_RIGHT, K_ROTATE_LOCAL_RIGHT, K_ROLL_LOCAL_RIGHT, K_ROLL_LOCAL_RIGHT}},
     {{M_SWIVEL, M_SWIVEL, M_ROLL_LOCAL, XX},
      {M_ROLL_LOCAL, XX, XX, XX}},
     {XX, XX, XX, XX}},

    {ZtNvTool::PARADIGM_EXAMINE,
     {{K_ORBIT_UP_LOCAL_FWD, K_ORBIT_UP_LOCAL_FWD, K_PAN_UP_LOCAL_FWD, K_PAN_UP_LOCAL_FWD},
      {K_ORBIT_UP_LOCAL_BACK, K_ORBIT_UP_LOCAL_BACK, K_PAN_UP_LOCAL_BACK, K_PAN_UP_LOCAL_BACK},
      {K_ORBIT_RIGHT_LOCAL_LEFT, K_ORBIT_RIGHT_LOCAL_LEFT, K_PAN_RIGHT_LOCAL_LEFT,
       K_PAN_RIGHT_LOCAL_LEFT},
      {K_ORBIT_RIGHT_LOCAL_RIGHT, K_ORBIT_RIGHT_LOCAL_RIGHT, K_PAN_RIGHT_LOCAL_RIGHT,
       K_PAN_RIGHT_LOCAL_RIGHT}},
     {{M_EXAMINE, M_REV_DOLLY_LOCAL, M_PAN_LOCAL, XX},
      {M_PAN_LOCAL, XX, XX, XX}},
     {W_REV_DOLLY_LOCAL, W_REV_DOLLY_LOCAL, XX, XX}},

    {ZtNvTool::PARADIGM_WALK,
     {{K_DOLLY_WORLD_FWD, K_DOLLY_WORLD_FWD, K_PAN_UP_WORLD_FWD, K_PAN_UP_WORLD_FWD},
      {K_DOLLY_WORLD_BACK, K_DOLLY_WORLD_BACK, K_PAN_UP_WORLD_BACK, K_PAN_UP_WORLD_BACK},
      {K_ROTATE_WORLD_LEFT, K_ROTATE_WORLD_LEFT, K_PAN_RIGHT_WORLD_LEFT, K_PAN_RIGHT_WORLD_LEFT},
      {K_ROTATE_WORLD_RIGHT, K_ROTATE_WORLD_RIGHT, K_PAN_RIGHT_WORLD_RIGHT,
       K_PAN_RIGHT_WORLD_RIGHT}},
     {{M_WALK, M_WALK, M_PAN_WORLD, M_PAN_WORLD},
      {M_PAN_WORLD, M_PAN_WORLD, XX, XX}},
     {W_TILT_WORLD, W_TILT_WORLD, XX, XX}},

    {ZtNvTool::PARADIGM_FLY,
     {{K_DOLLY_LOCAL_FWD, K_DOLLY_LOCAL_FWD, K_TILT_LOCAL_FWD, K_TILT_LOCAL_FWD},
      {K_DOLLY_LOCAL_BACK, K_DOLLY_LOCAL_BACK, K_TILT_LOCAL_BACK, K_TILT_LOCAL_BACK},
      {K_ROTATE_LOCAL_LEFT, K_ROTATE_LOCAL_LEFT, K_ROLL_LOCAL_LEFT, K_ROLL_LOCAL_LEFT},
      {K_ROTATE_LOCAL_RIGHT, K_ROTATE_LOCAL_RIGHT, K_ROLL_LOCAL_RIGHT, K_ROLL_LOCAL_RIGHT}},
     {{M_FLY, M_FLY, M_ROLL_FLY, M_ROLL_FLY},
      {M_ROLL_FLY, M_ROLL_FLY, XX, XX}},
     {XX, XX, XX, XX}},

    {ZtNvTool::PARADIGM_TURNTABLE,
     {{K_ORBIT_UP_WORLD_FWD, K_ORBIT_UP_WORLD_FWD, K_PAN_UP_WORLD_BACK, K_PAN_UP_WORLD_BACK},
      {K_ORBIT_UP_WORLD_BACK, K_ORBIT_UP_WORLD_BACK, K_PAN_UP_WORLD_FWD, K_PAN_UP_WORLD_FWD},
      {K_ORBIT_RIGHT_WORLD_LEFT, K_ORBIT_RIGHT_WORLD_LEFT, K_PAN_RIGHT_WORLD_RIGHT,
       K_PAN_RIGHT_WORLD_RIGHT},
      {K_ORBIT_RIGHT_WORLD_RIGHT, K_ORBIT_RIGHT_WORLD_RIGHT, K_PAN_RIGHT_WORLD_LEFT,
       K_PAN_RIGHT_WORLD_LEFT}},
     {{M_TURNTABLE, M_REV_DOLLY_LOCAL, M_PAN_WORLD_ABS, M_PAN_WORLD_ABS},
      {M_PAN_WORLD_ABS, M_PAN_WORLD_ABS, XX, XX}},
     {W_ORBIT_UP_WORLD, W_ORBIT_UP_WORLD, XX, XX}},

    {ZtNvTool::PARADIGM_ZOOM,
     {{K_DOLLY_LOCAL_FWD, K_DOLLY_LOCAL_FWD, K_DOLLY_LOCAL_FWD, K_DOLLY_LOCAL_FWD},
      {K_DOLLY_LOCAL_BACK, K_DOLLY_LOCAL_BACK, K_DOLLY_LOCAL_BACK, K_DOLLY_LOCAL_BACK},
      {XX, XX, XX, XX},
      {XX, XX, XX, XX}},
     {{M_REV_DOLLY_LOCAL, M_REV_DOLLY_LOCAL, M_REV_DOLLY_LOCAL, XX},
      {M_REV_DOLLY_LOCAL, XX, XX, XX}},
     {W_REV_DOLLY_LOCAL, W_REV_DOLLY_LOCAL, XX, XX}},

    {ZtNvTool::PARADIGM_ZOOMBOX,
     {{K_DOLLY_LOCAL_FWD, K_DOLLY_LOCAL_FWD, K_DOLLY_LOCAL_FWD, K_DOLLY_LOCAL_FWD},
      {K_DOLLY_LOCAL_BACK, K_DOLLY_LOCAL_BACK, K_DOLLY_LOCAL_BACK, K_DOLLY_LOCAL_BACK},
      {XX, XX, XX, XX},
      {XX, XX, XX, XX}},
     {{M_ZOOM_BOX, M_REV_DOLLY_LOCAL, M_REV_DOLLY_LOCAL, XX},
      {M_REV_DOLLY_LOCAL, XX, XX, XX}},
     {W_REV_DOLLY_LOCAL, W_REV_DOLLY_LOCAL, XX, XX}},

    {ZtNvTool::PARADIGM_PAN,
     {{K_PAN_UP_LOCAL_FWD, K_PAN_UP_LOCAL_FWD, K_DOLLY_LOCAL_FWD, K_DOLLY_LOCAL_FWD},
      {K_PAN_UP_LOCAL_BACK, K_PAN_UP_LOCAL_BACK, K_DOLLY_LOCAL_BACK, K_DOLLY_LOCAL_BACK},
      {K_PAN_RIGHT_LOCAL_LEFT, K_PAN_RIGHT_LOCAL_LEFT, XX, XX},
      {K_PAN_RIGHT_LOCAL_RIGHT, K_PAN_RIGHT_LOCAL_RIGHT, XX, XX}},
     {{M_PAN_LOCAL, M_REV_DOLLY_LOCAL, M_REV_DOLLY_LOCAL, XX},
      {M_REV_DOLLY_LOCAL, XX, XX, XX}},
     {W_REV_DOLLY_LOCAL, W_REV_DOLLY_LOCAL, XX, XX}},

    {ZtNvTool::PARADIGM_PAN_WORLD,
     {{K_PAN_UP_WORLD_BACK, K_PAN_UP_WORLD_BACK, K_DOLLY_LOCAL_FWD, K_DOLLY_LOCAL_FWD},
      {K_PAN_UP_WORLD_FWD, K_PAN_UP_WORLD_FWD, K_DOLLY_LOCAL_BACK, K_DOLLY_LOCAL_BACK},
      {K_PAN_RIGHT_WORLD_RIGHT, K_PAN_RIGHT_WORLD_RIGHT, XX, XX},
      {K_PAN_RIGHT_WORLD_LEFT, K_PAN_RIGHT_WORLD_LEFT, XX, XX}},
     {{M_PAN_WORLD_ABS, M_REV_DOLLY_LOCAL, M_REV_DOLLY_LOCAL, XX},
      {M_REV_DOLLY_LOCAL, XX, XX, XX}},
     {W_REV_DOLLY_LOCAL, W_REV_DOLLY_LOCAL, XX, XX}},

    {ZtNvTool::PARADIGM_SWIVEL_WORLD,
     {{K_TILT_WORLD_FWD, K_TILT_WORLD_FWD, K_TILT_WORLD_FWD, K_TILT_WORLD_FWD},
      {K_TILT_WORLD_BACK, K_TILT_WORLD_BACK, K_TILT_WORLD_BACK, K_TILT_WORLD_BACK},
      {K_ROTATE_WORLD_LEFT, K_ROTATE_WORLD_LEFT, K_ROTATE_WORLD_LEFT, K_ROTATE_WORLD_LEFT},
      {K_ROTATE_WORLD_RIGHT, K_ROTATE_WORLD_RIGHT, K_ROTATE_WORLD_RIGHT, K_ROTATE_WORLD_RIGHT}},
     {{M_SWIVEL_WORLD, M_SWIVEL_WORLD, XX, XX},
      {XX, XX, XX, XX}},
     {XX, XX, XX, XX}},

    {ZtNvTool::PARADIGM_ORBIT_WORLD,
     {{K_ORBIT_UP_WORLD_BACK, K_ORBIT_UP_WORLD_BACK, K_PAN_UP_WORLD_FWD, K_PAN_UP_WORLD_FWD},
      {K_ORBIT_UP_WORLD_FWD, K_ORBIT_UP_WORLD_FWD, K_PAN_UP_WORLD_BACK, K_PAN_UP_WORLD_BACK},
      {K_ORBIT_RIGHT_WORLD_RIGHT, K_ORBIT_RIGHT_WORLD_RIGHT, K_PAN_RIGHT_WORLD_LEFT,
       K_PAN_RIGHT_WORLD_LEFT},
      {K_ORBIT_RIGHT_WORLD_LEFT, K_ORBIT_RIGHT_WORLD_LEFT, K_PAN_RIGHT_WORLD_RIGHT,
       K_PAN_RIGHT_WORLD_RIGHT}},
     {{M_ORBIT_WORLD, M_REV_DOLLY_LOCAL, M_PAN_WORLD, XX},
      {M_PAN_WORLD, XX, XX, XX}},
     {W_REV_DOLLY_LOCAL, W_REV_DOLLY_LOCAL, XX, XX}},
};

// Binds `p` under (type, modifier, value); "no binding" writes nothing, so
// a binding already there is kept.
void Bind(ZtNvDriverTable* table, ZtNvNavDriver::DriverType type, unsigned char modifier,
          unsigned short value, Proto p)
{
    // The test means that defaults can add or replace but not clear. In the zoom row the left key
    // is XX for all four masks, so whatever the host bound to that key code there survives a call
    // of RegisterDrivers.
    if (p != XX)
        table->SetDriver(static_cast<unsigned char>(type), modifier, value, Resolve(p));
}

}  // namespace

// Binds nothing and leaves the registries alone, so constructing a navigator costs no driver
// creation here.
ZtNvNavigator::ZtNvNavigator() : ZtNvNavDriver() {}

// Deletes no driver: the bound prototypes belong to the registries and may be in the tables of
// other navigators.
ZtNvNavigator::~ZtNvNavigator() {}

// Makes 28 Bind calls per paradigm: 4 keys and 2 buttons with 4 masks each, plus 4 for the wheel.
// In the examine paradigm the first of them binds K_ORBIT_UP_LOCAL_FWD under (DRIVER_KEY, 0,
// forwardKey).
void ZtNvNavigator::RegisterDrivers(unsigned short forwardKey, unsigned short backwardKey,
                                    unsigned short leftKey, unsigned short rightKey)
{
    // The order must match the rows of ParadigmBindings::keys, since the same index k reads both
    // arrays. Swapping two entries here would swap those two keys in all paradigms.
    const unsigned short keys[KEYS] = {forwardKey, backwardKey, leftKey, rightKey};
    // Translates the array index into the button number that goes into the binding, index 0 to
    // button 1.
    const unsigned short buttons[BUTTONS] = {1, 2};
    const unsigned short wheel = 0;

    for (const ParadigmBindings& b : kDefaultBindings) {
        ZtNvDriverTable* table = EditDriverTable(b.paradigm);
        // A paradigm without a table is passed over and the remaining ones are still filled.
        if (!table)
            continue;
        // The loop order decides which binding stays when two key codes are equal. If forward and
        // left share a code, the swivel paradigm with mask 0 first gets K_TILT_LOCAL_FWD and then
        // K_ROTATE_LOCAL_LEFT, which stays. In the zoom paradigm the left key is XX and writes
        // nothing, so the forward binding remains.
        for (unsigned char m = 0; m < MODIFIERS; ++m)
            for (int k = 0; k < KEYS; ++k)
                Bind(table, DRIVER_KEY, m, keys[k], b.keys[k][m]);
        // The driver type is part of the binding's key, so button 1 does not collide with a key
        // whose code happens to be 1.
        for (unsigned char m = 0; m < MODIFIERS; ++m)
            for (int i = 0; i < BUTTONS; ++i)
                Bind(table, DRIVER_MOUSE, m, buttons[i], b.buttons[i][m]);
        for (unsigned char m = 0; m < MODIFIERS; ++m)
            Bind(table, DRIVER_WHEEL, m, wheel, b.wheel[m]);
    }
}

void ZtNvNavigator::Initialise()
{
    // True only for the first of several nested calls; later ones just raise the count, so each
    // registry is initialised once on behalf of this component.
    if (s_component.Initialise("ZtNvNavigator", "src/lib/ztnav/ZtNvNavigator")) {
        ZtNvKeyDriver::Initialise();
        ZtNvMouseDriver::Initialise();
        ZtNvWheelDriver::Initialise();
    }
}

void ZtNvNavigator::Terminate()
{
    // True only for the call that matches the first Initialise. An unpaired extra call could take
    // the registries down while another user still relies on them.
    if (s_component.Terminate()) {
        ZtNvKeyDriver::Terminate();
        ZtNvMouseDriver::Terminate();
        ZtNvWheelDriver::Terminate();
    }
}

int ZtNvNavigator::IsInitialised()
{
    // Reports on this component alone; the registries are not asked for their own state.
    return s_component.IsInitialised();
}

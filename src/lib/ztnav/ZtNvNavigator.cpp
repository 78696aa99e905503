/*
 * Builds a navigator's default input bindings from a constant table and keeps them in step with
 * two options, cursor-centred zoom and touch. The table holds getter functions instead of driver
 * objects, so drivers are fetched only when RegisterDrivers walks its rows and passes each cell to
 * Bind, which writes into the paradigm's driver table. Zoom and touch then work on those filled
 * tables: ApplyCursorCentredZoom exchanges prototypes in place, and RegisterTouchDrivers reads
 * what mouse button 1 is bound to, so it has to come after RegisterDrivers. One file-wide
 * component counts initialisations and is named as the source of posted errors.
 */
#include "ztnav/ZtNvNavigator.h"

#include "ztnav/ZtNvKeyDriver.h"
#include "ztnav/ZtNvMouseDriver.h"
#include "ztnav/ZtNvTouchDriver.h"
#include "ztnav/ZtNvWheelDriver.h"
#include "ztutil/ZtUComponent.h"
#include "ztutil/ZtUError.h"

namespace {

// Shared by all navigators of the process: it gates the registries in Initialise and Terminate,
// and every error posted from this file names it as the source.
ZtUComponent s_component;

// A binding of the default tables: the registry getter of its prototype, or
// null ("no binding"). The getters return their own driver classes; As gives
// them one type. A getter creates its prototype on its first call, so a
// prototype that no binding names is never created.
typedef ZtNvDriver* (*Proto)();
template <class T, T* (*Get)()>
ZtNvDriver* As()
{
    // The implicit conversion from T* to the base class keeps null as null, so the null test in
    // Bind still recognises a getter that failed.
    return Get();
}

// Named so briefly to keep the table columns readable. It must stay null: Bind compares each cell
// with it, and cells left out of an initialiser become null as well, which makes them "no
// binding".
constexpr Proto XX = nullptr;
// Key drivers.
constexpr Proto K_TILT_LOCAL_FWD =
    &As<ZtNvBaseKeyDriver, &ZtNvKeyDriver::GetTiltLocalForwardDriver>;
constexpr Proto K_TILT_LOCAL_BACK =
    &As<ZtNvBaseKeyDriver, &ZtNvKeyDriver::GetTiltLocalBackwardDriver>;
constexpr Proto K_TILT_WORLD_FWD =
    &As<ZtNvBaseKeyDriver, &ZtNvKeyDriver::GetTiltWorldForwardDriver>;
constexpr Proto K_TILT_WORLD_BACK =
    &As<ZtNvBaseKeyDriver, &ZtNvKeyDriver::GetTiltWorldBackwardDriver>;
constexpr Proto K_ROTATE_LOCAL_LEFT =
    &As<ZtNvBaseKeyDriver, &ZtNvKeyDriver::GetRotateLocalLeftDriver>;
constexpr Proto K_ROTATE_LOCAL_RIGHT =
    &As<ZtNvBaseKeyDriver, &ZtNvKeyDriver::GetRotateLocalRightDriver>;
constexpr Proto K_ROLL_LOCAL_LEFT = &As<ZtNvBaseKeyDriver, &ZtNvKeyDriver::GetRollLocalLeftDriver>;
constexpr Proto K_ROLL_LOCAL_RIGHT =
    &As<ZtNvBaseKeyDriver, &ZtNvKeyDriver::GetRollLocalRightDriver>;
constexpr Proto K_DOLLY_WORLD_FWD =
    &As<ZtNvBaseKeyDriver, &ZtNvKeyDriver::GetDollyWorldForwardDriver>;
constexpr Proto K_DOLLY_WORLD_BACK =
    &As<ZtNvBaseKeyDriver, &ZtNvKeyDriver::GetDollyWorldBackwardDriver>;
constexpr Proto K_ROTATE_WORLD_LEFT =
    &As<ZtNvBaseKeyDriver, &ZtNvKeyDriver::GetRotateWorldLeftDriver>;
constexpr Proto K_ROTATE_WORLD_RIGHT =
    &As<ZtNvBaseKeyDriver, &ZtNvKeyDriver::GetRotateWorldRightDriver>;
constexpr Proto K_PAN_UP_WORLD_FWD =
    &As<ZtNvBaseKeyDriver, &ZtNvKeyDriver::GetPanUpWorldForwardDriver>;
constexpr Proto K_PAN_UP_WORLD_BACK =
    &As<ZtNvBaseKeyDriver, &ZtNvKeyDriver::GetPanUpWorldBackwardDriver>;
constexpr Proto K_PAN_RIGHT_WORLD_LEFT =
    &As<ZtNvBaseKeyDriver, &ZtNvKeyDriver::GetPanRightWorldLeftDriver>;
constexpr Proto K_PAN_RIGHT_WORLD_RIGHT =
    &As<ZtNvBaseKeyDriver, &ZtNvKeyDriver::GetPanRightWorldRightDriver>;
constexpr Proto K_ORBIT_UP_LOCAL_FWD =
    &As<ZtNvBaseKeyDriver, &ZtNvKeyDriver::GetOrbitUpLocalForwardDriver>;
constexpr Proto K_ORBIT_UP_LOCAL_BACK =
    &As<ZtNvBaseKeyDriver, &ZtNvKeyDriver::GetOrbitUpLocalBackwardDriver>;
constexpr Proto K_ORBIT_RIGHT_LOCAL_LEFT =
    &As<ZtNvBaseKeyDriver, &ZtNvKeyDriver::GetOrbitRightLocalLeftDriver>;
constexpr Proto K_ORBIT_RIGHT_LOCAL_RIGHT =
    &As<ZtNvBaseKeyDriver, &ZtNvKeyDriver::GetOrbitRightLocalRightDriver>;
constexpr Proto K_PAN_UP_LOCAL_FWD =
    &As<ZtNvBaseKeyDriver, &ZtNvKeyDriver::GetPanUpLocalForwardDriver>;
constexpr Proto K_PAN_UP_LOCAL_BACK =
    &As<ZtNvBaseKeyDriver, &ZtNvKeyDriver::GetPanUpLocalBackwardDriver>;
constexpr Proto K_PAN_RIGHT_LOCAL_LEFT =
    &As<ZtNvBaseKeyDriver, &ZtNvKeyDriver::GetPanRightLocalLeftDriver>;
constexpr Proto K_PAN_RIGHT_LOCAL_RIGHT =
    &As<ZtNvBaseKeyDriver, &ZtNvKeyDriver::GetPanRightLocalRightDriver>;
constexpr Proto K_DOLLY_LOCAL_FWD =
    &As<ZtNvBaseKeyDriver, &ZtNvKeyDriver::GetDollyLocalForwardDriver>;
constexpr Proto K_DOLLY_LOCAL_BACK =
    &As<ZtNvBaseKeyDriver, &ZtNvKeyDriver::GetDollyLocalBackwardDriver>;
constexpr Proto K_ORBIT_UP_WORLD_FWD =
    &As<ZtNvBaseKeyDriver, &ZtNvKeyDriver::GetOrbitUpWorldForwardDriver>;
constexpr Proto K_ORBIT_UP_WORLD_BACK =
    &As<ZtNvBaseKeyDriver, &ZtNvKeyDriver::GetOrbitUpWorldBackwardDriver>;
constexpr Proto K_ORBIT_RIGHT_WORLD_LEFT =
    &As<ZtNvBaseKeyDriver, &ZtNvKeyDriver::GetOrbitRightWorldLeftDriver>;
constexpr Proto K_ORBIT_RIGHT_WORLD_RIGHT =
    &As<ZtNvBaseKeyDriver, &ZtNvKeyDriver::GetOrbitRightWorldRightDriver>;
// Mouse drivers.
constexpr Proto M_SWIVEL = &As<ZtNvSwivelMouseDriver, &ZtNvMouseDriver::GetSwivelDriver>;
// T must be exactly the type the getter returns, because a function pointer given as a template
// argument does not convert from derived to base. The key getters share one return type, whereas
// each mouse and wheel getter names its own class.
constexpr Proto M_SWIVEL_WORLD =
    &As<ZtNvSwivelWorldMouseDriver, &ZtNvMouseDriver::GetSwivelWorldDriver>;
constexpr Proto M_WALK = &As<ZtNvWalkMouseDriver, &ZtNvMouseDriver::GetWalkDriver>;
constexpr Proto M_FLY = &As<ZtNvFlyMouseDriver, &ZtNvMouseDriver::GetFlyDriver>;
constexpr Proto M_ROLL_FLY = &As<ZtNvRollFlyMouseDriver, &ZtNvMouseDriver::GetRollFlyDriver>;
constexpr Proto M_PAN_WORLD = &As<ZtNvPanWorldMouseDriver, &ZtNvMouseDriver::GetPanWorldDriver>;
constexpr Proto M_PAN_WORLD_ABS =
    &As<ZtNvPanWorldAbsMouseDriver, &ZtNvMouseDriver::GetPanWorldAbsDriver>;
constexpr Proto M_EXAMINE = &As<ZtNvExamineMouseDriver, &ZtNvMouseDriver::GetExamineDriver>;
constexpr Proto M_ORBIT_WORLD =
    &As<ZtNvOrbitWorldMouseDriver, &ZtNvMouseDriver::GetOrbitWorldDriver>;
constexpr Proto M_TURNTABLE = &As<ZtNvTurntableMouseDriver, &ZtNvMouseDriver::GetTurntableDriver>;
constexpr Proto M_PAN_LOCAL = &As<ZtNvPanLocalMouseDriver, &ZtNvMouseDriver::GetPanLocalDriver>;
constexpr Proto M_REV_DOLLY_LOCAL =
    &As<ZtNvRevDollyLocalMouseDriver, &ZtNvMouseDriver::GetRevDollyLocalDriver>;
constexpr Proto M_ZOOM_BOX = &As<ZtNvZoomBoxMouseDriver, &ZtNvMouseDriver::GetZoomBoxDriver>;
constexpr Proto M_ROLL_LOCAL = &As<ZtNvRollLocalMouseDriver, &ZtNvMouseDriver::GetRollLocalDriver>;
// Wheel drivers.
constexpr Proto W_TILT_WORLD = &As<ZtNvTiltWorldWheelDriver, &ZtNvWheelDriver::GetTiltWorldDriver>;
constexpr Proto W_REV_DOLLY_LOCAL =
    &As<ZtNvRevDollyLocalWheelDriver, &ZtNvWheelDriver::GetRevDollyLocalDriver>;
constexpr Proto W_ORBIT_UP_WORLD =
    &As<ZtNvOrbitUpWorldWheelDriver, &ZtNvWheelDriver::GetOrbitUpWorldDriver>;

// ZtNvTool::DriverParadigm's values, 0 to 12: one binding table each.
const int kParadigmCount = ZtNvTool::PARADIGM_ZOOMBOX + 1;

// Dimensions of the table below and limits of the loops in RegisterDrivers, so both change
// together. MODIFIERS covers the masks 0 to 3, that is, the combinations of two modifier bits;
// raising it without extending the rows gives null cells, which bind nothing.
enum
{
    MODIFIERS = 4,
    KEYS = 4,
    BUTTONS = 2
};

// The default bindings of one paradigm: for each gesture one prototype per
// modifier mask 0 to 3. Keys in the order forward, backward, left, right;
// mouse buttons 1 and 2; the wheel (value 0).
struct ParadigmBindings
{
    // Selects the driver table that RegisterDrivers fills from this row; the position of the row
    // in the array plays no part in that choice.
    ZtNvTool::DriverParadigm paradigm;
    // Indexed by key, then by modifier. In the PARADIGM_WALK row keys[2][3] is
    // K_PAN_RIGHT_WORLD_LEFT: the left key held with both modifier bits.
    Proto keys[KEYS][MODIFIERS];
    // The first index is the button number minus 1. In the PARADIGM_EXAMINE row buttons[0][1] is
    // M_REV_DOLLY_LOCAL, so button 1 with modifier 1 dollies instead of orbiting.
    Proto buttons[BUTTONS][MODIFIERS];
    // No default row binds the wheel under modifiers 2 and 3, so a host's own wheel bindings there
    // survive RegisterDrivers.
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
     {{M_SWIVEL, M_SWIVEL, M_ROLL_LOCAL, XX}, {M_ROLL_LOCAL, XX, XX, XX}},
     {XX, XX, XX, XX}},

    {ZtNvTool::PARADIGM_EXAMINE,
     {{K_ORBIT_UP_LOCAL_FWD, K_ORBIT_UP_LOCAL_FWD, K_PAN_UP_LOCAL_FWD, K_PAN_UP_LOCAL_FWD},
      {K_ORBIT_UP_LOCAL_BACK, K_ORBIT_UP_LOCAL_BACK, K_PAN_UP_LOCAL_BACK, K_PAN_UP_LOCAL_BACK},
      {K_ORBIT_RIGHT_LOCAL_LEFT, K_ORBIT_RIGHT_LOCAL_LEFT, K_PAN_RIGHT_LOCAL_LEFT,
       K_PAN_RIGHT_LOCAL_LEFT},
      {K_ORBIT_RIGHT_LOCAL_RIGHT, K_ORBIT_RIGHT_LOCAL_RIGHT, K_PAN_RIGHT_LOCAL_RIGHT,
       K_PAN_RIGHT_LOCAL_RIGHT}},
     {{M_EXAMINE, M_REV_DOLLY_LOCAL, M_PAN_LOCAL, XX}, {M_PAN_LOCAL, XX, XX, XX}},
     {W_REV_DOLLY_LOCAL, W_REV_DOLLY_LOCAL, XX, XX}},

    {ZtNvTool::PARADIGM_WALK,
     {{K_DOLLY_WORLD_FWD, K_DOLLY_WORLD_FWD, K_PAN_UP_WORLD_FWD, K_PAN_UP_WORLD_FWD},
      {K_DOLLY_WORLD_BACK, K_DOLLY_WORLD_BACK, K_PAN_UP_WORLD_BACK, K_PAN_UP_WORLD_BACK},
      {K_ROTATE_WORLD_LEFT, K_ROTATE_WORLD_LEFT, K_PAN_RIGHT_WORLD_LEFT, K_PAN_RIGHT_WORLD_LEFT},
      {K_ROTATE_WORLD_RIGHT, K_ROTATE_WORLD_RIGHT, K_PAN_RIGHT_WORLD_RIGHT,
       K_PAN_RIGHT_WORLD_RIGHT}},
     {{M_WALK, M_WALK, M_PAN_WORLD, M_PAN_WORLD}, {M_PAN_WORLD, M_PAN_WORLD, XX, XX}},
     {W_TILT_WORLD, W_TILT_WORLD, XX, XX}},

    {ZtNvTool::PARADIGM_FLY,
     {{K_DOLLY_LOCAL_FWD, K_DOLLY_LOCAL_FWD, K_TILT_LOCAL_FWD, K_TILT_LOCAL_FWD},
      {K_DOLLY_LOCAL_BACK, K_DOLLY_LOCAL_BACK, K_TILT_LOCAL_BACK, K_TILT_LOCAL_BACK},
      {K_ROTATE_LOCAL_LEFT, K_ROTATE_LOCAL_LEFT, K_ROLL_LOCAL_LEFT, K_ROLL_LOCAL_LEFT},
      {K_ROTATE_LOCAL_RIGHT, K_ROTATE_LOCAL_RIGHT, K_ROLL_LOCAL_RIGHT, K_ROLL_LOCAL_RIGHT}},
     {{M_FLY, M_FLY, M_ROLL_FLY, M_ROLL_FLY}, {M_ROLL_FLY, M_ROLL_FLY, XX, XX}},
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
     {{M_ZOOM_BOX, M_REV_DOLLY_LOCAL, M_REV_DOLLY_LOCAL, XX}, {M_REV_DOLLY_LOCAL, XX, XX, XX}},
     {W_REV_DOLLY_LOCAL, W_REV_DOLLY_LOCAL, XX, XX}},

    {ZtNvTool::PARADIGM_PAN,
     {{K_PAN_UP_LOCAL_FWD, K_PAN_UP_LOCAL_FWD, K_DOLLY_LOCAL_FWD, K_DOLLY_LOCAL_FWD},
      {K_PAN_UP_LOCAL_BACK, K_PAN_UP_LOCAL_BACK, K_DOLLY_LOCAL_BACK, K_DOLLY_LOCAL_BACK},
      {K_PAN_RIGHT_LOCAL_LEFT, K_PAN_RIGHT_LOCAL_LEFT, XX, XX},
      {K_PAN_RIGHT_LOCAL_RIGHT, K_PAN_RIGHT_LOCAL_RIGHT, XX, XX}},
     {{M_PAN_LOCAL, M_REV_DOLLY_LOCAL, M_REV_DOLLY_LOCAL, XX}, {M_REV_DOLLY_LOCAL, XX, XX, XX}},
     {W_REV_DOLLY_LOCAL, W_REV_DOLLY_LOCAL, XX, XX}},

    {ZtNvTool::PARADIGM_PAN_WORLD,
     {{K_PAN_UP_WORLD_BACK, K_PAN_UP_WORLD_BACK, K_DOLLY_LOCAL_FWD, K_DOLLY_LOCAL_FWD},
      {K_PAN_UP_WORLD_FWD, K_PAN_UP_WORLD_FWD, K_DOLLY_LOCAL_BACK, K_DOLLY_LOCAL_BACK},
      {K_PAN_RIGHT_WORLD_RIGHT, K_PAN_RIGHT_WORLD_RIGHT, XX, XX},
      {K_PAN_RIGHT_WORLD_LEFT, K_PAN_RIGHT_WORLD_LEFT, XX, XX}},
     {{M_PAN_WORLD_ABS, M_REV_DOLLY_LOCAL, M_REV_DOLLY_LOCAL, XX}, {M_REV_DOLLY_LOCAL, XX, XX, XX}},
     {W_REV_DOLLY_LOCAL, W_REV_DOLLY_LOCAL, XX, XX}},

    {ZtNvTool::PARADIGM_SWIVEL_WORLD,
     {{K_TILT_WORLD_FWD, K_TILT_WORLD_FWD, K_TILT_WORLD_FWD, K_TILT_WORLD_FWD},
      {K_TILT_WORLD_BACK, K_TILT_WORLD_BACK, K_TILT_WORLD_BACK, K_TILT_WORLD_BACK},
      {K_ROTATE_WORLD_LEFT, K_ROTATE_WORLD_LEFT, K_ROTATE_WORLD_LEFT, K_ROTATE_WORLD_LEFT},
      {K_ROTATE_WORLD_RIGHT, K_ROTATE_WORLD_RIGHT, K_ROTATE_WORLD_RIGHT, K_ROTATE_WORLD_RIGHT}},
     {{M_SWIVEL_WORLD, M_SWIVEL_WORLD, XX, XX}, {XX, XX, XX, XX}},
     {XX, XX, XX, XX}},

    {ZtNvTool::PARADIGM_ORBIT_WORLD,
     {{K_ORBIT_UP_WORLD_BACK, K_ORBIT_UP_WORLD_BACK, K_PAN_UP_WORLD_FWD, K_PAN_UP_WORLD_FWD},
      {K_ORBIT_UP_WORLD_FWD, K_ORBIT_UP_WORLD_FWD, K_PAN_UP_WORLD_BACK, K_PAN_UP_WORLD_BACK},
      {K_ORBIT_RIGHT_WORLD_RIGHT, K_ORBIT_RIGHT_WORLD_RIGHT, K_PAN_RIGHT_WORLD_LEFT,
       K_PAN_RIGHT_WORLD_LEFT},
      {K_ORBIT_RIGHT_WORLD_LEFT, K_ORBIT_RIGHT_WORLD_LEFT, K_PAN_RIGHT_WORLD_RIGHT,
       K_PAN_RIGHT_WORLD_RIGHT}},
     {{M_ORBIT_WORLD, M_REV_DOLLY_LOCAL, M_PAN_WORLD, XX}, {M_PAN_WORLD, XX, XX, XX}},
     {W_REV_DOLLY_LOCAL, W_REV_DOLLY_LOCAL, XX, XX}},
};

// Binds the prototype of `p` under (type, modifier, value); "no binding"
// writes nothing, so a binding already there is kept. A prototype that
// cannot be created for want of memory is not bound (the binding already
// there is kept as well) and the failure is posted; the other bindings are
// written all the same.
void Bind(ZtNvDriverTable* table, ZtNvNavDriver::DriverType type, unsigned char modifier,
          unsigned short value, Proto p)
{
    // Has to come before the call below, since calling through a null function pointer is
    // undefined.
    if (p == XX) return;
    ZtNvDriver* prototype = nullptr;
    // A getter can fail in two ways, by throwing or by returning null. Both end as a null
    // prototype here, so one branch reports them and no exception leaves in the middle of
    // RegisterDrivers with the remaining gestures unwritten.
    try {
        prototype = p();
    } catch (...) {
        prototype = nullptr;
    }
    if (!prototype) {
        // Posted once per failed cell: a prototype that several cells name is asked for again each
        // time, and may succeed on a later try.
        ZtUError::Post(ZtUSysError::SEVERITY_ERROR, &s_component,
                       "out of memory: a driver prototype was not created, its gesture not bound");
        return;
    }
    table->SetDriver(static_cast<unsigned char>(type), modifier, value, prototype);
}

}  // namespace

// The setting starts at 0, which agrees with the default table: its zoom cells name the dolly
// prototypes and none names a cursor prototype.
ZtNvNavigator::ZtNvNavigator()
    : ZtNvNavDriver(),
      cursorCentredZoom(0)
{
}

// Nothing is deleted here: the only field this class adds is an int, and the bound prototypes
// belong to the registries, which share them between navigators.
ZtNvNavigator::~ZtNvNavigator() {}

// Walks the default table row by row and, within a row, writes keys, then buttons, then the wheel.
// Calling it again with other key codes adds bindings under the new codes; it does not remove
// those of the old ones.
void ZtNvNavigator::RegisterDrivers(unsigned short forwardKey, unsigned short backwardKey,
                                    unsigned short leftKey, unsigned short rightKey)
{
    // The order must match the first index of ParadigmBindings::keys; swapping two entries here
    // would swap the motions of those keys in every paradigm.
    const unsigned short keys[KEYS] = {forwardKey, backwardKey, leftKey, rightKey};
    // buttons[i] is the code looked up for row entry i, so this order has to match
    // ParadigmBindings::buttons.
    const unsigned short buttons[BUTTONS] = {1, 2};
    const unsigned short wheel = 0;

    // Loops over the rows, not over the paradigm values, so a paradigm without a row keeps its
    // table exactly as it was.
    for (const ParadigmBindings& b : kDefaultBindings) {
        ZtNvDriverTable* table = EditDriverTable(b.paradigm);
        // Without a table this paradigm gets no bindings, but the remaining rows are still
        // written.
        if (!table) continue;
        // The modifier loop is the outer one, and a later key overwrites an earlier one with the
        // same code. If forward and left are both 38, PARADIGM_WALK first gets K_DOLLY_WORLD_FWD
        // under (key, 0, 38) and then K_ROTATE_WORLD_LEFT in its place. In PARADIGM_ZOOM the left
        // cells are empty, so there the forward binding stays.
        for (unsigned char m = 0; m < MODIFIERS; ++m)
            for (int k = 0; k < KEYS; ++k) Bind(table, DRIVER_KEY, m, keys[k], b.keys[k][m]);
        for (unsigned char m = 0; m < MODIFIERS; ++m)
            for (int i = 0; i < BUTTONS; ++i)
                Bind(table, DRIVER_MOUSE, m, buttons[i], b.buttons[i][m]);
        for (unsigned char m = 0; m < MODIFIERS; ++m)
            Bind(table, DRIVER_WHEEL, m, wheel, b.wheel[m]);
    }
    // The rows written above always name the dolly prototypes. Without this call, registering
    // again while the setting is 1 would bring back the plain dolly although IsCursorCentredZoom
    // still reports 1.
    ApplyCursorCentredZoom();
}

// May be called before or after RegisterDrivers. Before it, the tables may hold nothing to
// exchange, but the stored setting is applied when the defaults are written.
void ZtNvNavigator::SetCursorCentredZoom(int on)
{
    // Reduces any non-zero argument to 1, so -5 is stored as 1 and IsCursorCentredZoom returns
    // only 0 or 1.
    cursorCentredZoom = on ? 1 : 0;
    ApplyCursorCentredZoom();
}

// Returns the stored setting without looking at the tables, so bindings that a host edits
// afterwards do not change the answer.
int ZtNvNavigator::IsCursorCentredZoom() const { return cursorCentredZoom; }

// Exchanges prototypes by pointer: the registries hand out shared objects, so the pointers fetched
// here are the ones Bind stored. It does not matter who made a binding; a dolly prototype bound by
// the host is exchanged like a default one. Running it twice with the same setting changes nothing
// more.
void ZtNvNavigator::ApplyCursorCentredZoom()
{
    ZtNvDriver* dollyWheel = ZtNvWheelDriver::GetRevDollyLocalDriver();
    ZtNvDriver* cursorWheel = ZtNvWheelDriver::GetDollyToCursorDriver();
    ZtNvDriver* dollyMouse = ZtNvMouseDriver::GetRevDollyLocalDriver();
    ZtNvDriver* cursorMouse = ZtNvMouseDriver::GetDollyToCursorDriver();
    // Index 0 is the wheel pair and index 1 the mouse pair. With the setting at 1, from is
    // {dollyWheel, dollyMouse} and to is {cursorWheel, cursorMouse}; at 0 the two arrays change
    // places. Wheel and mouse must not be mixed within a pair, or a wheel binding would receive a
    // mouse driver.
    ZtNvDriver* const from[2] = {cursorCentredZoom ? dollyWheel : cursorWheel,
                                 cursorCentredZoom ? dollyMouse : cursorMouse};
    ZtNvDriver* const to[2] = {cursorCentredZoom ? cursorWheel : dollyWheel,
                               cursorCentredZoom ? cursorMouse : dollyMouse};
    for (int i = 0; i < 2; ++i) {
        // A prototype that cannot be created for want of memory leaves the
        // bindings of its pair as they are.
        if (!from[i] || !to[i]) {
            ZtUError::Post(ZtUSysError::SEVERITY_ERROR, &s_component,
                           "out of memory: a driver prototype was not created, its zoom bindings "
                           "not changed");
            // Gives up only this pair; if the wheel pair fails, the mouse pair is still exchanged.
            continue;
        }
        // Covers all 13 tables, 0 to 12, including PARADIGM_FIXED and PARADIGM_APP, which have no
        // default rows but may hold bindings made by the host.
        for (int p = 0; p < kParadigmCount; ++p) {
            ZtNvDriverTable* table = EditDriverTable(static_cast<ZtNvTool::DriverParadigm>(p));
            if (table) table->ReplaceDriver(from[i], to[i]);
        }
    }
}

// Takes the one-finger driver from the button 1 binding as it stands now. After that binding
// changes, for example through SetCursorCentredZoom in PARADIGM_ZOOM, this has to be called again
// for the finger to follow.
void ZtNvNavigator::RegisterTouchDrivers()
{
    // Starting at PARADIGM_SWIVEL (1) leaves out PARADIGM_FIXED (0); with PARADIGM_APP (6) skipped
    // as well, 11 tables remain.
    for (int p = ZtNvTool::PARADIGM_SWIVEL; p <= ZtNvTool::PARADIGM_ZOOMBOX; ++p) {
        if (p == ZtNvTool::PARADIGM_APP) continue;
        ZtNvDriverTable* table = EditDriverTable(static_cast<ZtNvTool::DriverParadigm>(p));
        if (!table) continue;
        // The cast yields null both when nothing is bound and when the bound driver is not a
        // ZtNvBaseMouseDriver; either way there is no mouse driver for one finger to play. After a
        // complete RegisterDrivers each of these tables has a button 1 binding for modifier 0.
        ZtNvBaseMouseDriver* button =
            dynamic_cast<ZtNvBaseMouseDriver*>(table->GetDriver(DRIVER_MOUSE, 0, 1));
        // Entry 0 is for one finger, entry 1 for two. The wrapper is requested only when there is
        // a mouse driver to wrap.
        ZtNvDriver* const touch[2] = {button ? ZtNvTouchDriver::GetMouseTouchDriver(button)
                                             : nullptr,
                                      ZtNvTouchDriver::GetPinchDriver()};
        for (int i = 0; i < 2; ++i) {
            // A missing button driver is no failure. Without this test the null in touch[0] would
            // be posted below as lack of memory.
            if (i == 0 && !button) continue;
            if (!touch[i]) {
                ZtUError::Post(ZtUSysError::SEVERITY_ERROR, &s_component,
                               "out of memory: a touch driver prototype was not created, its "
                               "gesture not bound");
                continue;
            }
            // The binding value is the number of fingers: i = 0 binds value 1, i = 1 binds value
            // 2, the pinch.
            table->SetDriver(DRIVER_TOUCH, 0, static_cast<unsigned short>(i + 1), touch[i]);
        }
    }
}

void ZtNvNavigator::Initialise()
{
    // Calls are counted by the component, so the registries come up on the first one only; later
    // calls just raise the count.
    if (s_component.Initialise("ZtNvNavigator", "src/lib/ztnav/ZtNvNavigator")) {
        ZtNvKeyDriver::Initialise();
        ZtNvMouseDriver::Initialise();
        ZtNvWheelDriver::Initialise();
    }
}

void ZtNvNavigator::Terminate()
{
    // True only for the call that ends the last initialisation. Until then the registries stay up,
    // as other users may still hold navigators bound to their prototypes.
    if (s_component.Terminate()) {
        ZtNvKeyDriver::Terminate();
        ZtNvMouseDriver::Terminate();
        ZtNvWheelDriver::Terminate();
    }
}

// Reports the state of this component only; the registries are not asked.
int ZtNvNavigator::IsInitialised() { return s_component.IsInitialised(); }

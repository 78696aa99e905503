#include "ztnav/ZtNvNavDriver.h"

#include <cmath>
#include <functional>
#include <new>
#include <typeinfo>
#include <unordered_map>

#include "ztnav/ZtNvTouchDriver.h"
#include "ztnav/internal/ZtNvNumbers.h"
#include "ztutil/ZtUComponent.h"
#include "ztutil/ZtUError.h"
#include "ztutil/ZtUMemory.h"
#include "ztutil/ZtUTime.h"

namespace {
ZtUComponent s_component;

// Diagnostics of the time-event handshake: misuse by a driver or the host,
// reported and otherwise survived.
void PostWarning(const char* message)
{
    ZtUError::Post(ZtUSysError::SEVERITY_WARNING, &s_component, "%s", message);
}

// Memory exhausted: reported, and the call returns with the dispatcher's
// structures as they were.
void PostOutOfMemory(const char* what)
{
    ZtUError::Post(ZtUSysError::SEVERITY_ERROR, &s_component, "out of memory: %s", what);
}

// An empty table for GetDriverTable with a paradigm outside the thirteen.
// It is never written.
const ZtNvDriverTable& EmptyTable()
{
    static const ZtNvDriverTable table;
    return table;
}

// Whether the values of a host event can be passed on (see
// ZtNvNumbers::IsFinite).
bool IsUsable(double time) { return ZtNvNumbers::IsFinite(time); }

bool IsUsable(const ZtLPos2f& position, double time)
{
    return ZtNvNumbers::IsFinite(position) && ZtNvNumbers::IsFinite(time);
}

// Whether `driver` is of the kind whose operations a gesture of `type`
// calls.
bool IsDriverOfKind(ZtNvNavDriver::DriverType type, ZtNvDriver* driver)
{
    switch (type) {
    case ZtNvNavDriver::DRIVER_MOUSE: return dynamic_cast<ZtNvBaseMouseDriver*>(driver) != nullptr;
    case ZtNvNavDriver::DRIVER_KEY: return dynamic_cast<ZtNvBaseKeyDriver*>(driver) != nullptr;
    case ZtNvNavDriver::DRIVER_WHEEL: return dynamic_cast<ZtNvBaseWheelDriver*>(driver) != nullptr;
    case ZtNvNavDriver::DRIVER_TOUCH: return dynamic_cast<ZtNvBaseTouchDriver*>(driver) != nullptr;
    default: return false;
    }
}
}  // namespace

// ============================================================================
// ZtNvDriver and the kind bases
// ============================================================================

ZtNvDriver::ZtNvDriver(Style s)
    : style(s)
{
}
ZtNvDriver::ZtNvDriver(const ZtNvDriver& other)
    : style(other.style)
{
}

ZtNvDriver& ZtNvDriver::operator=(const ZtNvDriver& other)
{
    style = other.style;
    return *this;
}

ZtNvDriver::~ZtNvDriver() {}

ZtNvDriver::Style ZtNvDriver::GetStyle() const { return style; }

void ZtNvDriver::TimeEvent(ZtNvNavDriver*, double) {}
void ZtNvDriver::Start(ZtNvNavDriver*, double) {}
void ZtNvDriver::End(ZtNvNavDriver*, double) {}

void ZtNvDriver::RequestTimeEvent(ZtNvNavDriver* nav)
{
    if (nav) nav->RequestTimeEvent(this);
}

void ZtNvDriver::CancelTimeEvent(ZtNvNavDriver* nav)
{
    if (nav) nav->CancelTimeEvent(this);
}

ZtNvBaseMouseDriver::ZtNvBaseMouseDriver(Style s)
    : ZtNvDriver(s)
{
}
ZtNvBaseMouseDriver::ZtNvBaseMouseDriver(const ZtNvBaseMouseDriver& other)
    : ZtNvDriver(other)
{
}

ZtNvBaseMouseDriver& ZtNvBaseMouseDriver::operator=(const ZtNvBaseMouseDriver& other)
{
    ZtNvDriver::operator=(other);
    return *this;
}

ZtNvBaseMouseDriver::~ZtNvBaseMouseDriver() {}
void ZtNvBaseMouseDriver::MouseDown(ZtNvNavDriver*, const ZtLPos2f&, double) {}
void ZtNvBaseMouseDriver::MouseDrag(ZtNvNavDriver*, const ZtLPos2f&, double) {}
void ZtNvBaseMouseDriver::MouseUp(ZtNvNavDriver*, const ZtLPos2f&, double) {}

ZtNvBaseKeyDriver::ZtNvBaseKeyDriver(Style s)
    : ZtNvDriver(s)
{
}
ZtNvBaseKeyDriver::ZtNvBaseKeyDriver(const ZtNvBaseKeyDriver& other)
    : ZtNvDriver(other)
{
}

ZtNvBaseKeyDriver& ZtNvBaseKeyDriver::operator=(const ZtNvBaseKeyDriver& other)
{
    ZtNvDriver::operator=(other);
    return *this;
}

ZtNvBaseKeyDriver::~ZtNvBaseKeyDriver() {}
void ZtNvBaseKeyDriver::KeyDown(ZtNvNavDriver*, double) {}
void ZtNvBaseKeyDriver::KeyDrag(ZtNvNavDriver*, double) {}
void ZtNvBaseKeyDriver::KeyUp(ZtNvNavDriver*, double) {}

ZtNvBaseWheelDriver::ZtNvBaseWheelDriver(Style s)
    : ZtNvDriver(s)
{
}
ZtNvBaseWheelDriver::ZtNvBaseWheelDriver(const ZtNvBaseWheelDriver& other)
    : ZtNvDriver(other)
{
}

ZtNvBaseWheelDriver& ZtNvBaseWheelDriver::operator=(const ZtNvBaseWheelDriver& other)
{
    ZtNvDriver::operator=(other);
    return *this;
}

ZtNvBaseWheelDriver::~ZtNvBaseWheelDriver() {}
void ZtNvBaseWheelDriver::WheelDrag(ZtNvNavDriver*, const ZtLPos2f&, double, double) {}

// ============================================================================
// ZtNvDriverTable
// ============================================================================

// The packed key is already well spread in its low bits (value) and the
// standard hash of an unsigned int is the identity, which suits the
// container's prime bucket counts.
class ZtNvDriverTable::DriverMap
    : public std::unordered_map<unsigned int, ZtNvDriver*, std::hash<unsigned int>,
                                std::equal_to<unsigned int>,
                                ZtUAllocator<std::pair<const unsigned int, ZtNvDriver*>>>
{
};

ZtNvDriverTable::ZtNvDriverTable()
    : driverMap(nullptr)
{
}

ZtNvDriverTable::~ZtNvDriverTable() { delete driverMap; }

void ZtNvDriverTable::SetDriver(unsigned char type, unsigned char modifier, unsigned short value,
                                ZtNvDriver* driver)
{
    if (!driverMap) {
        if (!driver) return;
        driverMap = new (std::nothrow) DriverMap();
        if (!driverMap) {
            PostOutOfMemory("a binding was not stored");
            return;
        }
    }
    const unsigned int key = MakeKey(type, modifier, value);
    DriverMap::iterator it = driverMap->find(key);
    if (it != driverMap->end()) {
        if (driver)
            it->second = driver;
        else
            driverMap->erase(it);
        return;
    }
    if (!driver) return;
    try {
        driverMap->emplace(key, driver);
    } catch (...) {
        // The binding is not stored and the table is as before.
        PostOutOfMemory("a binding was not stored");
    }
}

ZtNvDriver* ZtNvDriverTable::Find(unsigned int key) const
{
    if (!driverMap) return nullptr;
    DriverMap::const_iterator it = driverMap->find(key);
    return it == driverMap->end() ? nullptr : it->second;
}

int ZtNvDriverTable::IsEmpty() const { return !driverMap || driverMap->empty() ? 1 : 0; }

ZtNvDriver* ZtNvDriverTable::GetDriver(unsigned char type, unsigned char modifier,
                                       unsigned short value)
{
    return Find(MakeKey(type, modifier, value));
}

const ZtNvDriver* ZtNvDriverTable::GetDriver(unsigned char type, unsigned char modifier,
                                             unsigned short value) const
{
    return Find(MakeKey(type, modifier, value));
}

int ZtNvDriverTable::ReplaceDriver(const ZtNvDriver* from, ZtNvDriver* to)
{
    if (!driverMap || !from || from == to) return 0;
    int changed = 0;
    for (DriverMap::iterator it = driverMap->begin(); it != driverMap->end();) {
        if (it->second != from) {
            ++it;
            continue;
        }
        ++changed;
        // Erasing returns the next entry and allocates nothing.
        if (to) {
            it->second = to;
            ++it;
        } else {
            it = driverMap->erase(it);
        }
    }
    return changed;
}

// ============================================================================
// ZtNvNavDriver: construction, component, settings
// ============================================================================

ZtNvNavDriver::ZtNvNavDriver()
    : navTimeEventCB(nullptr),
      navTimeEventData(nullptr),
      driverStateCB(nullptr),
      driverStateData(nullptr),
      currentDriver(nullptr),
      driverInstance(nullptr),
      driverState(STATE_NONE),
      driverType(DRIVER_NONE),
      mousePosition(-1.0, -1.0),
      value(0),
      modifier(0),
      modifierMask(0xFF),
      noToolWarned(0),
      timeEventDriver(nullptr),
      driverAnimationEnabled(0xFFFFFFFFu),
      inCall(0),
      callReentered(0),
      endingInstance(nullptr),
      driverCallDepth(0),
      retiredRoom(0),
      kindCheckedType(nullptr),
      kindCheckedFor(DRIVER_NONE),
      inertia(0.0),
      wheelApproach(),
      touchIds(),
      touchPositions(),
      touchCount(0),
      touchMouseClone(nullptr),
      touchMousePosition(-1.0, -1.0)
{
}

ZtNvNavDriver::~ZtNvNavDriver()
{
    // The host is not told: the navigator it would be told about is going.
    // For the same reason an orbit gesture ended here hands no picked centre
    // over as the focal distance (which would notify the host).
    ClearOrbitCentre();
    EndActiveDriver(0.0, 0);
    for (int i = 0; i < retiredInstances.Size(); ++i)
        delete static_cast<ZtNvDriver*>(retiredInstances.Get(i));
    retiredInstances.Clear();
}

void ZtNvNavDriver::Initialise()
{
    if (s_component.Initialise("ZtNvNavDriver", "src/lib/ztnav/ZtNvNavDriver")) {
        ZtNvNavBase::Initialise();
        ZtUTime::Initialise();
        ZtUMemory::Initialise();
    }
}

void ZtNvNavDriver::Terminate()
{
    if (s_component.Terminate()) {
        ZtNvNavBase::Terminate();
        ZtUTime::Terminate();
        ZtUMemory::Terminate();
    }
}

int ZtNvNavDriver::IsInitialised() { return s_component.IsInitialised(); }

void ZtNvNavDriver::SetNavTimeEventCB(NavTimeEventCB callback, void* data)
{
    navTimeEventCB = callback;
    navTimeEventData = data;
}

ZtNvNavDriver::NavTimeEventCB ZtNvNavDriver::GetNavTimeEventCB() const { return navTimeEventCB; }
void* ZtNvNavDriver::GetNavTimeEventData() const { return navTimeEventData; }

void ZtNvNavDriver::SetDriverStateCB(DriverStateCB callback, void* data)
{
    driverStateCB = callback;
    driverStateData = data;
}

ZtNvNavDriver::DriverStateCB ZtNvNavDriver::GetDriverStateCB() const { return driverStateCB; }
void* ZtNvNavDriver::GetDriverStateData() const { return driverStateData; }

void ZtNvNavDriver::SetDriverAnimationEnabled(unsigned int mask)
{
    driverAnimationEnabled = mask;
    KillAnimation();
}

unsigned int ZtNvNavDriver::GetDriverAnimationEnabled() const { return driverAnimationEnabled; }
ZtNvDriver* ZtNvNavDriver::GetCurrentDriver() const { return currentDriver; }
ZtNvNavDriver::DriverType ZtNvNavDriver::GetDriverType() const { return driverType; }
unsigned char ZtNvNavDriver::GetModifier() const { return modifier; }
void ZtNvNavDriver::SetModifierMask(unsigned char mask) { modifierMask = mask; }
unsigned char ZtNvNavDriver::GetModifierMask() const { return modifierMask; }
unsigned short ZtNvNavDriver::GetValue() const { return value; }
const ZtLPos2f& ZtNvNavDriver::GetMousePosition() const
{
    return touchMouseClone ? touchMousePosition : mousePosition;
}

void ZtNvNavDriver::SetInertia(double halfLife)
{
    if (ZtNvNumbers::IsFinite(halfLife) && halfLife >= 0.0) inertia = halfLife;
}

double ZtNvNavDriver::GetInertia() const { return inertia; }

// ============================================================================
// Binding tables
// ============================================================================

const ZtNvDriverTable& ZtNvNavDriver::GetDriverTable(ZtNvTool::DriverParadigm paradigm) const
{
    const unsigned int p = static_cast<unsigned int>(paradigm);
    return p < PARADIGM_COUNT ? driverTables[p] : EmptyTable();
}

ZtNvDriverTable* ZtNvNavDriver::EditDriverTable(ZtNvTool::DriverParadigm paradigm)
{
    const unsigned int p = static_cast<unsigned int>(paradigm);
    return p < PARADIGM_COUNT ? &driverTables[p] : nullptr;
}

ZtNvTool::DriverParadigm ZtNvNavDriver::GetDriverParadigm() const
{
    return ZtNvTool::ToDriverParadigm(GetTool());
}

const ZtNvDriverTable& ZtNvNavDriver::GetCurrentDriverTable() const
{
    return GetDriverTable(GetDriverParadigm());
}

ZtNvDriver* ZtNvNavDriver::LookupDriver(DriverType type, unsigned char mod, unsigned short val)
{
    return EditDriverTable(GetDriverParadigm())
        ->GetDriver(static_cast<unsigned char>(type),
                    static_cast<unsigned char>(mod & modifierMask), val);
}

const ZtNvDriver* ZtNvNavDriver::LookupDriver(DriverType type, unsigned char mod,
                                              unsigned short val) const
{
    return GetCurrentDriverTable().GetDriver(static_cast<unsigned char>(type),
                                             static_cast<unsigned char>(mod & modifierMask), val);
}

// ============================================================================
// Driver lifecycle
// ============================================================================

void ZtNvNavDriver::EnterDriverCall() { ++driverCallDepth; }

void ZtNvNavDriver::LeaveDriverCall()
{
    if (--driverCallDepth > 0 || retiredInstances.IsEmpty()) return;
    // The outermost driver call has returned: instances ended during it can
    // go now. Deleting may not start anything, but read the list afresh.
    while (!retiredInstances.IsEmpty()) {
        ZtNvDriver* retired = static_cast<ZtNvDriver*>(retiredInstances.Get(0));
        retiredInstances.Erase(0);
        delete retired;
    }
}

int ZtNvNavDriver::IsOfKind(DriverType type, ZtNvDriver* instance)
{
    // Objects of one dynamic type share its type_info, and the answer
    // depends only on that type.
    const void* dynamicType = &typeid(*instance);
    if (dynamicType == kindCheckedType && type == kindCheckedFor) return 1;
    if (!IsDriverOfKind(type, instance)) return 0;
    kindCheckedType = dynamicType;
    kindCheckedFor = type;
    return 1;
}

void ZtNvNavDriver::InvokeStateCB()
{
    if (driverStateCB) driverStateCB(currentDriver, this, driverStateData);
}

int ZtNvNavDriver::IsAnimationAllowed() const
{
    // A transition goes on whatever the animation mask says, as long as it
    // asks for time events.
    if (driverType == DRIVER_TRANSITION)
        return currentDriver != nullptr && currentDriver == timeEventDriver ? 1 : 0;
    const unsigned int p = static_cast<unsigned int>(GetDriverParadigm());
    return p < 32 && ((driverAnimationEnabled >> p) & 1u) != 0 && currentDriver != nullptr &&
           currentDriver == timeEventDriver;
}

void ZtNvNavDriver::EndActiveDriver(double time, int tellHost)
{
    ZtNvDriver* instance = driverInstance;
    // Nothing to end, or the instance's End is already running further up
    // the stack: that call finishes the job.
    if (!instance || instance == endingInstance) return;

    endingInstance = instance;
    EnterDriverCall();
    instance->End(this, time);
    endingInstance = nullptr;
    // A mouse touch driver withdraws its clone in End; no other may leave
    // one behind.
    touchMouseClone = nullptr;

    driverInstance = nullptr;
    currentDriver = nullptr;
    timeEventDriver = nullptr;
    driverState = STATE_NONE;
    driverType = DRIVER_NONE;
    // An approach ends where it is with its instance.
    wheelApproach.instance = nullptr;

    if (driverCallDepth > 1) {
        // One of the instance's own operations is still running (the end was
        // asked for from inside it); delete it when that call returns. The
        // room was made when the instance started (StartDriver), so this
        // does not allocate.
        retiredInstances.PushBack(instance);
        LeaveDriverCall();
    } else {
        LeaveDriverCall();
        delete instance;
    }

    if (tellHost && driverStateCB) driverStateCB(nullptr, this, driverStateData);
}

int ZtNvNavDriver::StartDriver(DriverType type, unsigned char mod, unsigned short val, double time)
{
    ZtNvDriver* d =
        EditDriverTable(GetDriverParadigm())->GetDriver(static_cast<unsigned char>(type), mod, val);
    if (currentDriver) {
        if (currentDriver == d && driverState == STATE_ACTIVE && driverType == type &&
            modifier == mod && value == val)
            return 0;
        EndActiveDriver(time, 1);
    }

    modifier = mod;
    value = val;

    if (d) {
        ZtNvDriver* instance = nullptr;
        try {
            instance = d->Clone();
        } catch (...) {
            instance = nullptr;
            PostOutOfMemory("a driver could not be cloned");
        }
        // A clone that failed, or a driver bound under the wrong kind of
        // gesture (whose operations the gesture could not call), is treated
        // as nothing bound.
        if (instance && !IsOfKind(type, instance)) {
            delete instance;
            instance = nullptr;
        }
        if (!instance) return 1;
        // Room for this instance in the list of retired ones, in case it is
        // ended during one of its own calls: EndActiveDriver must not need
        // memory. The list never holds more than the instances started since
        // it was last empty, each of which made room for itself here, and a
        // vector keeps its capacity when it shrinks: once made, the room
        // (retiredRoom) stands, and a gesture start only compares.
        if (retiredInstances.Size() >= retiredRoom) {
            try {
                retiredInstances.PushBack(nullptr);
                retiredInstances.Erase(retiredInstances.Size() - 1);
                retiredRoom = retiredInstances.Size() + 1;
            } catch (...) {
                delete instance;
                PostOutOfMemory("a driver could not be started");
                return 1;
            }
        }

        currentDriver = d;
        driverInstance = instance;
        EnterDriverCall();
        instance->Start(this, time);
        LeaveDriverCall();
        // Start may not end its own instance (the input guard and the state
        // keep every ending path away), but check rather than assume.
        if (driverInstance != instance) return 1;
        driverType = type;
        driverState = STATE_ACTIVE;
        InvokeStateCB();
    } else if (!noToolWarned && GetTool() == ZtNvTool::TOOL_NONE &&
               driverTables[ZtNvTool::PARADIGM_APP].IsEmpty()) {
        // Without a tool only the application's table answers; when the host
        // bound nothing there either, it forgot SetTool, and hears so once.
        noToolWarned = 1;
        PostWarning("Input finds no binding: no tool is set (TOOL_NONE); choose one with SetTool");
    }
    return 1;
}

void ZtNvNavDriver::EndDriverImpl(double time, int force)
{
    if (!currentDriver) return;
    if (!force && IsAnimationAllowed()) {
        if (driverState != STATE_ANIMATING) {
            driverState = STATE_ANIMATING;
            InvokeStateCB();
        }
        return;
    }
    EndActiveDriver(time, 1);
}

void ZtNvNavDriver::KillAnimation()
{
    if (driverState == STATE_ANIMATING && currentDriver) EndActiveDriver(0.0, 1);
}

// ============================================================================
// Input guard
// ============================================================================

int ZtNvNavDriver::CallEntry()
{
    if (inCall) {
        callReentered = 1;
        return 0;
    }
    // An event that arrives while a driver is being ended is dropped: the
    // driver is going away and nothing may start before it has gone.
    if (endingInstance) return 0;
    inCall = 1;
    return 1;
}

void ZtNvNavDriver::CallExit()
{
    inCall = 0;
    if (callReentered) {
        callReentered = 0;
        if (currentDriver) EndActiveDriver(0.0, 1);
    }
}

// ============================================================================
// Host events
// ============================================================================
// Each event's modifier is ANDed with the modifier mask first: the lookups,
// the modifier-switch test and the stored modifier (GetModifier, which the
// drivers read) see only the bits the host lets through.

void ZtNvNavDriver::MouseDown(unsigned char mod, unsigned short button, const ZtLPos2f& position,
                              double time)
{
    mod &= modifierMask;
    if (!IsUsable(position, time) || !CallEntry()) return;
    InterruptTransition(time);
    const int fresh = StartDriver(DRIVER_MOUSE, mod, button, time);
    mousePosition = position;
    if (driverInstance) {
        ZtNvBaseMouseDriver* instance = static_cast<ZtNvBaseMouseDriver*>(driverInstance);
        EnterDriverCall();
        if (fresh)
            instance->MouseDown(this, position, time);
        else
            instance->MouseDrag(this, position, time);
        LeaveDriverCall();
    }
    CallExit();
}

void ZtNvNavDriver::MouseDrag(unsigned char mod, const ZtLPos2f& position, double time)
{
    mod &= modifierMask;
    if (!IsUsable(position, time) || !CallEntry()) return;
    // A changed modifier during a held mouse gesture may switch driver. Only
    // a mouse gesture is looked up again with a mouse binding: a held key
    // keeps running when the mouse moves with another modifier.
    if (driverState == STATE_ACTIVE && driverType == DRIVER_MOUSE && mod != modifier) {
        ZtNvDriver* d = LookupDriver(DRIVER_MOUSE, mod, value);
        if (d != currentDriver) {
            StartDriver(DRIVER_MOUSE, mod, value, time);
            mousePosition = position;
            if (driverInstance) {
                EnterDriverCall();
                static_cast<ZtNvBaseMouseDriver*>(driverInstance)->MouseDown(this, position, time);
                LeaveDriverCall();
            }
            CallExit();
            return;
        }
    }
    modifier = mod;
    mousePosition = position;
    if (driverState == STATE_ACTIVE && driverType == DRIVER_MOUSE) {
        EnterDriverCall();
        static_cast<ZtNvBaseMouseDriver*>(driverInstance)->MouseDrag(this, position, time);
        LeaveDriverCall();
    }
    CallExit();
}

void ZtNvNavDriver::MouseUp(unsigned char mod, unsigned short button, const ZtLPos2f& position,
                            double time)
{
    mod &= modifierMask;
    if (!CallEntry()) return;
    if (!IsUsable(position, time)) {
        // The release did happen, but where or when is unknown: end the
        // gesture without letting the driver act on it.
        if (driverState == STATE_ACTIVE && driverType == DRIVER_MOUSE && button == value)
            EndActiveDriver(0.0, 1);
        CallExit();
        return;
    }
    modifier = mod;
    mousePosition = position;
    if (driverState == STATE_ACTIVE && driverType == DRIVER_MOUSE && button == value) {
        EnterDriverCall();
        static_cast<ZtNvBaseMouseDriver*>(driverInstance)->MouseUp(this, position, time);
        LeaveDriverCall();
        EndDriverImpl(time, 0);
    }
    CallExit();
}

void ZtNvNavDriver::KeyDown(unsigned char mod, unsigned short key, double time)
{
    mod &= modifierMask;
    if (!IsUsable(time) || !CallEntry()) return;
    InterruptTransition(time);
    const int fresh = StartDriver(DRIVER_KEY, mod, key, time);
    if (driverInstance) {
        ZtNvBaseKeyDriver* instance = static_cast<ZtNvBaseKeyDriver*>(driverInstance);
        EnterDriverCall();
        if (fresh)
            instance->KeyDown(this, time);
        else
            instance->KeyDrag(this, time);
        LeaveDriverCall();
    }
    CallExit();
}

void ZtNvNavDriver::KeyDrag(unsigned char mod, double time)
{
    mod &= modifierMask;
    if (!IsUsable(time) || !CallEntry()) return;
    // As in MouseDrag, only a held key gesture switches on a modifier change.
    if (driverState == STATE_ACTIVE && driverType == DRIVER_KEY && mod != modifier) {
        ZtNvDriver* d = LookupDriver(DRIVER_KEY, mod, value);
        if (d != currentDriver) {
            StartDriver(DRIVER_KEY, mod, value, time);
            if (driverInstance) {
                EnterDriverCall();
                static_cast<ZtNvBaseKeyDriver*>(driverInstance)->KeyDown(this, time);
                LeaveDriverCall();
            }
            CallExit();
            return;
        }
    }
    modifier = mod;
    if (driverState == STATE_ACTIVE && driverType == DRIVER_KEY) {
        EnterDriverCall();
        static_cast<ZtNvBaseKeyDriver*>(driverInstance)->KeyDrag(this, time);
        LeaveDriverCall();
    }
    CallExit();
}

void ZtNvNavDriver::KeyUp(unsigned char mod, unsigned short key, double time)
{
    mod &= modifierMask;
    if (!CallEntry()) return;
    if (!IsUsable(time)) {
        // As for a mouse release: the gesture ends, the driver is not told.
        if (driverState == STATE_ACTIVE && driverType == DRIVER_KEY && key == value)
            EndActiveDriver(0.0, 1);
        CallExit();
        return;
    }
    modifier = mod;
    if (driverState == STATE_ACTIVE && driverType == DRIVER_KEY && key == value) {
        EnterDriverCall();
        static_cast<ZtNvBaseKeyDriver*>(driverInstance)->KeyUp(this, time);
        LeaveDriverCall();
        EndDriverImpl(time, 0);
    }
    CallExit();
}

void ZtNvNavDriver::WheelDrag(unsigned char mod, const ZtLPos2f& position, unsigned short val,
                              double delta, double time)
{
    mod &= modifierMask;
    if (!IsUsable(position, time) || !IsUsable(delta) || !CallEntry()) return;
    InterruptTransition(time);
    // A wheel zoom still approaching the view of its steps takes a further
    // step of its own binding itself, carrying on from where it is.
    if (wheelApproach.instance && wheelApproach.instance == driverInstance &&
        driverState == STATE_ANIMATING && driverType == DRIVER_WHEEL && mod == modifier &&
        val == value && LookupDriver(DRIVER_WHEEL, mod, val) == currentDriver) {
        ZtNvDriver* instance = driverInstance;
        EnterDriverCall();
        static_cast<ZtNvBaseWheelDriver*>(instance)->WheelDrag(this, position, delta, time);
        LeaveDriverCall();
        if (driverInstance == instance) EndDriverImpl(time, 0);
        CallExit();
        return;
    }
    // Otherwise a wheel step never continues an earlier one: even the same
    // wheel driver still animating is not STATE_ACTIVE, so it is ended and a
    // fresh clone started.
    StartDriver(DRIVER_WHEEL, mod, val, time);
    if (driverInstance) {
        EnterDriverCall();
        static_cast<ZtNvBaseWheelDriver*>(driverInstance)->WheelDrag(this, position, delta, time);
        LeaveDriverCall();
        EndDriverImpl(time, 0);
    }
    CallExit();
}

void ZtNvNavDriver::EndDriver(double time)
{
    if (!CallEntry()) return;
    EndActiveDriver(IsUsable(time) ? time : 0.0, 1);
    CallExit();
}

// ============================================================================
// Time events
// ============================================================================

void ZtNvNavDriver::RequestTimeEvent(ZtNvDriver* driver)
{
    // The mouse driver a one-finger touch driver plays asks for the player.
    if (driver && driver == touchMouseClone) driver = driverInstance;
    if (!driver || driver != driverInstance) return;
    if (!navTimeEventCB) {
        PostWarning("Driver requested time event, no callback installed");
        timeEventDriver = nullptr;
        return;
    }
    if (timeEventDriver == currentDriver) return;
    if (timeEventDriver) PostWarning("Outstanding time event request cancelled");
    navTimeEventCB(navTimeEventData);
    timeEventDriver = currentDriver;
}

void ZtNvNavDriver::CancelTimeEvent(ZtNvDriver* driver)
{
    // Only the active instance has a request to withdraw; an instance that
    // was ended while its own call still runs must not withdraw the request
    // of a driver started after it.
    if (driver && driver == touchMouseClone) driver = driverInstance;
    if (!driver || driver != driverInstance) return;
    if (currentDriver == timeEventDriver)
        timeEventDriver = nullptr;
    else
        PostWarning("Driver tried to cancel event it didn't request");
}

void ZtNvNavDriver::TimeEvent(double time)
{
    // Ignored during an input event and while a driver is being ended; a
    // time that is not finite is dropped, the request stays outstanding.
    if (inCall || endingInstance || !IsUsable(time)) return;
    if (currentDriver && timeEventDriver == currentDriver) {
        timeEventDriver = nullptr;
        ZtNvDriver* instance = driverInstance;
        EnterDriverCall();
        instance->TimeEvent(this, time);
        LeaveDriverCall();
        // The instance may have been ended (and another started) from inside
        // its own call; the release decision is only for the one called.
        if (driverInstance == instance && driverState == STATE_ANIMATING) EndDriverImpl(time, 0);
        return;
    }
    if (timeEventDriver) {
        PostWarning("Time Event received, doesn't match driver");
        timeEventDriver = nullptr;
    }
}

// ============================================================================
// Touch events
// ============================================================================
// The fingers down are kept in arrival order; a change of their number hands
// the gesture over from the driver bound for the old number to the one bound
// for the new, each seeing the fingers as they are at its end or start, so
// that the hand-over itself moves nothing.

int ZtNvNavDriver::FindTouch(unsigned int touchId) const
{
    for (int i = 0; i < touchCount; ++i)
        if (touchIds[i] == touchId) return i;
    return -1;
}

void ZtNvNavDriver::EndTouchDriver(double time, int remaining)
{
    if (driverState != STATE_ACTIVE || driverType != DRIVER_TOUCH) return;
    ZtNvDriver* instance = driverInstance;
    EnterDriverCall();
    static_cast<ZtNvBaseTouchDriver*>(instance)->TouchEnd(this, touchPositions, time);
    LeaveDriverCall();
    // TouchEnd may have ended its own instance (from a host callback).
    if (driverInstance != instance) return;
    if (remaining == 0)
        EndDriverImpl(time, 0);
    else
        EndActiveDriver(time, 1);
}

void ZtNvNavDriver::StartTouchDriver(unsigned char mod, double time)
{
    if (touchCount == 0) return;
    StartDriver(DRIVER_TOUCH, mod, static_cast<unsigned short>(touchCount), time);
    if (!driverInstance || driverType != DRIVER_TOUCH) return;
    EnterDriverCall();
    static_cast<ZtNvBaseTouchDriver*>(driverInstance)
        ->TouchBegin(this, touchCount, touchPositions, time);
    LeaveDriverCall();
}

void ZtNvNavDriver::TouchDown(unsigned char mod, unsigned int touchId, const ZtLPos2f& position,
                              double time)
{
    mod &= modifierMask;
    if (!IsUsable(position, time) || !CallEntry()) return;
    InterruptTransition(time);
    if (touchCount < TOUCH_MAX && FindTouch(touchId) < 0) {
        EndTouchDriver(time, touchCount + 1);
        touchIds[touchCount] = touchId;
        touchPositions[touchCount] = position;
        ++touchCount;
        StartTouchDriver(mod, time);
    }
    CallExit();
}

void ZtNvNavDriver::TouchMove(unsigned char mod, unsigned int touchId, const ZtLPos2f& position,
                              double time)
{
    mod &= modifierMask;
    if (!IsUsable(position, time) || !CallEntry()) return;
    const int slot = FindTouch(touchId);
    if (slot >= 0) {
        touchPositions[slot] = position;
        if (driverState == STATE_ACTIVE && driverType == DRIVER_TOUCH) {
            modifier = mod;
            EnterDriverCall();
            static_cast<ZtNvBaseTouchDriver*>(driverInstance)
                ->TouchMove(this, touchCount, touchPositions, time);
            LeaveDriverCall();
        }
    }
    CallExit();
}

void ZtNvNavDriver::TouchUp(unsigned char mod, unsigned int touchId, const ZtLPos2f& position,
                            double time)
{
    mod &= modifierMask;
    if (!CallEntry()) return;
    const int slot = FindTouch(touchId);
    if (slot >= 0) {
        // Where or when the finger lifted may be unknown: then it lifts where
        // it was last seen, now.
        if (ZtNvNumbers::IsFinite(position)) touchPositions[slot] = position;
        const double t = IsUsable(time) ? time : 0.0;
        EndTouchDriver(t, touchCount - 1);
        for (int i = slot + 1; i < touchCount; ++i) {
            touchIds[i - 1] = touchIds[i];
            touchPositions[i - 1] = touchPositions[i];
        }
        --touchCount;
        StartTouchDriver(mod, t);
    }
    CallExit();
}

void ZtNvNavDriver::TouchCancel(double time)
{
    if (!CallEntry()) return;
    touchCount = 0;
    if (driverType == DRIVER_TOUCH) EndActiveDriver(IsUsable(time) ? time : 0.0, 1);
    CallExit();
}

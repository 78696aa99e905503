// The event dispatcher: driver lifecycle, state machine, animation after
// release, the time-event handshake, re-entrancy and the binding tables of
// the thirteen paradigms.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "RecordingDriver.h"
#include "ztnav/ZtNvNavDriver.h"
#include "ztnav/ZtNvTool.h"
#include "ztutil/ZtUMemory.h"
#include "ztutil/ZtUTime.h"

namespace {
typedef ZtNvNavDriver Nav;
typedef std::vector<std::string> Log;

const unsigned short KEY_W = 87;
const unsigned short KEY_S = 83;
// Logged as "(0.5,0.5)" and "(0.75,0.25)".
const ZtLPos2f P0(0.5, 0.5);
// Positions and times are exact in binary (0.5, 0.75, 0.25), so the logged text is stable and the
// tests can compare coordinates with EXPECT_EQ instead of a tolerance.
const ZtLPos2f P1(0.75, 0.25);

// Bit p of the animation mask belongs to paradigm p. PARADIGM_APP is 6, so this is 1u << 6 = 64,
// and ~APP_BIT switches animation off for that paradigm while leaving it on for the others.
const unsigned int APP_BIT = 1u << ZtNvTool::PARADIGM_APP;

// A navigator with the default tool (TOOL_NONE, so PARADIGM_APP) and five
// recording prototypes bound in the PARADIGM_APP table: mouse A (button 1)
// and B (button 2), key K (W) and L (S), wheel W (value 0), all under
// modifier 0. Both callbacks write into the log.
struct Harness
{
    // Must stay the first member: members are built in declaration order, and the recorders below
    // are handed the log's address in their initialisers.
    CallLog log;
    RecordingMouseDriver a{&log, "A"};
    RecordingMouseDriver b{&log, "B"};
    RecordingKeyDriver k{&log, "K"};
    RecordingKeyDriver l{&log, "L"};
    RecordingWheelDriver w{&log, "W"};
    // Declared last: destroyed before the prototypes and the log.
    Nav nav;

    Harness()
    {
        // Installs the host side. From here the navigator's time requests appear in the log as
        // "timer" and its driver changes as "state:" plus the prototype's name, or "state:null"
        // when a driver ends.
        log.Attach(nav);
        Bind(Nav::DRIVER_MOUSE, 0, 1, &a);
        Bind(Nav::DRIVER_MOUSE, 0, 2, &b);
        Bind(Nav::DRIVER_KEY, 0, KEY_W, &k);
        Bind(Nav::DRIVER_KEY, 0, KEY_S, &l);
        Bind(Nav::DRIVER_WHEEL, 0, 0, &w);
    }

    // Edits the live PARADIGM_APP table and replaces what was bound for the same type, modifier
    // and value. Rows call it to add bindings under other modifiers. The table stores a plain
    // pointer to a harness member, so the harness keeps ownership of the prototype.
    void Bind(Nav::DriverType type, unsigned char modifier, unsigned short value, ZtNvDriver* d)
    {
        nav.EditDriverTable(ZtNvTool::PARADIGM_APP)
            ->SetDriver(static_cast<unsigned char>(type), modifier, value, d);
    }

    // Gives the type the navigator should report for a current driver. It compares addresses,
    // which works because GetCurrentDriver() returns the bound prototype and not the running
    // clone. Null or a foreign driver yields DRIVER_NONE.
    Nav::DriverType KindOf(const ZtNvDriver* d) const
    {
        if (d == &a || d == &b) return Nav::DRIVER_MOUSE;
        if (d == &k || d == &l) return Nav::DRIVER_KEY;
        if (d == &w) return Nav::DRIVER_WHEEL;
        return Nav::DRIVER_NONE;
    }
};

// Joins log fragments in order, so an expected log reads as start, the calls in between, then end.
// A bare braced list among the arguments becomes a Log of its own.
Log Cat(std::initializer_list<Log> parts)
{
    Log all;
    for (const Log& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Clone on the prototype, Start on the clone, host told.
Log Started(const std::string& n) { return {n + ".Clone", n + ".Start", "state:" + n}; }
// End with time t, deletion, host told (null).
Log Ended(const std::string& n, const std::string& t)
{
    // This order holds when the driver is ended while none of its own calls is running. Rows that
    // end it from inside its animation step spell the entries out, because there "state:null"
    // comes before the deletion.
    return {n + ".End@" + t, n + ".Delete", "state:null"};
}

// One scripted gesture and the outcome it must have. The script gets a fresh harness and may add
// bindings, requests and hooks before sending input. The last two fields have defaults, so a row
// can leave them out. Expectations about the mouse position go inside the script, since the struct
// has no field for them.
struct StateCase
{
    const char* name;
    std::function<void(Harness&)> run;
    Log expected;
    Nav::DriverState state;
    const char* current;  // name of the current prototype, null for none
    int modifier = -1;    // expected GetModifier(), -1 to skip
    int value = -1;       // expected GetValue(), -1 to skip
};

// Test names show the case's name (instead of the struct's bytes, padding
// included).
void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }

// Every row of the dispatcher's state table, checked through the exact
// order of driver calls and host callbacks.
const StateCase kStateCases[] = {
    {"PressWithNothingBound",
     [](Harness& h) {
         // No driver is bound for modifier 3 and button 9, so the log stays empty, yet position,
         // modifier and value are stored all the same.
         h.nav.MouseDown(3, 9, P1, 0.0);
         EXPECT_EQ(h.nav.GetMousePosition().x, P1.x);
         EXPECT_EQ(h.nav.GetMousePosition().y, P1.y);
     },
     {}, Nav::STATE_NONE, nullptr, 3, 9},
    {"DragWithoutDriverOnlyStoresFields",
     [](Harness& h) {
         // With nothing held, both drags just update fields. The key drag's modifier 1 replaces
         // the 2 set here, the value stays at its initial 0, and the position set by the mouse
         // drag survives the key drag.
         h.nav.MouseDrag(2, P1, 0.0);
         h.nav.KeyDrag(1, 0.0);
         EXPECT_EQ(h.nav.GetMousePosition().x, P1.x);
     },
     {}, Nav::STATE_NONE, nullptr, 1, 0},
    {"PressDragRelease",
     [](Harness& h) {
         h.nav.MouseDown(0, 1, P0, 0.0);
         h.nav.MouseDrag(0, P1, 0.0);
         // No time event is outstanding at release, so the driver ends at once and End receives
         // the release's own time, 0.25.
         h.nav.MouseUp(0, 1, P1, 0.25);
     },
     Cat({Started("A"), {"A.MouseDown(0.5,0.5)", "A.MouseDrag(0.75,0.25)", "A.MouseUp(0.75,0.25)"},
          Ended("A", "0.25")}),
     Nav::STATE_NONE, nullptr},
    {"RepeatedPressActsAsDrag",
     [](Harness& h) {
         h.nav.MouseDown(0, 1, P0, 0.0);
         // Same button and modifier as the held press, so this counts as movement: the running
         // clone gets MouseDrag and no second clone is made.
         h.nav.MouseDown(0, 1, P1, 0.0);
     },
     Cat({Started("A"), {"A.MouseDown(0.5,0.5)", "A.MouseDrag(0.75,0.25)"}}), Nav::STATE_ACTIVE,
     "A", 0, 1},
    {"RepeatedPressWithOtherModifierRestarts",
     [](Harness& h) {
         // The same prototype is bound under both modifiers, yet a new press with another modifier
         // still ends the old clone, at the new press's time 0.5, and starts a fresh one. A drag
         // with a changed modifier behaves differently, as a later row shows.
         h.Bind(Nav::DRIVER_MOUSE, 1, 1, &h.a);
         h.nav.MouseDown(0, 1, P0, 0.0);
         h.nav.MouseDown(1, 1, P1, 0.5);
     },
     Cat({Started("A"), {"A.MouseDown(0.5,0.5)"}, Ended("A", "0.5"), Started("A"),
          {"A.MouseDown(0.75,0.25)"}}),
     Nav::STATE_ACTIVE, "A", 1, 1},
    {"PressOfAnotherButtonRestarts",
     [](Harness& h) {
         h.nav.MouseDown(0, 1, P0, 0.0);
         // The old driver is ended and deleted, with the time of the new press, before the new one
         // is cloned, so two gestures do not overlap here.
         h.nav.MouseDown(0, 2, P1, 0.5);
     },
     Cat({Started("A"), {"A.MouseDown(0.5,0.5)"}, Ended("A", "0.5"), Started("B"),
          {"B.MouseDown(0.75,0.25)"}}),
     Nav::STATE_ACTIVE, "B", 0, 2},
    {"ReleaseOfAnotherButtonIgnored",
     [](Harness& h) {
         h.nav.MouseDown(0, 1, P0, 0.0);
         // The release does not match held button 1, so A stays active. Modifier 2 and the
         // position are stored, but the value remains 1, because it identifies the button being
         // held. Nothing is bound under modifier 2, which shows that an ignored release does not
         // look up a driver again.
         h.nav.MouseUp(2, 2, P1, 0.0);
         EXPECT_EQ(h.nav.GetMousePosition().x, P1.x);
     },
     Cat({Started("A"), {"A.MouseDown(0.5,0.5)"}}), Nav::STATE_ACTIVE, "A", 2, 1},
    {"KeyReleaseWithButtonValueIgnoredByMouseGesture",
     [](Harness& h) {
         h.nav.MouseDown(0, 1, P0, 0.0);
         // Value 1 equals the held button's number, but the event is a key release. A release has
         // to match in kind as well as in value before it ends a gesture.
         h.nav.KeyUp(0, 1, 0.0);
     },
     Cat({Started("A"), {"A.MouseDown(0.5,0.5)"}}), Nav::STATE_ACTIVE, "A"},
    {"ModifierChangeToSameDriverKeepsIt",
     [](Harness& h) {
         h.Bind(Nav::DRIVER_MOUSE, 1, 1, &h.a);
         h.nav.MouseDown(0, 1, P0, 0.0);
         // The new modifier triggers a lookup for modifier 1 and button 1. It finds the prototype
         // that is already running, so the clone is kept and receives the movement as an ordinary
         // drag.
         h.nav.MouseDrag(1, P1, 0.0);
     },
     Cat({Started("A"), {"A.MouseDown(0.5,0.5)", "A.MouseDrag(0.75,0.25)"}}), Nav::STATE_ACTIVE,
     "A", 1, 1},
    {"ModifierChangeToOtherDriverSwitches",
     [](Harness& h) {
         h.Bind(Nav::DRIVER_MOUSE, 1, 1, &h.b);
         h.nav.MouseDown(0, 1, P0, 0.0);
         // The lookup now finds another prototype. A ends at the drag's time, and B receives
         // MouseDown, not MouseDrag, at the drag's position, because for B the gesture begins
         // here.
         h.nav.MouseDrag(1, P1, 0.5);
     },
     Cat({Started("A"), {"A.MouseDown(0.5,0.5)"}, Ended("A", "0.5"), Started("B"),
          {"B.MouseDown(0.75,0.25)"}}),
     Nav::STATE_ACTIVE, "B", 1, 1},
    {"ModifierChangeToNothingEndsDriver",
     [](Harness& h) {
         h.nav.MouseDown(0, 1, P0, 0.0);
         // Nothing is bound under modifier 2, so the gesture ends at 0.5. The following drag and
         // release then find no driver and add nothing to the log, while the stored value stays 1.
         h.nav.MouseDrag(2, P1, 0.5);
         h.nav.MouseDrag(2, P0, 0.0);
         h.nav.MouseUp(2, 1, P0, 0.0);
     },
     Cat({Started("A"), {"A.MouseDown(0.5,0.5)"}, Ended("A", "0.5")}), Nav::STATE_NONE, nullptr,
     2, 1},
    {"ReleaseWithRequestAnimates",
     [](Harness& h) {
         // A time event requested during MouseUp is still outstanding when the release is handled,
         // and that is what turns the end of the gesture into an animation. The host hears
         // "state:A" a second time for the change from active to animating.
         h.a.setup.requestOn = {"MouseUp"};
         h.nav.MouseDown(0, 1, P0, 0.0);
         h.nav.MouseUp(0, 1, P0, 0.25);
     },
     Cat({Started("A"), {"A.MouseDown(0.5,0.5)", "A.MouseUp(0.5,0.5)", "timer", "state:A"}}),
     Nav::STATE_ANIMATING, "A"},
    {"AnimationEndsAtFirstTimeEventWithoutRequest",
     [](Harness& h) {
         h.a.setup.requestOn = {"MouseUp"};
         h.nav.MouseDown(0, 1, P0, 0.0);
         h.nav.MouseUp(0, 1, P0, 0.0);
         // Delivering the event uses up the request. The step asks for no further one, so the
         // driver ends right after it with this event's time, 0.5. The second time event has no
         // driver to go to.
         h.nav.TimeEvent(0.5);
         h.nav.TimeEvent(0.0);
     },
     Cat({Started("A"), {"A.MouseDown(0.5,0.5)", "A.MouseUp(0.5,0.5)", "timer", "state:A",
                         "A.TimeEvent"},
          Ended("A", "0.5")}),
     Nav::STATE_NONE, nullptr},
    {"AnimationLastsWhileRequested",
     [](Harness& h) {
         // Every animation step renews the request, so each time event leads to one step and one
         // more "timer", and the driver stays alive.
         h.a.setup.requestOn = {"MouseUp", "TimeEvent"};
         h.nav.MouseDown(0, 1, P0, 0.0);
         h.nav.MouseUp(0, 1, P0, 0.0);
         h.nav.TimeEvent(0.0);
         h.nav.TimeEvent(0.0);
     },
     Cat({Started("A"), {"A.MouseDown(0.5,0.5)", "A.MouseUp(0.5,0.5)", "timer", "state:A",
                         "A.TimeEvent", "timer", "A.TimeEvent", "timer"}}),
     Nav::STATE_ANIMATING, "A"},
    {"AnimationBitOfParadigmClearEndsAtRelease",
     [](Harness& h) {
         // The request is still passed to the host, hence "timer" in the log, but with the
         // paradigm's bit clear the release ends the driver anyway, as if nothing were
         // outstanding.
         h.nav.SetDriverAnimationEnabled(~APP_BIT);
         h.a.setup.requestOn = {"MouseUp"};
         h.nav.MouseDown(0, 1, P0, 0.0);
         h.nav.MouseUp(0, 1, P0, 0.25);
     },
     Cat({Started("A"), {"A.MouseDown(0.5,0.5)", "A.MouseUp(0.5,0.5)", "timer"},
          Ended("A", "0.25")}),
     Nav::STATE_NONE, nullptr},
    {"OnlyTheParadigmsBitEnablesAnimation",
     [](Harness& h) {
         h.nav.SetDriverAnimationEnabled(APP_BIT);
         h.a.setup.requestOn = {"MouseUp"};
         h.nav.MouseDown(0, 1, P0, 0.0);
         h.nav.MouseUp(0, 1, P0, 0.25);
     },
     Cat({Started("A"), {"A.MouseDown(0.5,0.5)", "A.MouseUp(0.5,0.5)", "timer", "state:A"}}),
     Nav::STATE_ANIMATING, "A"},
    {"StopAnimationEndsAnimationWithTimeZero",
     [](Harness& h) {
         h.a.setup.requestOn = {"MouseUp"};
         h.nav.MouseDown(0, 1, P0, 0.0);
         h.nav.MouseUp(0, 1, P0, 0.25);
         // StopAnimation() takes no time argument, so End is called with 0 and not with the
         // release's 0.25.
         h.nav.StopAnimation();
         h.nav.TimeEvent(0.0);  // the late timer finds nothing
     },
     Cat({Started("A"), {"A.MouseDown(0.5,0.5)", "A.MouseUp(0.5,0.5)", "timer", "state:A"},
          Ended("A", "0")}),
     Nav::STATE_NONE, nullptr},
    {"StopAnimationAndMaskNeverEndHeldGesture",
     [](Harness& h) {
         h.nav.MouseDown(0, 1, P0, 0.0);
         // A held gesture is not an animation. Neither stopping animations nor clearing the whole
         // mask touches it, and the driver remains active.
         h.nav.StopAnimation();
         h.nav.SetDriverAnimationEnabled(0u);
     },
     Cat({Started("A"), {"A.MouseDown(0.5,0.5)"}}), Nav::STATE_ACTIVE, "A"},
    {"SettingTheSameMaskEndsAnimation",
     [](Harness& h) {
         h.a.setup.requestOn = {"MouseUp"};
         h.nav.MouseDown(0, 1, P0, 0.0);
         h.nav.MouseUp(0, 1, P0, 0.25);
         // Setting the mask ends a running animation even when the value does not change and the
         // paradigm's bit stays set. As with StopAnimation(), End receives 0.
         h.nav.SetDriverAnimationEnabled(h.nav.GetDriverAnimationEnabled());
     },
     Cat({Started("A"), {"A.MouseDown(0.5,0.5)", "A.MouseUp(0.5,0.5)", "timer", "state:A"},
          Ended("A", "0")}),
     Nav::STATE_NONE, nullptr},
    {"SetToolEndsAnimation",
     [](Harness& h) {
         h.a.setup.requestOn = {"MouseUp"};
         h.nav.MouseDown(0, 1, P0, 0.0);
         h.nav.MouseUp(0, 1, P0, 0.25);
         // TOOL_NONE is already the current tool, so the call alone ends the animation, with or
         // without a change of paradigm.
         h.nav.SetTool(ZtNvTool::TOOL_NONE);
     },
     Cat({Started("A"), {"A.MouseDown(0.5,0.5)", "A.MouseUp(0.5,0.5)", "timer", "state:A"},
          Ended("A", "0")}),
     Nav::STATE_NONE, nullptr},
    {"EndDriverEndsHeldGesture",
     [](Harness& h) {
         h.nav.MouseDown(0, 1, P0, 0.0);
         h.nav.EndDriver(0.5);
         // The gesture is already over, so the host's matching release arrives late and must pass
         // without effect.
         h.nav.MouseUp(0, 1, P0, 0.0);
     },
     Cat({Started("A"), {"A.MouseDown(0.5,0.5)"}, Ended("A", "0.5")}), Nav::STATE_NONE, nullptr},
    {"EndDriverEndsAnimation",
     [](Harness& h) {
         h.a.setup.requestOn = {"MouseUp"};
         h.nav.MouseDown(0, 1, P0, 0.0);
         h.nav.MouseUp(0, 1, P0, 0.0);
         h.nav.EndDriver(0.5);
     },
     Cat({Started("A"), {"A.MouseDown(0.5,0.5)", "A.MouseUp(0.5,0.5)", "timer", "state:A"},
          Ended("A", "0.5")}),
     Nav::STATE_NONE, nullptr},
    {"PressEndsAnimationOfSameButton",
     [](Harness& h) {
         h.a.setup.requestOn = {"MouseUp"};
         h.nav.MouseDown(0, 1, P0, 0.0);
         h.nav.MouseUp(0, 1, P0, 0.0);
         // Button and modifier match the previous press, but the driver is animating and no longer
         // held. The press therefore does not count as a drag: it ends the animation at 0.5 and
         // starts a new clone.
         h.nav.MouseDown(0, 1, P1, 0.5);
     },
     Cat({Started("A"), {"A.MouseDown(0.5,0.5)", "A.MouseUp(0.5,0.5)", "timer", "state:A"},
          Ended("A", "0.5"), Started("A"), {"A.MouseDown(0.75,0.25)"}}),
     Nav::STATE_ACTIVE, "A"},
    {"MouseMoveDuringAnimationOnlyStoresFields",
     [](Harness& h) {
         h.a.setup.requestOn = {"MouseUp"};
         h.nav.MouseDown(0, 1, P0, 0.0);
         h.nav.MouseUp(0, 1, P0, 0.0);
         // Modifier 1 has no mouse binding, and for a held button that change would end the
         // driver. During an animation no lookup takes place: the fields change and the driver
         // goes on waiting for its time event.
         h.nav.MouseDrag(1, P1, 0.0);
         EXPECT_EQ(h.nav.GetMousePosition().x, P1.x);
     },
     Cat({Started("A"), {"A.MouseDown(0.5,0.5)", "A.MouseUp(0.5,0.5)", "timer", "state:A"}}),
     Nav::STATE_ANIMATING, "A", 1, 1},
    {"TimeEventWhileHeldKeepsDriverActive",
     [](Harness& h) {
         h.a.setup.requestOn = {"MouseDown"};
         h.nav.MouseDown(0, 1, P0, 0.0);
         // The request made at the press is answered with one TimeEvent call. The driver requests
         // no more, but the button is still down, so it stays active instead of ending as an
         // animating driver would.
         h.nav.TimeEvent(0.0);
         h.nav.TimeEvent(0.0);  // nothing outstanding any more
     },
     Cat({Started("A"), {"A.MouseDown(0.5,0.5)", "timer", "A.TimeEvent"}}), Nav::STATE_ACTIVE,
     "A"},
    {"TwoRequestsCallTheHostOnce",
     [](Harness& h) {
         h.a.setup.requestOn = {"MouseDown", "MouseDrag"};
         h.nav.MouseDown(0, 1, P0, 0.0);
         // The first request is still outstanding, so the one made during this drag is merged with
         // it and "timer" appears once, after MouseDown.
         h.nav.MouseDrag(0, P1, 0.0);
     },
     Cat({Started("A"), {"A.MouseDown(0.5,0.5)", "timer", "A.MouseDrag(0.75,0.25)"}}),
     Nav::STATE_ACTIVE, "A"},
    {"CancelledRequestEndsDriverAtRelease",
     [](Harness& h) {
         h.a.setup.requestOn = {"MouseDown"};
         // The cancel withdraws the request made at the press before the release checks for one,
         // so the driver ends at 0.25 instead of animating. The host's timer may still fire, and
         // that time event is then ignored.
         h.a.setup.cancelOn = {"MouseUp"};
         h.nav.MouseDown(0, 1, P0, 0.0);
         h.nav.MouseUp(0, 1, P0, 0.25);
         h.nav.TimeEvent(0.0);
     },
     Cat({Started("A"), {"A.MouseDown(0.5,0.5)", "timer", "A.MouseUp(0.5,0.5)"},
          Ended("A", "0.25")}),
     Nav::STATE_NONE, nullptr},
    {"TimeEventAfterEndIsHarmless",
     [](Harness& h) {
         h.a.setup.requestOn = {"MouseDown"};
         h.nav.MouseDown(0, 1, P0, 0.0);
         // The driver ends with its request unanswered. The time event that follows must not reach
         // the deleted clone or start anything.
         h.nav.EndDriver(0.5);
         h.nav.TimeEvent(0.0);
     },
     Cat({Started("A"), {"A.MouseDown(0.5,0.5)", "timer"}, Ended("A", "0.5")}), Nav::STATE_NONE,
     nullptr},
    {"RequestDuringStartIsHeard",
     [](Harness& h) {
         // The request reaches the host before the host is told about the driver: "timer" comes
         // ahead of "state:A". It stays outstanding through MouseDown and is answered by the later
         // time event.
         h.a.setup.requestOn = {"Start"};
         h.nav.MouseDown(0, 1, P0, 0.0);
         h.nav.TimeEvent(0.0);
     },
     {"A.Clone", "A.Start", "timer", "state:A", "A.MouseDown(0.5,0.5)", "A.TimeEvent"},
     Nav::STATE_ACTIVE, "A"},
    {"WheelStepIsOneGesture",
     [](Harness& h) {
         // One call covers the whole gesture, from clone to deletion, and End gets its time, 0.25.
         // P1 is passed in, but the stored position reads (-1,-1), as on a fresh navigator.
         h.nav.WheelDrag(0, P1, 0, 1.5, 0.25);
         EXPECT_EQ(h.nav.GetMousePosition().x, -1.0);
         EXPECT_EQ(h.nav.GetMousePosition().y, -1.0);
     },
     Cat({Started("W"), {"W.WheelDrag(1.5)"}, Ended("W", "0.25")}), Nav::STATE_NONE, nullptr, 0,
     0},
    {"WheelStepAnimatesAndNextStepStartsFresh",
     [](Harness& h) {
         h.w.setup.requestOn = {"WheelDrag"};
         h.nav.WheelDrag(0, P1, 0, 1.5, 0.0);
         // A step never continues an earlier one. The clone still animating from the first step
         // ends at 0.5, and a new clone takes the -1 step.
         h.nav.WheelDrag(0, P1, 0, -1.0, 0.5);
     },
     Cat({Started("W"), {"W.WheelDrag(1.5)", "timer", "state:W"}, Ended("W", "0.5"),
          Started("W"), {"W.WheelDrag(-1)", "timer", "state:W"}}),
     Nav::STATE_ANIMATING, "W"},
    {"WheelStepWithNothingBound",
     [](Harness& h) { h.nav.WheelDrag(1, P1, 0, 1.0, 0.0); }, {}, Nav::STATE_NONE, nullptr, 1, 0},
    {"KeyHoldRepeatRelease",
     [](Harness& h) {
         h.nav.KeyDown(0, KEY_W, 0.0);
         // A repeated press of the held key arrives at the driver as KeyDrag, just like the
         // explicit drag after it. The release of KEY_S does not match the held key and is
         // ignored, so the gesture ends with KEY_W's release at 0.25.
         h.nav.KeyDown(0, KEY_W, 0.0);
         h.nav.KeyDrag(0, 0.0);
         h.nav.KeyUp(0, KEY_S, 0.0);
         h.nav.KeyUp(0, KEY_W, 0.25);
     },
     Cat({Started("K"), {"K.KeyDown", "K.KeyDrag", "K.KeyDrag", "K.KeyUp"}, Ended("K", "0.25")}),
     Nav::STATE_NONE, nullptr, 0, KEY_W},
    {"KeyModifierChangeSwitchesDriver",
     [](Harness& h) {
         h.Bind(Nav::DRIVER_KEY, 1, KEY_W, &h.l);
         h.nav.KeyDown(0, KEY_W, 0.0);
         // As with the mouse, a driver that takes over on a modifier change gets the opening
         // KeyDown. The second drag has the same modifier, so it reaches L as a plain KeyDrag.
         h.nav.KeyDrag(1, 0.5);
         h.nav.KeyDrag(1, 0.0);
     },
     Cat({Started("K"), {"K.KeyDown"}, Ended("K", "0.5"), Started("L"), {"L.KeyDown", "L.KeyDrag"}}),
     Nav::STATE_ACTIVE, "L", 1, KEY_W},
    {"KeyReleaseWithAnimationRequest",
     [](Harness& h) {
         h.k.setup.requestOn = {"KeyUp"};
         h.nav.KeyDown(0, KEY_W, 0.0);
         h.nav.KeyUp(0, KEY_W, 0.0);
     },
     Cat({Started("K"), {"K.KeyDown", "K.KeyUp", "timer", "state:K"}}), Nav::STATE_ANIMATING, "K"},
    {"MouseMoveWithNewModifierKeepsHeldKey",
     [](Harness& h) {
         // A trap binding: if the mouse move looked up the held value as though it were a button,
         // it would find this entry and switch to A. The move stores position and modifier 1, and
         // the key's driver keeps running.
         h.Bind(Nav::DRIVER_MOUSE, 1, KEY_W, &h.a);
         h.nav.KeyDown(0, KEY_W, 0.0);
         h.nav.MouseDrag(1, P1, 0.0);
         EXPECT_EQ(h.nav.GetMousePosition().x, P1.x);
     },
     Cat({Started("K"), {"K.KeyDown"}}), Nav::STATE_ACTIVE, "K", 1, KEY_W},
    {"KeyRepeatWithNewModifierKeepsHeldButton",
     [](Harness& h) {
         // The mirror image of the previous row: a key driver sits under the held button's number,
         // and a key repeat with a new modifier must not switch to it.
         h.Bind(Nav::DRIVER_KEY, 1, 1, &h.k);
         h.nav.MouseDown(0, 1, P0, 0.0);
         h.nav.KeyDrag(1, 0.0);
     },
     Cat({Started("A"), {"A.MouseDown(0.5,0.5)"}}), Nav::STATE_ACTIVE, "A", 1, 1},
    {"PressWhileKeyHeldEndsKeyDriver",
     [](Harness& h) {
         h.nav.KeyDown(0, KEY_W, 0.0);
         h.nav.MouseDown(0, 1, P0, 0.5);
     },
     Cat({Started("K"), {"K.KeyDown"}, Ended("K", "0.5"), Started("A"), {"A.MouseDown(0.5,0.5)"}}),
     Nav::STATE_ACTIVE, "A", 0, 1},
    {"InputFromInsideDriverDroppedAndOuterDriverEnded",
     [](Harness& h) {
         // Input sent from inside a driver's input call is dropped: B is not cloned and the value
         // stays 1. The dispatcher also ends the outer driver, but not before MouseDrag has
         // returned, and with time 0 instead of the drag's 0.5.
         h.a.setup.hooks["MouseDrag"] = [](Nav* nav) { nav->MouseDown(0, 2, P1, 0.0); };
         h.nav.MouseDown(0, 1, P0, 0.0);
         h.nav.MouseDrag(0, P1, 0.5);
     },
     Cat({Started("A"), {"A.MouseDown(0.5,0.5)", "A.MouseDrag(0.75,0.25)", "A.MouseDrag.return"},
          Ended("A", "0")}),
     Nav::STATE_NONE, nullptr, 0, 1},
    {"InputFromStateCallbackDroppedAndOuterDriverEnded",
     [](Harness& h) {
         h.log.onState = [](Nav* nav, ZtNvDriver* d) {
             // The callback is also called with null when the driver ends, and that call sends
             // nothing. On the call for the start, the key press is dropped, A still receives its
             // MouseDown, and then A is ended with time 0.
             if (d)
                 nav->KeyDown(0, KEY_W, 0.0);
         };
         h.nav.MouseDown(0, 1, P0, 0.5);
     },
     Cat({Started("A"), {"A.MouseDown(0.5,0.5)"}, Ended("A", "0")}), Nav::STATE_NONE, nullptr, 0,
     1},
    {"TimeEventDuringInputIgnored",
     [](Harness& h) {
         h.a.setup.requestOn = {"MouseDown"};
         // Unlike nested input, a nested time event does no harm to the gesture. It is ignored, A
         // gets no TimeEvent call, and the driver is still active afterwards.
         h.a.setup.hooks["MouseDrag"] = [](Nav* nav) { nav->TimeEvent(0.0); };
         h.nav.MouseDown(0, 1, P0, 0.0);
         h.nav.MouseDrag(0, P1, 0.0);
     },
     Cat({Started("A"), {"A.MouseDown(0.5,0.5)", "timer", "A.MouseDrag(0.75,0.25)",
                         "A.MouseDrag.return"}}),
     Nav::STATE_ACTIVE, "A"},
    // A driver ended from inside its own call gets End at once and is
    // deleted only after that call has returned.
    {"StopAnimationInsideAnimationStep",
     [](Harness& h) {
         h.a.setup.requestOn = {"MouseUp", "TimeEvent"};
         // The step has already renewed its request when the hook runs, as "timer" before
         // "A.End@0" shows. The renewal does not keep the driver alive.
         h.a.setup.hooks["TimeEvent"] = [](Nav* nav) { nav->StopAnimation(); };
         h.nav.MouseDown(0, 1, P0, 0.0);
         h.nav.MouseUp(0, 1, P0, 0.0);
         h.nav.TimeEvent(0.5);
     },
     Cat({Started("A"), {"A.MouseDown(0.5,0.5)", "A.MouseUp(0.5,0.5)", "timer", "state:A",
                         "A.TimeEvent", "timer", "A.End@0", "state:null", "A.TimeEvent.return",
                         "A.Delete"}}),
     Nav::STATE_NONE, nullptr},
    {"NewGestureInsideAnimationStep",
     [](Harness& h) {
         h.a.setup.requestOn = {"MouseUp"};
         // From inside an animation step a new gesture is accepted, in contrast to input sent from
         // an input call. A ends at 0.5 and B is started and pressed before A's step returns. When
         // the outer time event finishes, it must delete A and leave B active.
         h.a.setup.hooks["TimeEvent"] = [](Nav* nav) { nav->MouseDown(0, 2, P1, 0.5); };
         h.nav.MouseDown(0, 1, P0, 0.0);
         h.nav.MouseUp(0, 1, P0, 0.0);
         h.nav.TimeEvent(0.0);
     },
     Cat({Started("A"), {"A.MouseDown(0.5,0.5)", "A.MouseUp(0.5,0.5)", "timer", "state:A",
                         "A.TimeEvent", "A.End@0.5", "state:null"},
          Started("B"), {"B.MouseDown(0.75,0.25)", "A.TimeEvent.return", "A.Delete"}}),
     Nav::STATE_ACTIVE, "B", 0, 2},
    {"StopAnimationInsideEndDoesNotEndTwice",
     [](Harness& h) {
         h.a.setup.requestOn = {"MouseUp"};
         // The nested stop finds the driver already ending. End is therefore logged once, and
         // deletion waits until End has returned.
         h.a.setup.hooks["End"] = [](Nav* nav) { nav->StopAnimation(); };
         h.nav.MouseDown(0, 1, P0, 0.0);
         h.nav.MouseUp(0, 1, P0, 0.0);
         h.nav.StopAnimation();
     },
     Cat({Started("A"), {"A.MouseDown(0.5,0.5)", "A.MouseUp(0.5,0.5)", "timer", "state:A",
                         "A.End@0", "A.End.return", "A.Delete", "state:null"}}),
     Nav::STATE_NONE, nullptr},
    {"InputInsideEndDropped",
     [](Harness& h) {
         h.a.setup.requestOn = {"MouseUp"};
         // While a driver is ending, neither a new press nor a time event is accepted: B is not
         // cloned, A gets no further step, and the stored value stays 1 instead of becoming 2.
         h.a.setup.hooks["End"] = [](Nav* nav) {
             nav->MouseDown(0, 2, P1, 0.0);
             nav->TimeEvent(0.0);
         };
         h.nav.MouseDown(0, 1, P0, 0.0);
         h.nav.MouseUp(0, 1, P0, 0.0);
         h.nav.StopAnimation();
     },
     Cat({Started("A"), {"A.MouseDown(0.5,0.5)", "A.MouseUp(0.5,0.5)", "timer", "state:A",
                         "A.End@0", "A.End.return", "A.Delete", "state:null"}}),
     Nav::STATE_NONE, nullptr, 0, 1},
    {"DriverBoundUnderWrongKindActsAsUnbound",
     [](Harness& h) {
         // A key driver bound as a mouse button is cloned, found to be of the wrong kind and
         // deleted without Start and without a word to the host. The press then behaves as if the
         // slot were empty, though value 3 is stored.
         h.Bind(Nav::DRIVER_MOUSE, 0, 3, &h.k);
         h.nav.MouseDown(0, 3, P0, 0.0);
         h.nav.MouseUp(0, 3, P0, 0.0);
     },
     {"K.Clone", "K.Delete"}, Nav::STATE_NONE, nullptr, 0, 3},
};

class DispatcherStateTable : public ::testing::TestWithParam<StateCase>
{
};

TEST_P(DispatcherStateTable, CallOrderAndFinalState)
{
    const StateCase& c = GetParam();
    // Set up before the harness, so that messages posted while the navigator is being built count
    // as well.
    MessageCapture capture;
    Harness h;
    c.run(h);

    // Compared while the harness is alive. A driver still held or animating here is ended later by
    // the navigator's destructor, and those entries are not part of a row's expected log.
    EXPECT_EQ(h.log.entries, c.expected);
    EXPECT_EQ(h.nav.GetDriverState(), c.state);
    EXPECT_EQ(h.log.NameOf(h.nav.GetCurrentDriver()), c.current ? c.current : "null");
    // The expected type follows from the other columns: none without a driver, otherwise the kind
    // of the current prototype. In PressWhileKeyHeldEndsKeyDriver, for example, the current driver
    // is A, so the type must be DRIVER_MOUSE.
    EXPECT_EQ(h.nav.GetDriverType(),
              c.state == Nav::STATE_NONE ? Nav::DRIVER_NONE : h.KindOf(h.nav.GetCurrentDriver()));
    if (c.modifier >= 0) {
        EXPECT_EQ(h.nav.GetModifier(), c.modifier);
    }
    if (c.value >= 0) {
        EXPECT_EQ(h.nav.GetValue(), c.value);
    }
    // Correct use of the handshake posts nothing.
    EXPECT_EQ(capture.Texts(), Log{});
}

// Row names become test names, so they have to be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Rows, DispatcherStateTable, ::testing::ValuesIn(kStateCases),
                         [](const ::testing::TestParamInfo<StateCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(Dispatcher, StartSeesNewGestureButNoStateYet)
{
    Harness h;
    // Modifier 2 and KEY_S differ from a fresh navigator's zeros, so the checks inside Start prove
    // that the new gesture's fields were stored before the driver was started.
    h.Bind(Nav::DRIVER_KEY, 2, KEY_S, &h.k);
    int calls = 0;
    h.k.setup.hooks["Start"] = [&](Nav* nav) {
        ++calls;
        EXPECT_EQ(nav->GetDriverState(), Nav::STATE_NONE);
        EXPECT_EQ(nav->GetDriverType(), Nav::DRIVER_NONE);
        // The hook runs during the clone's Start, yet the navigator already names the prototype as
        // its current driver, although state and type still say none. Both are set by the time
        // KeyDown is called.
        EXPECT_EQ(nav->GetCurrentDriver(), &h.k);
        EXPECT_EQ(nav->GetModifier(), 2);
        EXPECT_EQ(nav->GetValue(), KEY_S);
    };
    h.k.setup.hooks["KeyDown"] = [&](Nav* nav) {
        ++calls;
        EXPECT_EQ(nav->GetDriverState(), Nav::STATE_ACTIVE);
        EXPECT_EQ(nav->GetDriverType(), Nav::DRIVER_KEY);
    };
    h.nav.KeyDown(2, KEY_S, 0.0);
    // The expectations above sit inside hooks and would pass unnoticed if a hook did not run, so
    // the count is checked too.
    EXPECT_EQ(calls, 2);
}

TEST(Dispatcher, StateCallbackReceivesPrototypeNavigatorAndData)
{
    struct Seen
    {
        std::vector<ZtNvDriver*> drivers;
        std::vector<ZtNvNavDriver*> navs;
    } seen;
    CallLog log;
    RecordingMouseDriver a(&log, "A");
    Nav nav;
    nav.EditDriverTable(ZtNvTool::PARADIGM_APP)->SetDriver(Nav::DRIVER_MOUSE, 0, 1, &a);
    // The lambda captures nothing, so that it converts to a plain function pointer. What it
    // records travels through the data pointer.
    nav.SetDriverStateCB(
        [](ZtNvDriver* d, ZtNvNavDriver* n, void* data) {
            static_cast<Seen*>(data)->drivers.push_back(d);
            static_cast<Seen*>(data)->navs.push_back(n);
        },
        &seen);
    EXPECT_EQ(nav.GetDriverStateData(), &seen);
    nav.MouseDown(0, 1, P0, 0.0);
    nav.MouseUp(0, 1, P0, 0.0);
    // The start passes the prototype's address and the release passes null. The second call comes
    // from the end of the gesture, as no time event was requested.
    EXPECT_EQ(seen.drivers, (std::vector<ZtNvDriver*>{&a, nullptr}));
    EXPECT_EQ(seen.navs, (std::vector<ZtNvNavDriver*>{&nav, &nav}));
}

TEST(Dispatcher, DestructionEndsDriverWithoutTellingHost)
{
    // Held and animating drivers alike.
    for (int animating = 0; animating < 2; ++animating) {
        CallLog log;
        RecordingMouseDriver a(&log, "A");
        // Matters in the second round alone: the first leaves the button down, so MouseUp is not
        // called and the destructor meets an active driver instead of an animating one.
        a.setup.requestOn = {"MouseUp"};
        {
            Nav nav;
            log.Attach(nav);
            nav.EditDriverTable(ZtNvTool::PARADIGM_APP)->SetDriver(Nav::DRIVER_MOUSE, 0, 1, &a);
            nav.MouseDown(0, 1, P0, 0.0);
            if (animating) {
                nav.MouseUp(0, 1, P0, 0.0);
                ASSERT_EQ(nav.GetDriverState(), Nav::STATE_ANIMATING);
            }
            // Drops everything up to this point, so the log afterwards holds just what the
            // navigator's destructor causes. The missing "state:null" shows that the host is not
            // called during destruction.
            log.Clear();
        }
        EXPECT_EQ(log.entries, (Log{"A.End@0", "A.Delete"})) << "animating " << animating;
    }
}

// ---------------------------------------------------------------------------
// Time-event handshake diagnostics
// ---------------------------------------------------------------------------

const char* const kNoCallback = "Driver requested time event, no callback installed";
// Both texts are compared word for word with what is posted, so changing the wording in the
// navigator means changing it here.
const char* const kNotRequested = "Driver tried to cancel event it didn't request";

TEST(TimeEventHandshake, DiagnosticsTextSeverityAndComponent)
{
    // One scripted gesture per row: which of the driver's calls request or cancel a time event,
    // whether the host has a timer installed, and then the messages and the call log that must
    // result.
    struct Case
    {
        const char* name;
        bool hostTimer;
        std::set<std::string> requestOn;
        std::set<std::string> cancelOn;
        Log messages;
        Log log;
    };
    const Case cases[] = {
        // A drag-style driver without a host timer: each request is refused
        // and the cancel at release finds nothing to withdraw; the driver
        // ends at release.
        {"NoTimerDragDriver",
         false,
         {"MouseDown", "MouseDrag"},
         {"MouseUp"},
         {kNoCallback, kNoCallback, kNotRequested},
         Cat({Started("A"),
              {"A.MouseDown(0.5,0.5)", "A.MouseDrag(0.5,0.5)", "A.MouseUp(0.5,0.5)"},
              Ended("A", "0.25")})},
        // A release request without a timer cannot make the driver animate.
        {"NoTimerReleaseRequest",
         false,
         {"MouseUp"},
         {},
         {kNoCallback},
         Cat({Started("A"),
              {"A.MouseDown(0.5,0.5)", "A.MouseDrag(0.5,0.5)", "A.MouseUp(0.5,0.5)"},
              Ended("A", "0.25")})},
        {"CancelWithoutRequest",
         true,
         {},
         {"MouseDrag"},
         {kNotRequested},
         Cat({Started("A"),
              {"A.MouseDown(0.5,0.5)", "A.MouseDrag(0.5,0.5)", "A.MouseUp(0.5,0.5)"},
              Ended("A", "0.25")})},
        {"CancelTwice",
         true,
         {"MouseDown"},
         {"MouseDrag", "MouseUp"},
         {kNotRequested},
         Cat({Started("A"),
              {"A.MouseDown(0.5,0.5)", "timer", "A.MouseDrag(0.5,0.5)", "A.MouseUp(0.5,0.5)"},
              Ended("A", "0.25")})},
    };
    // Diagnostics name the component, which a host brings up before use.
    Nav::Initialise();
    for (const Case& c : cases) {
        MessageCapture capture;
        Harness h;
        // The harness has already installed a timer callback, so the rows without one take it out
        // again. The state callback stays, and their logs still contain "state:A".
        if (!c.hostTimer) h.nav.SetNavTimeEventCB(nullptr, nullptr);
        h.a.setup.requestOn = c.requestOn;
        h.a.setup.cancelOn = c.cancelOn;
        h.nav.MouseDown(0, 1, P0, 0.0);
        // In CancelTwice this drag withdraws the request made at the press, and silently, because
        // there was one. The second cancel, at release, finds nothing left, which gives that row
        // its single message.
        h.nav.MouseDrag(0, P0, 0.0);
        h.nav.MouseUp(0, 1, P0, 0.25);
        // No row has a request outstanding at this point, so the late event must add neither a log
        // entry nor a message.
        h.nav.TimeEvent(0.0);

        EXPECT_EQ(capture.Texts(), c.messages) << c.name;
        for (const PostedMessage& m : capture.messages) {
            EXPECT_EQ(m.severity, 1) << c.name;
            EXPECT_EQ(m.component, "ZtNvNavDriver") << c.name;
        }
        EXPECT_EQ(h.log.entries, c.log) << c.name;
        EXPECT_EQ(h.nav.GetDriverState(), Nav::STATE_NONE) << c.name;
    }
    // Balances the Initialise() above. The component test below asserts that nothing is
    // initialised when it starts, so a count left open here would make it fail.
    Nav::Terminate();
}

TEST(TimeEventHandshake, CallbackAndDataAreStoredAndPassed)
{
    int calls = 0;
    CallLog log;
    RecordingWheelDriver w(&log, "W");
    Nav nav;
    EXPECT_EQ(nav.GetNavTimeEventCB(), nullptr);
    Nav::NavTimeEventCB cb = [](void* data) { ++*static_cast<int*>(data); };
    nav.SetNavTimeEventCB(cb, &calls);
    EXPECT_EQ(nav.GetNavTimeEventCB(), cb);
    EXPECT_EQ(nav.GetNavTimeEventData(), &calls);

    w.setup.requestOn = {"WheelDrag", "TimeEvent"};
    nav.EditDriverTable(ZtNvTool::PARADIGM_APP)->SetDriver(Nav::DRIVER_WHEEL, 0, 0, &w);
    nav.WheelDrag(0, P0, 0, 1.0, 0.0);
    nav.TimeEvent(0.0);
    nav.TimeEvent(0.0);
    // One callback for the request made in WheelDrag and one for each of the two time events,
    // whose steps both ask again: 1 + 2 = 3. The last request is still open, so the driver is
    // still animating.
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(nav.GetDriverState(), Nav::STATE_ANIMATING);
}

// ---------------------------------------------------------------------------
// Paradigms and tables
// ---------------------------------------------------------------------------

TEST(DispatcherTables, CurrentTableFollowsTheToolAtEachLookup)
{
    CallLog log;
    std::vector<RecordingMouseDriver*> marks;
    Nav nav;
    // Binds a different prototype to the same button in every paradigm's table, so the driver that
    // a lookup returns reveals which table was used.
    for (int p = 0; p < 13; ++p) {
        marks.push_back(new RecordingMouseDriver(&log, "M" + std::to_string(p)));
        nav.EditDriverTable(static_cast<ZtNvTool::DriverParadigm>(p))
            ->SetDriver(Nav::DRIVER_MOUSE, 0, 1, marks.back());
    }

    struct Case
    {
        ZtNvTool::Tool tool;
        int paradigm;
    };
    std::vector<Case> cases = {{ZtNvTool::TOOL_NONE, 6},
                               {ZtNvTool::TOOL_HELMDIAL_VIEW_OBJECT, 6},
                               {ZtNvTool::TOOL_VANTIX_WALK, 6},
                               {ZtNvTool::TOOL_NAVIGATOR_APP, 6}};
    // Tool numbers 600 to 612 select paradigms 0 to 12 in order, so 603 must lead to the table of
    // M3. The four tools listed before them lead to paradigm 6, the application's own table.
    for (int p = 0; p < 13; ++p) cases.push_back({static_cast<ZtNvTool::Tool>(600 + p), p});

    for (const Case& c : cases) {
        nav.SetTool(c.tool);
        const Nav& constNav = nav;
        EXPECT_EQ(nav.GetDriverParadigm(), c.paradigm) << c.tool;
        // Compares addresses, not contents: the current table has to be the very object that
        // GetDriverTable() returns for the paradigm. The const reference makes these checks use
        // the const accessors.
        EXPECT_EQ(&constNav.GetCurrentDriverTable(),
                  &constNav.GetDriverTable(static_cast<ZtNvTool::DriverParadigm>(c.paradigm)))
            << c.tool;
        EXPECT_EQ(nav.LookupDriver(Nav::DRIVER_MOUSE, 0, 1), marks[c.paradigm]) << c.tool;
        EXPECT_EQ(constNav.LookupDriver(Nav::DRIVER_MOUSE, 0, 1), marks[c.paradigm]) << c.tool;
        nav.MouseDown(0, 1, P0, 0.0);
        EXPECT_EQ(nav.GetCurrentDriver(), marks[c.paradigm]) << c.tool;
        // Ends the gesture, so that the press in the next round starts without a held driver.
        nav.MouseUp(0, 1, P0, 0.0);
    }
    // The prototypes outlive the navigator's tables.
    for (RecordingMouseDriver* m : marks) delete m;
}

TEST(DispatcherTables, ParadigmOutsideRangeTouchesNoTable)
{
    CallLog log;
    RecordingMouseDriver a(&log, "A");
    Nav nav;
    for (int p = 0; p < 13; ++p) {
        ZtNvTool::DriverParadigm dp = static_cast<ZtNvTool::DriverParadigm>(p);
        // The writable and the read-only accessor must hand out the same object. It stops the test
        // otherwise, because the bindings made next would not be visible to the checks below.
        ASSERT_EQ(nav.EditDriverTable(dp), &nav.GetDriverTable(dp));
        // Binding the same button in all thirteen tables means that an out-of-range paradigm
        // falling back to any real one would show up as a non-null driver below.
        nav.EditDriverTable(dp)->SetDriver(Nav::DRIVER_MOUSE, 0, 1, &a);
    }
    // Covers both sides of the valid range 0 to 12: one below, the first two above, and one far
    // out. The editing accessor returns null for these, so a caller must test the pointer. The
    // reading one still returns a usable table, with no driver bound there and distinct from the
    // thirteen.
    for (int p : {-1, 13, 14, 1000}) {
        ZtNvTool::DriverParadigm dp = static_cast<ZtNvTool::DriverParadigm>(p);
        EXPECT_EQ(nav.EditDriverTable(dp), nullptr) << p;
        const ZtNvDriverTable& table = nav.GetDriverTable(dp);
        EXPECT_EQ(table.GetDriver(Nav::DRIVER_MOUSE, 0, 1), nullptr) << p;
        for (int q = 0; q < 13; ++q)
            EXPECT_NE(&table, &nav.GetDriverTable(static_cast<ZtNvTool::DriverParadigm>(q)));
    }
}

TEST(DispatcherTables, RebindingDuringGestureKeepsRunningClone)
{
    Harness h;
    h.nav.MouseDown(0, 1, P0, 0.0);
    // The driver was looked up at the press. The drag and the release keep the same modifier and
    // do not look again, so the running A finishes the gesture and B would first be used at the
    // next press.
    h.Bind(Nav::DRIVER_MOUSE, 0, 1, &h.b);
    h.nav.MouseDrag(0, P1, 0.0);
    h.nav.MouseUp(0, 1, P1, 0.0);
    EXPECT_EQ(h.log.entries,
              Cat({Started("A"),
                   {"A.MouseDown(0.5,0.5)", "A.MouseDrag(0.75,0.25)", "A.MouseUp(0.75,0.25)"},
                   Ended("A", "0")}));
}

TEST(DispatcherDefaults, FreshNavigator)
{
    Nav nav;
    EXPECT_EQ(nav.GetDriverState(), Nav::STATE_NONE);
    EXPECT_EQ(nav.GetDriverType(), Nav::DRIVER_NONE);
    EXPECT_EQ(nav.GetCurrentDriver(), nullptr);
    // Every bit is set, so animation starts out enabled in all paradigms.
    EXPECT_EQ(nav.GetDriverAnimationEnabled(), 0xFFFFFFFFu);
    EXPECT_EQ(nav.GetMousePosition().x, -1.0);
    EXPECT_EQ(nav.GetMousePosition().y, -1.0);
    EXPECT_EQ(nav.GetModifier(), 0);
    EXPECT_EQ(nav.GetValue(), 0);
    EXPECT_EQ(nav.GetDriverStateCB(), nullptr);
    EXPECT_EQ(nav.GetNavTimeEventCB(), nullptr);
    EXPECT_EQ(nav.GetDriverParadigm(), ZtNvTool::PARADIGM_APP);
    for (int p = 0; p < 13; ++p)
        EXPECT_EQ(nav.GetDriverTable(static_cast<ZtNvTool::DriverParadigm>(p))
                      .GetDriver(Nav::DRIVER_MOUSE, 0, 1),
                  nullptr);
}

TEST(DispatcherComponent, CountedAndBringsUpItsDependencies)
{
    // Stops at once if an earlier test left the component up, since the counts below would then be
    // off by that much.
    ASSERT_FALSE(Nav::IsInitialised());
    ASSERT_FALSE(ZtNvNavBase::IsInitialised());
    Nav::Initialise();
    Nav::Initialise();
    EXPECT_TRUE(Nav::IsInitialised());
    EXPECT_TRUE(ZtNvNavBase::IsInitialised());
    EXPECT_TRUE(ZtUTime::IsInitialised());
    EXPECT_TRUE(ZtUMemory::IsInitialised());
    // Two Initialise() calls need two Terminate() calls. The first takes the count from 2 to 1 and
    // everything stays up. The second reaches 0 and also brings down the base, time and memory
    // components that the navigator had brought up.
    Nav::Terminate();
    EXPECT_TRUE(Nav::IsInitialised());
    EXPECT_TRUE(ZtNvNavBase::IsInitialised());
    Nav::Terminate();
    EXPECT_FALSE(Nav::IsInitialised());
    EXPECT_FALSE(ZtNvNavBase::IsInitialised());
    EXPECT_FALSE(ZtUTime::IsInitialised());
    EXPECT_FALSE(ZtUMemory::IsInitialised());
}

}  // namespace

/// \file
/// The navigator: the object a host creates, one per view.
///
/// A host drives it like this (error handling and the host's own window and
/// timer code left out):
///
///     ZtNvNavigator::Initialise();                 // once, before any navigator
///
///     ZtNvNavigator* nav = new ZtNvNavigator();     // answers no input yet
///     nav->RegisterDrivers(KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT);
///     nav->SetModifierMask(0x03);                   // the bits the bindings use
///     nav->SetAndCalcDefault(sceneBox);             // scene box, default speeds
///
///     nav->AddViewChangedCB(&OnViewChanged, window);      // redraw request
///     nav->SetNavTimeEventCB(&OnTimeEventRequest, timer); // arm a one-shot timer
///     nav->SetDriverStateCB(&OnDriverState, window);      // optional: cursor
///
///     // With the callbacks in place the first view is reported like any
///     // later change. A tool must be chosen: under TOOL_NONE, the default,
///     // the default bindings answer nothing (the first such gesture posts a
///     // warning through ZtUError).
///     nav->SetTool(ZtNvTool::TOOL_NAVIGATOR_EXAMINE);
///     nav->ViewAll();                               // or SetViewPoint(saved)
///
///     // In the event loop; positions are fractions of the view, (0, 0)
///     // lower left to (1, 1) upper right; `ago` is how many seconds before
///     // the call the event happened (0.0 = now).
///     nav->MouseDown(modifiers, button, pos, ago);
///     nav->MouseDrag(modifiers, pos, ago);
///     nav->MouseUp(modifiers, button, pos, ago);
///     nav->KeyDown(modifiers, key, ago);
///     nav->KeyDrag(modifiers, ago);        // auto-repeat or a modifier change
///     nav->KeyUp(modifiers, key, ago);
///     nav->WheelDrag(modifiers, pos, 0, wheelSteps, ago);
///     nav->TimeEvent(ago);                 // when the one-shot timer fires
///
///     // OnViewChanged(engine, lastView, data): schedule a redraw; the redraw
///     // renders nav->GetViewPoint() (its GetRenderCamera for a third-person
///     // avatar).
///
///     delete nav;
///     ZtNvNavigator::Terminate();                  // once, after the last one
///
/// Every call runs synchronously on the host's input thread; a navigator must
/// not be used from two threads. The time-event callback asks for exactly one
/// later TimeEvent call; answer each request once, soon (a timer of a few
/// milliseconds to a frame): held keys and mouse buttons keep moving the view
/// between the host's own events through these calls, and a released orbit
/// keeps spinning through them.
///
/// Modifier masks are the host's own; the default bindings give two bits a
/// meaning: bit 0 (value 1) selects a 2.5 times faster gear inside the
/// drivers (and, for a few gestures, another driver), bit 1 (value 2) selects
/// the alternative bindings (pan instead of orbit, roll instead of rotate).
/// A binding answers its modifier exactly, so any other bit the host passes
/// (Alt, Caps Lock, Num Lock) unbinds every gesture unless the modifier mask
/// (SetModifierMask, 0xFF by default) clears it: 0x03 with the default
/// bindings.
#ifndef ZTNAV_ZTNVNAVIGATOR_H
#define ZTNAV_ZTNVNAVIGATOR_H

#include "ztnav/ZtNvExport.h"
#include "ztnav/ZtNvNavDriver.h"

/// The navigator: the object a host creates, one per view. How a host sets
/// it up and drives it is in the description of ZtNvNavigator.h.
class ZTNAV_EXPORT ZtNvNavigator : public ZtNvNavDriver
{
public:
    /// A navigator with every binding table empty: it answers no input until
    /// RegisterDrivers (or the host, through EditDriverTable) binds drivers.
    ZtNvNavigator();
    /// Ends an active driver (without telling the host); the bound
    /// prototypes stay valid for other navigators.
    ~ZtNvNavigator() override;

    /// Writes the default bindings into the tables of the navigation tools,
    /// with the host's key codes (as it will pass them to KeyDown and KeyUp)
    /// for the keys that move forward (or up), backward (or down), left and
    /// right. Mouse buttons 1 and 2 and the wheel (value 0) are bound as
    /// well. The bound drivers are the registries' shared prototypes
    /// (ZtNvKeyDriver, ZtNvMouseDriver, ZtNvWheelDriver).
    ///
    /// Only the gestures that have a default binding are written: a binding
    /// under the same (type, modifier, value) is replaced, every other
    /// binding (the host's own, or those of key codes given to an earlier
    /// call) is kept. The tools TOOL_NAVIGATOR_FIXED and TOOL_NAVIGATOR_APP,
    /// and every tool outside the navigator range, get no bindings. When two
    /// of the key codes are equal the later binding wins, in the order:
    /// forward, backward, left, right within a modifier, modifiers 0 to 3.
    /// A binding whose prototype or table entry cannot be created for want
    /// of memory is not written (what was bound there stays) and the
    /// failure is posted through ZtUError; the other bindings are written.
    ///
    /// After writing the defaults it applies the cursor-centred zoom setting
    /// (SetCursorCentredZoom) to every table, as that call does.
    void RegisterDrivers(unsigned short forwardKey, unsigned short backwardKey,
                         unsigned short leftKey, unsigned short rightKey);

    /// Zoom to the cursor instead of towards the focal point; default 0.
    /// On: in the table of every paradigm, each binding of the wheel zoom
    /// (ZtNvWheelDriver::GetRevDollyLocalDriver()) now binds the wheel's zoom
    /// to the cursor (ZtNvWheelDriver::GetDollyToCursorDriver()), and each
    /// binding of the mouse dolly (ZtNvMouseDriver::GetRevDollyLocalDriver())
    /// the mouse's (ZtNvMouseDriver::GetDollyToCursorDriver()). Off: every
    /// binding of the two cursor prototypes goes back to the two dolly
    /// prototypes. Other bindings are untouched, the host's own included; a
    /// running gesture goes on with the driver it started with.
    void SetCursorCentredZoom(int on);
    /// 1 while the zoom goes to the cursor, else 0.
    int IsCursorCentredZoom() const;
    /// Binds touch gestures (ZtNvTouchDriver) in the table of every
    /// navigation paradigm from PARADIGM_SWIVEL to PARADIGM_ZOOMBOX other
    /// than PARADIGM_APP: one finger (modifier 0) to the mouse touch driver
    /// playing the driver bound to mouse button 1 with modifier 0 in that
    /// table, when one is bound, and two fingers (modifier 0) to the pinch
    /// driver. Call it after RegisterDrivers (or after binding button 1
    /// yourself): the one-finger binding plays what button 1 is bound to at
    /// this call. Nothing else changes. A prototype that cannot be created
    /// for want of memory is not bound and the failure is posted through
    /// ZtUError.
    void RegisterTouchDrivers();

    /// Component "ZtNvNavigator": its first initialisation brings up the key,
    /// mouse and wheel registries (and through them the dispatcher and the
    /// engine), its last termination takes them down in the same order.
    /// Counted; calls must be paired.
    static void Initialise();
    /// Component "ZtNvNavigator": its first initialisation brings up the key,
    /// mouse and wheel registries (and through them the dispatcher and the
    /// engine), its last termination takes them down in the same order.
    /// Counted; calls must be paired.
    static void Terminate();
    /// Component "ZtNvNavigator": its first initialisation brings up the key,
    /// mouse and wheel registries (and through them the dispatcher and the
    /// engine), its last termination takes them down in the same order.
    /// Counted; calls must be paired.
    static int IsInitialised();

private:
    ZtNvNavigator(const ZtNvNavigator&) = delete;
    ZtNvNavigator& operator=(const ZtNvNavigator&) = delete;

    /// Rebinds the dolly and cursor prototypes in every table as the
    /// setting says.
    void ApplyCursorCentredZoom();

    int cursorCentredZoom;  ///< SetCursorCentredZoom
};

#endif

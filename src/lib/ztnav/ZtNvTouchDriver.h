/// \file
/// Touch drivers and the registry of their shared prototypes.
///
/// A touch driver turns the fingers on a touch screen or trackpad into camera
/// motion. The dispatcher (ZtNvNavDriver) keeps the fingers down, in order of
/// arrival, and binds a gesture by the number of fingers: when that number
/// changes it ends the running touch driver (TouchEnd) and starts the one
/// bound for the new number (TouchBegin); between the two, every finger move
/// reaches the driver as TouchMove with all the fingers' positions.
///
/// Positions are fractions of the view as for the mouse: (0, 0) lower left,
/// (1, 1) upper right. Times are seconds before the call, as for every event.
#ifndef ZTNAV_ZTNVTOUCHDRIVER_H
#define ZTNAV_ZTNVTOUCHDRIVER_H

#include "ztlinear/ztlinear.h"
#include "ztnav/ZtNvCamera.h"
#include "ztnav/ZtNvExport.h"
#include "ztnav/ZtNvNavDriver.h"

/// Fingers on a touch surface: begin, moves, end. `pos` lists `count`
/// fingers in order of arrival (the first finger first); the array is the
/// dispatcher's and is valid only during the call.
class ZTNAV_EXPORT ZtNvBaseTouchDriver : public ZtNvDriver
{
public:
    ZtNvBaseTouchDriver(const ZtNvBaseTouchDriver& other);             ///< Copies the style.
    ZtNvBaseTouchDriver& operator=(const ZtNvBaseTouchDriver& other);  ///< Copies the style.
    virtual ~ZtNvBaseTouchDriver();

    /// The gesture starts with `count` fingers down at `pos`. Does nothing
    /// here.
    virtual void TouchBegin(ZtNvNavDriver* nav, int count, const ZtLPos2f* pos, double time);
    /// A finger moved; `pos` holds every finger's latest position. Does
    /// nothing here.
    virtual void TouchMove(ZtNvNavDriver* nav, int count, const ZtLPos2f* pos, double time);
    /// The number of fingers is about to change (or the last one lifted):
    /// `pos` holds the gesture's fingers at their final positions, as many as
    /// its TouchBegin had. Does nothing here.
    virtual void TouchEnd(ZtNvNavDriver* nav, const ZtLPos2f* pos, double time);

protected:
    explicit ZtNvBaseTouchDriver(Style style);  ///< A touch driver of `style`.
};

/// One finger plays a mouse button: the instance clones the wrapped mouse
/// driver and forwards TouchBegin, TouchMove and TouchEnd to the clone as
/// MouseDown, MouseDrag and MouseUp at the first finger's position, with the
/// same times; Start, End and TimeEvent are forwarded as they come. While it
/// runs, ZtNvNavDriver::GetMousePosition() is the first finger's position
/// and the clone's time-event requests count as this driver's, so that the
/// held drag drivers and the spin after a flick behave exactly as for the
/// mouse. The style is the wrapped driver's.
class ZTNAV_EXPORT ZtNvMouseTouchDriver : public ZtNvBaseTouchDriver
{
public:
    /// A driver playing `wrapped` (a prototype, not owned), with its style.
    /// A null `wrapped` plays nothing: the style is STYLE_PAN_LOCAL and Clone
    /// gives null, which the dispatcher treats as nothing bound.
    explicit ZtNvMouseTouchDriver(ZtNvBaseMouseDriver* wrapped);
    /// Copies the wrapped prototype, not the gesture state.
    ZtNvMouseTouchDriver(const ZtNvMouseTouchDriver& other);
    /// Copies the style and the wrapped prototype; the clone of a gesture
    /// this instance is playing stays its own.
    ZtNvMouseTouchDriver& operator=(const ZtNvMouseTouchDriver& other);
    /// Deletes the clone of the wrapped driver.
    ~ZtNvMouseTouchDriver() override;

    /// A new instance holding a fresh clone of the wrapped driver; null when
    /// there is none or it is not a mouse driver.
    ZtNvDriver* Clone() override;
    /// The clone's TimeEvent.
    void TimeEvent(ZtNvNavDriver* nav, double time) override;
    /// Hands the clone's time-event requests and the mouse position over to
    /// this driver, then the clone's Start.
    void Start(ZtNvNavDriver* nav, double time) override;
    /// The clone's End, then withdraws what Start handed over.
    void End(ZtNvNavDriver* nav, double time) override;
    /// The clone's MouseDown at the first finger's position.
    void TouchBegin(ZtNvNavDriver* nav, int count, const ZtLPos2f* pos, double time) override;
    /// The clone's MouseDrag at the first finger's position.
    void TouchMove(ZtNvNavDriver* nav, int count, const ZtLPos2f* pos, double time) override;
    /// The clone's MouseUp at the first finger's position.
    void TouchEnd(ZtNvNavDriver* nav, const ZtLPos2f* pos, double time) override;

    /// The wrapped prototype.
    ZtNvBaseMouseDriver* GetWrappedDriver() const;

private:
    /// The first finger's position becomes the navigator's mouse position.
    void Follow(ZtNvNavDriver* nav, const ZtLPos2f& pos);

    ZtNvBaseMouseDriver* wrapped;  ///< the prototype played, not owned
    ZtNvBaseMouseDriver* clone;    ///< its clone for one gesture, owned
};

/// Two fingers pan, zoom and roll, absolutely from the camera at TouchBegin
/// (the rendered camera behind a third-person avatar, which the eye then
/// follows): with p1, p2 the first two fingers at TouchBegin and q1, q2
/// their current positions, each move sets the view that
///  - pans so that the grabbed point, picked under the first midpoint
///    (p1 + p2) / 2 at the depth the local mouse pan picks
///    (ZtNvPanLocalMouseDriver), lies under the current midpoint;
///  - zooms about that point by k = |p1 - p2| / |q1 - q2| with the step of
///    the zoom to the cursor (ZtNvDollyToCursorWheelDriver): in perspective
///    the eye's distance to it is multiplied by k (never nearer than the
///    engine's minimum cursor distance), in orthographic the view height;
///  - rolls about the view axis through that point by the angle from
///    p2 - p1 to q2 - q1, so that the scene turns with the fingers.
/// Distances and the angle are measured with x scaled by the aspect ratio
/// of the picture (the external one when set, as ZtNvNavBase::ScreenRay
/// takes it), so the grabbed plane follows both fingers. Fingers that meet
/// (a zero distance) and steps whose numbers overflow keep the view of the
/// last usable position; a step after which the scene box would cover less
/// than 0.0001 of the view is refused as the zoom to the cursor refuses it.
/// A third finger and later ones are not looked at.
class ZTNAV_EXPORT ZtNvPinchTouchDriver : public ZtNvBaseTouchDriver
{
public:
    /// Style STYLE_PINCH.
    ZtNvPinchTouchDriver();
    ZtNvPinchTouchDriver(const ZtNvPinchTouchDriver&) = default;  ///< Copies every field.
    ZtNvPinchTouchDriver&
    operator=(const ZtNvPinchTouchDriver&) = default;  ///< Copies every field.
    ~ZtNvPinchTouchDriver() override;
    ZtNvDriver* Clone() override;

    /// Records the two fingers, the camera, the focal distance and the
    /// grabbed point; moves nothing. Fewer than two fingers begin nothing.
    void TouchBegin(ZtNvNavDriver* nav, int count, const ZtLPos2f* pos, double time) override;
    /// Sets the view for the fingers at `pos`.
    void TouchMove(ZtNvNavDriver* nav, int count, const ZtLPos2f* pos, double time) override;
    /// The view for the fingers' final positions.
    void TouchEnd(ZtNvNavDriver* nav, const ZtLPos2f* pos, double time) override;

private:
    /// Sets the view for the two fingers at q1, q2.
    void Pinch(ZtNvNavDriver* nav, const ZtLPos2f& q1, const ZtLPos2f& q2);

    ZtLPos2f start1;       ///< first finger at TouchBegin
    ZtLPos2f start2;       ///< second finger at TouchBegin
    double aspect;         ///< aspect ratio of the picture at TouchBegin
    ZtNvCamera camera;     ///< the rendered camera at TouchBegin
    ZtLPos3f grabbed;      ///< the grabbed point
    ZtLVec3f right;        ///< the camera's unit right vector at TouchBegin
    ZtLVec3f up;           ///< its unit up vector
    ZtLVec3f view;         ///< its unit view direction
    double spanX;          ///< world units per view width at the grabbed depth
    double spanY;          ///< world units per view height at the grabbed depth
    double focalDistance;  ///< the focal distance at TouchBegin
    int begun;             ///< whether TouchBegin had two usable fingers
};

/// The shared prototypes of the touch drivers, created and kept like those of
/// the other registries (ZtNvMouseDriver): created on the first call of
/// their getter, never deleted, safe to get from several threads at once;
/// null when memory runs out, and the next call tries again.
class ZTNAV_EXPORT ZtNvTouchDriver
{
public:
    /// The one-finger driver playing `wrapped`: one prototype per wrapped
    /// prototype, the same pointer for the same `wrapped` on every call.
    /// Null for a null `wrapped`. Up to 64 wrapped drivers get a prototype
    /// (the library's own need 16); beyond that the result is null.
    static ZtNvMouseTouchDriver* GetMouseTouchDriver(ZtNvBaseMouseDriver* wrapped);
    /// The two-finger pan, zoom and roll.
    static ZtNvPinchTouchDriver* GetPinchDriver();

    /// Component "ZtNvTouchDriver". The first initialisation brings up the
    /// dispatcher's component (ZtNvNavDriver), the last termination takes it
    /// down. Neither touches the prototypes.
    static void Initialise();
    /// Component "ZtNvTouchDriver". The first initialisation brings up the
    /// dispatcher's component (ZtNvNavDriver), the last termination takes it
    /// down. Neither touches the prototypes.
    static void Terminate();
    /// Component "ZtNvTouchDriver". The first initialisation brings up the
    /// dispatcher's component (ZtNvNavDriver), the last termination takes it
    /// down. Neither touches the prototypes.
    static int IsInitialised();

    /// Does nothing: the class has no instances.
    ZtNvTouchDriver& operator=(const ZtNvTouchDriver&);

private:
    ZtNvTouchDriver();
};

#endif

/// \file
/// The host of the JavaScript API: one navigator driven the way a web page
/// drives it, in plain C++.
///
/// The WebAssembly module's Navigator (ZtNvWeb.cpp) is a thin embind layer
/// over this class, and the native event-log replayer (tests/web) calls the
/// same class, so a log recorded in the browser replays natively through
/// identical code. Everything here is free of Emscripten.
///
/// Conventions, as the JavaScript API documents them (docs/web.md):
/// - positions are fractions of the view, (0, 0) lower left, y up;
/// - `time` is how many seconds before the call the event happened;
/// - modifier bit 0 is Shift (the faster gear), bit 1 Ctrl (the alternative
///   bindings); other bits are masked off;
/// - buttons: 1 left, 2 right, 3 middle (the middle button pans in every
///   tool that navigates);
/// - keys are the host's codes; W, S, A, D and the arrow keys are bound with
///   their KeyboardEvent.keyCode values from the start;
/// - touch: fingers named by the pointer ids, one finger plays the left
///   button, two fingers pinch.
///
/// Bad input never reaches the library as a failure: a number that is not
/// finite, a modifier, button or key outside its range, an unknown tool or
/// a malformed viewpoint text is ignored or refused with a result.
#ifndef ZTNAV_WEB_ZTNVWEBHOST_H
#define ZTNAV_WEB_ZTNVWEBHOST_H

#include <string>
#include <utility>
#include <vector>

#include "ztnav/ZtNvNavigator.h"

/// One navigator with the callbacks, settings and conversions of the
/// JavaScript API.
class ZtNvWebHost
{
public:
    /// The camera as plain numbers.
    struct Camera
    {
        double position[3];     ///< the eye, world
        double orientation[4];  ///< the rotation quaternion x, y, z, w
        double direction[3];    ///< the view direction, world
        double up[3];           ///< the up vector, world
        int orthographic;       ///< 1 orthographic, 0 perspective
        double fieldOfView;     ///< perspective: the full vertical angle, radians; else 0
        double height;          ///< orthographic: the view height, world units; else 0
        double nearDistance;    ///< the near clip distance
        double farDistance;     ///< the far clip distance
        int hasFocalDistance;   ///< 1 when the view holds a focal distance
        double focalDistance;   ///< the focal distance (0 when none)
        double aspect;          ///< the camera's aspect ratio, width / height
    };

    /// What the host hears from the navigator. Each default does nothing (the
    /// ray answers a miss).
    class Listener
    {
    public:
        virtual ~Listener();
        /// The view changed: schedule a redraw.
        virtual void ViewChanged();
        /// The navigator asks for one TimeEvent call after `delay` seconds
        /// (0: as soon as possible, the next animation frame).
        virtual void TimeEventRequested(double delay);
        /// The first surface the ray meets within `maxDistance`: true with
        /// *distance and, when known, the normal facing the origin (set
        /// *hasNormal); false for a miss. Called only while the ray callback
        /// is on (SetRayCallbackEnabled).
        virtual bool CastRay(const double origin[3], const double direction[3], double maxDistance,
                             double* distance, double normal[3], bool* hasNormal);
    };

    /// A help line: a gesture and what it does.
    struct Binding
    {
        std::string gesture;  ///< "Shift+left button", "W", ...
        std::string action;   ///< "examine", "dolly world", ...
    };

    /// A navigator with the default bindings for W/S/A/D and the arrow keys,
    /// the middle button bound to pan, the modifier mask 0x03, the examine
    /// tool and an empty scene. `listener` (may be null) must outlive the
    /// host or be replaced first.
    explicit ZtNvWebHost(Listener* listener = nullptr);
    ~ZtNvWebHost();

    /// Replaces the listener (null: nobody listens).
    void SetListener(Listener* listener);

    /// Sets the clock the library reads: `fixed` true, it answers `seconds`
    /// until set again (replays and tests); false, the system clock. A fixed
    /// time that is not finite is ignored. Process-wide, as the library's
    /// clock is.
    static void SetClock(bool fixed, double seconds);

    /// The scene box: the default speeds and clip planes follow it; the view
    /// becomes the start view (the default camera with the host's aspect,
    /// the examine tool or the one chosen, framed on the box). A corner that
    /// is not finite, or min above max on an axis, is ignored.
    void SetSceneBox(const double min[3], const double max[3]);
    /// Registers the default bindings for four more movement keys (those
    /// registered before stay). Codes outside 0 to 65535 are refused.
    bool SetMovementKeys(double forward, double backward, double left, double right);
    /// The camera's aspect ratio (view width / height); a value that is not
    /// finite and positive is ignored.
    void SetAspect(double aspect);

    //! @name Host events
    //! Each drops the event when a number is not finite or a modifier,
    //! button or key lies outside its range.
    /** @{ */
    void MouseDown(double modifier, double button, double x, double y, double time);  ///< a press
    void MouseMove(double modifier, double x, double y, double time);                 ///< a move
    void MouseUp(double modifier, double button, double x, double y, double time);    ///< a release
    /// One wheel step: `value` the wheel's number (0 for the usual one),
    /// `delta` the signed amount (positive zooms in with the defaults).
    void Wheel(double modifier, double value, double delta, double x, double y, double time);
    void KeyDown(double modifier, double key, double time);  ///< a key press
    void KeyRepeat(double modifier, double time);            ///< auto-repeat or a modifier change
    void KeyUp(double modifier, double key, double time);    ///< a key release
    void TimeEvent(double time);                             ///< the answer to a request
    void EndDriver();                                        ///< ends the active gesture now
    /** @} */

    //! @name Touch, transitions and inertia
    /** @{ */
    /// A finger (the pointer's id, a whole number from 0 to 2^32 - 1) touches
    /// down. One finger plays the left button's driver, two pinch (pan, zoom
    /// about the grabbed point, roll).
    void TouchDown(double modifier, double id, double x, double y, double time);
    void TouchMove(double modifier, double id, double x, double y, double time);  ///< a move
    void TouchUp(double modifier, double id, double x, double y, double time);    ///< a lift
    void TouchCancel(double time);  ///< every finger lifted without effect
    /// The half-life of the motion after a gesture (0: spins go on, pans and
    /// wheel steps stop at once); false for a value that is not finite or is
    /// negative.
    bool SetInertia(double halfLifeSeconds);
    /// An animated move to the view in `viewPointXml` over `duration`
    /// seconds; false (nothing changes, *error says why when not null) for a
    /// viewpoint that cannot be read as LoadViewPoint reads it or a duration
    /// that is not finite or is negative.
    bool TransitionTo(const std::string& viewPointXml, double duration,
                      std::string* error = nullptr);
    bool TransitionViewAll(double duration);  ///< an animated View all; false when refused
    bool IsTransitioning() const;             ///< a transition runs
    /** @} */

    //! @name Tools and settings
    /** @{ */
    /// The names of the tools offered, in tool-bar order.
    static const std::vector<std::string>& ToolNames();
    /// Chooses the tool by name; false (nothing changes) for an unknown one.
    bool SetTool(const std::string& name);
    /// The current tool's name ("none" for none, "tool N" for one without a
    /// name here).
    std::string GetTool() const;
    /// The bindings of the current tool, as help lines.
    std::vector<Binding> Bindings() const;
    void SetCursorCentredZoom(bool on);   ///< zoom to the point under the cursor
    void SetPickedOrbitCentre(bool on);   ///< orbit about the point picked at the press
    void SetRayCallbackEnabled(bool on);  ///< ask the listener's CastRay
    void ViewAll();                       ///< frames the scene box
    /** @} */

    //! @name Viewpoints
    /** @{ */
    /// The current view as XML text (the library's viewpoint record).
    std::string SaveViewPoint() const;
    /// Replaces the view by the one in `xml`; on failure the view is left
    /// exactly as it is and *error (when not null) says why.
    bool LoadViewPoint(const std::string& xml, std::string* error);
    /** @} */

    //! @name The camera
    /** @{ */
    /// Fills `camera` from the current view.
    void GetCamera(Camera* camera) const;
    /// The view matrix, column-major, of the eye relative to `origin`: the
    /// world point `origin` maps where the world origin would. Computed in
    /// double, stored as float. A non-finite origin is taken as (0, 0, 0).
    void ViewMatrix(const double origin[3], float matrix[16]) const;
    /// The same in double (tests compare it with the absolute matrix).
    void ViewMatrix(const double origin[3], double matrix[16]) const;
    /// The projection matrix, column-major, for WebGL's clip space (z from
    /// -1 at the near to +1 at the far plane). `aspect` not finite and
    /// positive: the camera's own.
    void ProjectionMatrix(double aspect, float matrix[16]) const;
    /** @} */

    /// The navigator, for what the API does not cover.
    ZtNvNavigator& Navigator() { return nav; }
    const ZtNvNavigator& Navigator() const { return nav; }  ///< The navigator, read only.

private:
    ZtNvWebHost(const ZtNvWebHost&) = delete;
    ZtNvWebHost& operator=(const ZtNvWebHost&) = delete;

    /// Brings the library up before the navigator is made and takes it down
    /// after it is gone (the first member).
    struct Library
    {
        Library();
        ~Library();
    };

    static void OnViewChanged(ZtNvNavBase* engine, const ZtNvViewPoint& lastView, void* data);
    static void OnTimeEvent(void* data);
    static int OnCastRay(const ZtNvNavBase* engine, const ZtLPos3f& origin,
                         const ZtLUnitVec3f& direction, double maxDistance, double* hitDistance,
                         ZtLVec3f* hitNormal, void* data);
    /// Reads a viewpoint that holds a finite camera from `xml` into *vp;
    /// false with *error (when not null) otherwise.
    static bool ReadViewPoint(const std::string& xml, ZtNvViewPoint* vp, std::string* error);
    /// Binds the middle button to pan in every tool that navigates.
    void BindMiddleButton();

    Library library;
    ZtNvNavigator nav;
    Listener* listener;
    double aspect;
};

#endif

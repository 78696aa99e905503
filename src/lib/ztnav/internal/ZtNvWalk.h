/// \file
/// Walking with the avatar's physics: collision with sliding, steps, gravity
/// and automatic crouching, applied to the walking drivers' steps while the
/// tool is TOOL_NAVIGATOR_WALK and the host answers scene rays. Part of the
/// library's own sources, never installed.
///
/// A walking driver brackets each step of motion inside its edit cycle:
///
///     EditScope edit(nav);
///     ZtNvWalk walk(nav);        // the eye before the motions
///     ... the step's motions, as without walking ...
///     walk.Apply(dt);            // the same step, walked
///
/// While walking does not apply, the bracket reads nothing of the view and
/// changes nothing, so the motions move the view exactly as they do without
/// it.
#ifndef ZTNAV_INTERNAL_ZTNVWALK_H
#define ZTNAV_INTERNAL_ZTNVWALK_H

#include "ztlinear/ZtLVec3f.h"
#include "ztnav/ZtNvNavBase.h"
#include "ztnav/ZtNvNavDriver.h"

/// One walked step of a walking driver, and the fall that goes on after the
/// release. The fall speed and the moment of the last step are the engine's
/// (ZtNvNavBase befriends this class), so that a fall goes on across
/// gestures and SetViewPoint stops it.
class ZtNvWalk
{
public:
    /// Remembers the eye of `nav`'s view when walking applies now.
    explicit ZtNvWalk(ZtNvNavBase* nav);

    /// Walks the motions made since construction, as one step of `dt`
    /// seconds (dt > 0 and finite), inside the caller's edit cycle: the eye's
    /// move is replaced by the avatar's, the orientation the motions gave is
    /// kept. Does nothing when walking did not apply at construction.
    void Apply(double dt);

    /// Whether walking applies to `nav` now: the tool is TOOL_NAVIGATOR_WALK,
    /// a ray callback is set, the view holds an avatar whose eye height above
    /// its feet (actual height less the eye height offset) is finite and not
    /// negative, and at least one of collision detection (with a finite
    /// positive radius), gravity (with a finite positive acceleration and a
    /// positive terminal velocity) and auto crouch (with a finite positive
    /// height) is on.
    static int Applies(const ZtNvNavBase* nav);
    /// The same for a key driver of `style`: only the world dolly, world pan
    /// and world rotation keys walk.
    static int Applies(const ZtNvNavBase* nav, ZtNvDriver::Style style);

    /// At the release of a walking gesture (an event `time` seconds old, as
    /// the drivers take it): 1 when walking applies and the last step left
    /// the avatar in the air, so that the driver goes on falling with time
    /// events; the release's moment becomes the start of the next fall step.
    static int Release(ZtNvNavBase* nav, double time);
    /// One fall step after the release, up to the event `time` seconds old,
    /// in an edit cycle of its own; 1 while the avatar is still in the air.
    static int Fall(ZtNvNavBase* nav, double time);

    /// The avatar's settings as a walked step uses them. A switch whose
    /// values cannot be used counts as off: collision without a finite
    /// positive radius, gravity without a finite positive acceleration or
    /// without a positive terminal velocity (+infinity: no limit), auto
    /// crouch without a finite positive height.
    struct Avatar
    {
        int collide;
        int gravity;
        int crouch;
        double radius;        ///< 0 when not finite and positive: no knee, no steps
        double eyeAboveFeet;  ///< actual height - eye height offset
        double eyeOffset;
        double height;
        double actualHeight;
        double acceleration;
        double terminalVelocity;
    };

private:
    ZtNvWalk(const ZtNvWalk&) = delete;
    ZtNvWalk& operator=(const ZtNvWalk&) = delete;

    ZtNvNavBase* engine;
    ZtLPos3f eyeBefore;
    /// Read at construction: the motions of the step leave the avatar as it
    /// is.
    Avatar avatar;
    int active;
};

#endif

// The viewer's side of the navigator: everything a host does to drive one
// view with the library, in one place and free of any window system, GL or
// renderer (the headless host test drives it alone).
//
//  - one navigator, with the default bindings registered for W/S/A/D and
//    again for the arrow keys;
//  - the scene box given with SetAndCalcDefault, so that the clip planes and
//    the default speeds follow the scene;
//  - input forwarded as the navigator expects it: positions as fractions of
//    the view with y up, modifier bit 0 for Shift (the faster gear) and bit 1
//    for Ctrl (the alternative bindings), key auto-repeat as KeyDrag, wheel
//    steps as WheelDrag, and a changed modifier during a held gesture passed
//    on at once so that the navigator can switch drivers;
//  - the time-event callback arranges one TimeEvent on the next frame; the
//    view-changed callback asks for a redraw; the driver-state callback keeps
//    the status line up to date;
//  - the ray callback answers from the scene's own triangles (SceneRays,
//    built once per scene): the pick of the zoom to the cursor and of the
//    orbit centre hits what is really under the cursor;
//  - the distance callback, where a depth reading is wanted (the grabbed
//    point of a pan, the depth of a zoom box or a dolly), answers from the
//    host's distance source (the viewer installs the renderer's depth
//    image); where the source sees nothing, from the scene box;
//  - zoom to the cursor and the orbit about the point picked at the press
//    are on (switched by the commands cursor-zoom and pick-centre), the
//    middle button pans in every tool that navigates, and while a gesture
//    orbits about a picked point the frame marks it;
//  - the walk tool walks with collision and gravity, crouching when
//    switched on (commands collision, gravity, crouch), answered by the
//    same ray callback;
//  - the camera's aspect ratio follows the view's size;
//  - View all, a restored viewpoint and the standard views (front, back,
//    left, right, top, bottom, isometric) glide to their view over the
//    animation duration (a transition), and a flick, a pan's release and a
//    wheel step go on with inertia; the time events of both come through
//    the same time-event callback as a spin's;
//  - the commands of event logs and controls, one table (Commands()).
//
// The window code turns its events into Event values and hands them to
// Apply; a replay (Replay.h) hands the events of a log to the same Apply.
//
// ZtNvNavigator::Initialise() must have been called before a Host is made.
#ifndef ZTNAV_VIEWER_HOST_H
#define ZTNAV_VIEWER_HOST_H

#include <map>
#include <string>
#include <vector>

#include "EventLog.h"
#include "Frame.h"
#include "Rays.h"
#include "Scene.h"
#include "ViewList.h"
#include "ztnav/ZtNvNavigator.h"

namespace viewer {

// The host's codes of the four movement keys and how the help names them.
struct KeySet
{
    unsigned short forward, backward, left, right;
    const char* names[4];
};

// How the walk tool's avatar walks. The navigator applies each through the
// ray callback: collision keeps it one radius from what the rays meet and
// slides it along walls; gravity lets it fall to the ground below; with
// either, it is lifted up steps no higher than its radius; crouching lowers
// it under a ceiling lower than its height.
struct WalkSettings
{
    bool collision = true;
    bool gravity = true;
    bool crouch = false;
};

// One row of the help panel: a gesture and what each modifier does with it.
struct BindingRow
{
    std::string gesture;
    std::string driver[4];  // modifier 0 to 3; empty when nothing is bound
};

class Host
{
public:
    // The scene's distance from `eye` for the navigator's distance callback,
    // in the library's callback style. `eye` is the camera the navigator
    // moves (in third person not the render camera), `region` is in fractions
    // of a viewWidth x viewHeight view (a point is a box with equal corners).
    // Sets *distance, in world units along the view direction: the mean over
    // the part of the region that shows the scene, or for DISTANCE_NEAREST the
    // least. Returns false when the region shows nothing of the scene; the
    // host then answers from the scene box.
    typedef bool (*DistanceSource)(const ZtNvCamera& eye, ZtNvNavBase::DistanceType type,
                                   const ZtLBox2f& region, int viewWidth, int viewHeight,
                                   double* distance, void* data);

    // Without a distance source until SetDistanceSource: every distance is
    // then answered from the scene box. Zoom to the cursor and the picked
    // orbit centre are on.
    Host();
    ~Host();

    // Installs the distance source (null: none); `data` is passed back to it.
    void SetDistanceSource(DistanceSource fn, void* data);

    // Takes `scene` as the model to navigate: builds the rays' structure of
    // its triangles (the arrays may be released after), sets the scene box
    // and the defaults that depend on it, and goes to the home view. `keys`
    // are registered in order (the W/S/A/D set, then the arrows), and the
    // middle button is bound to pan. A scene without triangles (or whose
    // arrays were released) is picked by its box, as without a ray callback.
    void Setup(const Scene& scene, const std::vector<KeySet>& keys, const ZtLVec3f& up,
               int viewWidth, int viewHeight);

    // Why the last Setup could not build the rays' structure (the scene is
    // then picked by its box); empty when it could.
    const std::string& RayError() const { return rayError_; }
    // The scene's rays, as the ray callback answers them.
    const SceneRays& Rays() const { return rays_; }

    // Executes one event: navigator input, a time event or a command.
    // Returns false, with a one-line reason, for a command it does not know
    // or whose argument is wrong.
    bool Apply(const Event& event, std::string* error);

    // Checks a command without executing it.
    bool CheckCommand(const std::string& command, const std::string& argument,
                      std::string* error) const;

    // Time events: the navigator asked for one; the loop delivers it on its
    // next frame (TimeEvent clears the request).
    bool IsTimeEventRequested() const { return timeEventRequested_; }
    // Redraw: the view changed since the last call.
    bool TakeRedrawRequest();

    int ViewWidth() const { return viewWidth_; }
    int ViewHeight() const { return viewHeight_; }

    // What to draw now.
    Frame MakeFrame() const;

    // Status and help.
    ZtNvNavigator& Navigator() { return nav_; }
    const ZtNvNavigator& Navigator() const { return nav_; }
    const Scene& GetScene() const { return scene_; }
    std::string DriverName(const ZtNvDriver* driver) const;
    std::string ToolName(ZtNvTool::Tool tool) const;
    std::string StateText() const;
    // The bindings of the current tool, read from the navigator's tables.
    std::vector<BindingRow> CurrentBindings() const;

    // The walking switches (commands collision, gravity, crouch): collision
    // and gravity on, crouching off until switched. They are set on the
    // avatar of the view while its tool is walk, and are off on every other
    // tool's; switching crouching off stands a crouched avatar up.
    const WalkSettings& Walking() const { return walking_; }
    void SetWalking(const WalkSettings& settings);
    // "collision on, gravity on, crouch off", for the status line.
    std::string WalkingText() const;

    // The saved viewpoints (commands view-save, view-restore, view-delete).
    ViewList& Views() { return views_; }

    // The part of the view a framed scene box fills (View all, the home
    // view of a model): the rest is margin.
    static constexpr double kFrameFill = 0.85;

    // The host's code of the middle mouse button (1 is the left, 2 the
    // right one, as the default bindings take them).
    static constexpr unsigned short kMiddleButton = 3;

    // Wheel amount passed per notch of the mouse wheel; a whole unit is a
    // quarter turn or a fourfold zoom, far too much for one notch.
    double wheelStep = 0.125;

    // How long View all, a restored viewpoint and the standard views take to
    // reach their view, in seconds; 0 goes there at once. The command
    // animation-duration sets it.
    double AnimationDuration() const { return animationDuration_; }
    static constexpr double kDefaultAnimationDuration = 0.5;
    // The half-life, in seconds, of what goes on after a gesture: the spin
    // after a flick slows down, a pan released while moving glides on, a
    // wheel step eases in. 0 is the library's behaviour without inertia (a
    // flick spins on until stopped). The navigator's setting; the command
    // inertia sets it.
    double Inertia() const;
    static constexpr double kDefaultInertia = 0.25;

    // The standard views of the scene box, in the order of the tool bar and
    // of the number keys. Each looks along `direction` with `up` as the
    // picture's up, both given for +Y up and carried onto the scene's up
    // axis. Front looks along -Z; top and bottom keep front's right vector
    // (+X), so that top has the scene's back at the top of the picture and
    // bottom its front.
    struct StandardView
    {
        const char* name;   // command argument ("front")
        const char* label;  // tool bar label ("Front")
        char key;           // number key ('1')
        ZtLVec3f direction, up;
    };
    static const std::vector<StandardView>& StandardViews();
    // The number key of View all.
    static constexpr char kViewAllKey = '0';

    // The current view looking along `view`, the scene box framed in it as
    // View all frames it; the navigator is not changed.
    ZtNvViewPoint StandardViewPoint(const StandardView& view) const;
    // `view` with its camera moved (orthographic: its height field set) so
    // that the scene box fills kFrameFill of the picture, centred, keeping
    // the view direction, and the focal distance at the plane through the
    // box's centre. Without a box `view` is returned as it is.
    ZtNvViewPoint FramedView(ZtNvViewPoint view) const;

    // The navigator tools the tool bar offers, in order, with their command
    // names.
    struct ToolEntry
    {
        ZtNvTool::Tool tool;
        const char* name;   // command argument ("examine")
        const char* label;  // tool bar label ("Examine")
    };
    static const std::vector<ToolEntry>& Tools();

    // The render styles and lightings the settings offer, in the order of
    // their enumerations, with their command arguments.
    struct Choice
    {
        int value;          // ZtNvViewPoint::RenderStyle or ::Lighting
        const char* name;   // command argument ("wireframe")
        const char* label;  // settings label ("Wireframe")
    };
    static const std::vector<Choice>& Styles();
    static const std::vector<Choice>& Lightings();

    // One command of event logs and the controls: `NAME [ARGUMENT]`.
    struct Command
    {
        const char* name;
        // How the argument reads in the usage ("WIDTH HEIGHT"); empty when
        // the command takes none (an argument is then refused).
        std::string arguments;
        const char* help;  // what it does, one line
        // Checks `argument` and, with `run`, executes the command on `host`.
        // Returns false for an argument it refuses: with `*reason` set when
        // the usage does not say why, else with `*reason` left empty.
        bool (*action)(Host& host, const std::string& argument, bool run, std::string* reason);
    };
    // Every command, in the order of the help; `screenshot`, `wait`, `quit`,
    // `open` and `reload` are checked here and carried out by the replay and
    // the viewer.
    static const std::vector<Command>& Commands();

private:
    static void ViewChanged(ZtNvNavBase* engine, const ZtNvViewPoint& lastView, void* data);
    static void TimeEventRequested(void* data);
    static void DriverStateChanged(ZtNvDriver* driver, ZtNvNavDriver* nav, void* data);
    static double Distance(const ZtNvNavBase* engine, ZtNvNavBase::DistanceType type,
                           const ZtLBox2f& region, void* data);
    static int CastRay(const ZtNvNavBase* engine, const ZtLPos3f& origin,
                       const ZtLUnitVec3f& direction, double maxDistance, double* hitDistance,
                       ZtLVec3f* hitNormal, void* data);

    // Executes the command, or with `run` false only checks it.
    bool RunCommand(const std::string& command, const std::string& argument, std::string* error,
                    bool run);
    void SetViewSize(int width, int height);
    void GoHome();
    // Gives the view's avatar the walking switches when the tool is walk,
    // and turns them off on it otherwise; edits the view only when it
    // differs.
    void ApplyWalking();
    // Frames the scene box with a margin (FramedView), keeping the view
    // direction; animated as AnimateTo.
    void FrameAll();
    // Goes to `target`: a transition over the animation duration, or at
    // once with a duration of 0.
    void AnimateTo(const ZtNvViewPoint& target);
    void RegisterNames();
    // Binds the middle button to the pan that keeps the grabbed point under
    // the cursor, with every modifier, in every tool that navigates.
    void BindMiddleButton();

    DistanceSource distanceSource_ = nullptr;
    void* distanceData_ = nullptr;
    ZtNvNavigator nav_;
    Scene scene_;  // without its arrays: the rays and the renderer hold the geometry
    SceneRays rays_;
    std::string rayError_;
    ZtLVec3f up_;
    std::vector<KeySet> keys_;
    int viewWidth_ = 1;
    int viewHeight_ = 1;
    bool timeEventRequested_ = false;
    bool redrawRequested_ = true;
    ZtLPos2f pressPosition_;  // where the held mouse gesture began (rubber band)
    ViewList views_;
    WalkSettings walking_;
    double animationDuration_ = kDefaultAnimationDuration;
    std::map<const ZtNvDriver*, std::string> driverNames_;
};

}  // namespace viewer

#endif

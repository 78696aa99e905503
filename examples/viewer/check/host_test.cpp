// The viewer's host with no window, no GL and no renderer: driven through
// Replay by the event logs the viewer replays and records (the bundled tour
// and the record-and-replay session), through its command table, and with
// an analytic distance source where the viewer installs the renderer's depth
// image.
//
//   viewer_host_test SOURCE_DIR    (examples/viewer, where the logs are)
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "../EventLog.h"
#include "../Host.h"
#include "../Replay.h"
#include "../Scene.h"
#include "ztnav/ZtNvMouseDriver.h"
#include "ztnav/ZtNvNavigator.h"
#include "ztnav/ZtNvWheelDriver.h"
#include "ztutil/ZtUTime.h"
#include "ztutil/ZtUXMLDOMStream.h"

namespace viewer {
namespace {

std::string gSourceDir = ".";

// The movement keys under the codes the logs name them by (the window's).
std::vector<KeySet> LogKeys()
{
    auto code = [](const char* name) { return static_cast<unsigned short>(KeyFromName(name)); };
    return {
        {code("W"), code("S"), code("A"), code("D"), {"W", "S", "A", "D"}},
        {code("up"), code("down"), code("left"), code("right"), {"up", "down", "left", "right"}}};
}

const Scene& DefaultScene()
{
    static const Scene scene = BuildDefaultScene();
    return scene;
}

ZtLVec3f Unit(ZtLVec3f v)
{
    v.Normalize();
    return v;
}

// The default scene seen as its ground alone, the plane y = 0: the depth,
// along the view direction, at which the ray through the region's centre
// meets it; nothing seen when the ray misses it.
bool GroundDistance(const ZtNvCamera& eye, const ZtLBox2f& region, double* distance)
{
    const ZtLPos2f c = region.GetCenter();
    const ZtLVec3f view = Unit(eye.ViewDir()), right = Unit(eye.RightVector()),
                   up = Unit(eye.UpVector());
    const double sx = 2.0 * c.x - 1.0, sy = 2.0 * c.y - 1.0;
    ZtLPos3f origin = eye.GetPosition();
    ZtLVec3f ray = view;
    if (eye.GetProjection() == ZtNvCamera::PROJECTION_PERSP) {
        const double t = std::tan(0.5 * eye.GetHeightField());
        ray = view + right * (sx * t * eye.GetAspectRatio()) + up * (sy * t);
    } else {
        const double half = 0.5 * eye.GetHeightField();
        origin += right * (sx * half * eye.GetAspectRatio()) + up * (sy * half);
    }
    if (ray.y >= 0.0 || origin.y <= 0.0) return false;
    // The ray's component along the view direction is 1: its parameter is
    // the depth.
    *distance = -origin.y / ray.y;
    return true;
}

// A distance source that notes every call and answers as told.
struct Probe
{
    enum Mode
    {
        GROUND,
        FIXED,
        NOTHING
    };
    Mode mode = GROUND;
    double fixed = 0.0;
    int calls = 0;
    // The last call's arguments.
    ZtNvCamera eye;
    ZtNvNavBase::DistanceType type = ZtNvNavBase::DISTANCE_AVERAGE;
    ZtLBox2f region;
    int width = 0, height = 0;

    static bool Source(const ZtNvCamera& eye, ZtNvNavBase::DistanceType type,
                       const ZtLBox2f& region, int width, int height, double* distance, void* data)
    {
        Probe* p = static_cast<Probe*>(data);
        ++p->calls;
        p->eye = eye;
        p->type = type;
        p->region = region;
        p->width = width;
        p->height = height;
        switch (p->mode) {
        case FIXED: *distance = p->fixed; return true;
        case NOTHING: return false;
        case GROUND: break;
        }
        return GroundDistance(eye, region, distance);
    }
};

// ---------------------------------------------------------------------------
// Replaying logs, as `--replay` does
// ---------------------------------------------------------------------------

struct ReplayResult
{
    bool ok = false;
    std::string error;
    std::vector<ZtNvCamera> cameras;  // after every event the host was given
    std::vector<std::string> shots;   // the screenshot lines' names, in order
    std::vector<ZtNvViewPoint> shotViews;
    std::vector<Frame> shotFrames;        // what the screenshots draw
    std::vector<std::string> shotStates;  // the status line's driver state
    ZtNvViewPoint final;                  // after the replay, animation stopped
};

struct Delivery
{
    Host* host;
    ReplayResult* result;
    Recorder* recorder;
};

// What the viewer's own delivery does without a renderer: record, note the
// screenshot lines, give everything else to the host.
bool Deliver(const Event& e, void* data)
{
    Delivery* d = static_cast<Delivery*>(data);
    const bool screenshot = e.kind == Event::COMMAND && e.command == "screenshot";
    if (d->recorder && !screenshot) d->recorder->Write(e);
    if (screenshot) {
        d->result->shots.push_back(e.argument);
        d->result->shotViews.push_back(d->host->Navigator().GetViewPoint());
        d->result->shotFrames.push_back(d->host->MakeFrame());
        d->result->shotStates.push_back(d->host->StateText());
        return true;
    }
    if (!d->host->Apply(e, &d->result->error)) return false;
    d->result->cameras.push_back(d->host->Navigator().GetViewPoint().GetCamera());
    return true;
}

// One replay through a fresh host set up as the viewer sets up its own.
ReplayResult ReplayLog(const EventLog& log, Probe* probe, Recorder* recorder = nullptr)
{
    ReplayResult result;
    Host host;
    host.SetDistanceSource(&Probe::Source, probe);
    int width = 1024, height = 768;
    LogViewSize(log, &width, &height);
    host.Setup(DefaultScene(), LogKeys(), ZtLVec3f(0.0, 1.0, 0.0), width, height);
    if (!CheckLog(host, log, &result.error)) return result;
    Delivery delivery = {&host, &result, recorder};
    Replay replay(host, log, &Deliver, &delivery);
    replay.Start();
    replay.RunToEnd();
    host.Navigator().StopAnimation();
    replay.Stop();
    result.ok = !replay.Failed();
    result.final = host.Navigator().GetViewPoint();
    return result;
}

EventLog LoadLog(const std::string& path)
{
    EventLog log;
    std::string error;
    EXPECT_TRUE(log.Load(path, &error)) << error;
    return log;
}

void ExpectNear(const ZtLVec3f& actual, const ZtLVec3f& expected, double tolerance,
                const char* what)
{
    EXPECT_LE((actual - expected).Length(), tolerance)
        << what << " (" << actual.x << " " << actual.y << " " << actual.z << "), expected ("
        << expected.x << " " << expected.y << " " << expected.z << ")";
}

// Where the picture shows the world point p, in fractions of the view.
ZtLPos2f ScreenOf(const ZtNvCamera& camera, const ZtLPos3f& p)
{
    return camera.ProjectToScreen(ZtLBox3f(p, p), camera.GetAspectRatio()).GetCenter();
}

TEST(HostReplay, TourEndsInTheViewWorkedOutByHand)
{
    const EventLog log = LoadLog(gSourceDir + "/tour/tour.events");
    Probe probe;
    const ReplayResult run = ReplayLog(log, &probe);
    ASSERT_TRUE(run.ok) << run.error;

    ZtNvViewPoint expected;
    ZtUXMLDOMStream stream(ZtUXMLDOMStream::MODE_READ);
    ASSERT_TRUE(stream.LoadFromFile((gSourceDir + "/tour/expected-viewpoint.xml").c_str()));
    expected.SerialiseXML(&stream);
    ASSERT_TRUE(expected.HasPart(ZtNvViewPoint::PART_CAMERA));
    const ZtNvCamera& a = run.final.GetCamera();
    const ZtNvCamera& e = expected.GetCamera();
    EXPECT_EQ(a.GetProjection(), e.GetProjection());
    ExpectNear(a.GetPosition().GetVec(), e.GetPosition().GetVec(), 1e-6, "eye");
    ExpectNear(Unit(a.ViewDir()), Unit(e.ViewDir()), 1e-6, "view direction");
    ExpectNear(Unit(a.UpVector()), Unit(e.UpVector()), 1e-6, "up direction");
    EXPECT_NEAR(a.GetHeightField(), e.GetHeightField(), 1e-6);
    EXPECT_NEAR(a.GetAspectRatio(), e.GetAspectRatio(), 1e-6);
    EXPECT_EQ(run.final.GetTool(), expected.GetTool());

    // The tour's examine, pan and zoom box asked the source.
    EXPECT_GT(probe.calls, 0);
    // Every screenshot line was reached; those right after View All show
    // the whole scene box centred.
    size_t lines = 0;
    for (const Event& ev : log.events)
        lines += ev.kind == Event::COMMAND && ev.command == "screenshot";
    ASSERT_EQ(run.shots.size(), lines);
    int framed = 0;
    for (size_t i = 0; i < run.shots.size(); ++i) {
        if (run.shots[i].find("view-all") == std::string::npos) continue;
        SCOPED_TRACE(run.shots[i]);
        const ZtNvCamera& c = run.shotViews[i].GetCamera();
        const ZtLBox2f extent = c.ProjectToScreen(DefaultScene().box, c.GetAspectRatio());
        EXPECT_NEAR(extent.GetCenter().x, 0.5, 0.02);
        EXPECT_NEAR(extent.GetCenter().y, 0.5, 0.02);
        EXPECT_GE(extent.GetMin().x, -1e-6);
        EXPECT_LE(extent.GetMax().x, 1.0 + 1e-6);
        EXPECT_GE(extent.GetMin().y, -1e-6);
        EXPECT_LE(extent.GetMax().y, 1.0 + 1e-6);
        ++framed;
    }
    EXPECT_EQ(framed, 2);
}

// The tour's cursor zoom and orbit about a picked point, on the ball in the
// ring on the pedestal: the wheel steps at (0.852, 0.513) from the home view
// bring the eye to a quarter of its distance from the point the ray meets
// there, which stays at that place in the picture; the examine drag that
// starts there turns about that point, and its screenshot marks it there.
TEST(HostReplay, TourZoomsToTheBallAndOrbitsAboutThePickedPoint)
{
    const ZtLPos2f cursor(0.852, 0.513);
    ZtLPos3f target;
    ZtNvCamera home;
    {
        Host host;
        host.Setup(DefaultScene(), LogKeys(), ZtLVec3f(0.0, 1.0, 0.0), 1024, 768);
        home = host.Navigator().GetViewPoint().GetCamera();
        ASSERT_EQ(host.Navigator().PickPoint(cursor, &target), 1);
    }
    // The ball: radius 0.25 about (7, 1.9, -2), its facets a little inside.
    EXPECT_NEAR((target - ZtLPos3f(7.0, 1.9, -2.0)).Length(), 0.25, 0.005);

    const EventLog log = LoadLog(gSourceDir + "/tour/tour.events");
    Probe probe;
    const ReplayResult run = ReplayLog(log, &probe);
    ASSERT_TRUE(run.ok) << run.error;
    auto shot = [&](const std::string& name) -> size_t {
        for (size_t i = 0; i < run.shots.size(); ++i) {
            if (run.shots[i] == name) return i;
        }
        ADD_FAILURE() << "no screenshot " << name;
        return run.shots.size();
    };
    const size_t zoom = shot("08-cursor-zoom"), orbit = shot("09-orbit-picked-point");
    ASSERT_LT(zoom, run.shots.size());
    ASSERT_LT(orbit, run.shots.size());

    const ZtNvCamera& zoomed = run.shotViews[zoom].GetCamera();
    const ZtLPos2f at = ScreenOf(zoomed, target);
    EXPECT_NEAR(at.x, cursor.x, 1e-6);
    EXPECT_NEAR(at.y, cursor.y, 1e-6);
    // Five steps of 2^(-2 x 0.2).
    EXPECT_NEAR((target - zoomed.GetPosition()).Length() / (target - home.GetPosition()).Length(),
                0.25, 1e-5);
    EXPECT_TRUE(zoomed.GetRotation() == home.GetRotation());
    EXPECT_FALSE(run.shotFrames[zoom].drawCentre);

    const Frame& held = run.shotFrames[orbit];
    ASSERT_TRUE(held.drawCentre);
    ExpectNear(held.centre.GetVec(), target.GetVec(), 1e-4, "orbit centre");
    EXPECT_NEAR(held.centreOnScreen.x, cursor.x, 1e-6);
    EXPECT_NEAR(held.centreOnScreen.y, cursor.y, 1e-6);
    const double turned =
        std::acos(std::min(1.0, Unit(held.camera.ViewDir()).Dot(Unit(zoomed.ViewDir()))));
    EXPECT_GT(turned, 0.3);
}

// The tour's end, with the viewer's transitions and inertia: the picture of
// the glide to the isometric view is taken halfway, the orientation turned
// as far from the walk's end as it has left to the isometric view (eased
// progress 0.5 on the shortest arc); the flick's spin has come to rest by
// its picture; the glide back ends on the saved walk's end exactly.
TEST(HostReplay, TourGlidesAndItsSpinComesToRest)
{
    const EventLog log = LoadLog(gSourceDir + "/tour/tour.events");
    Probe probe;
    const ReplayResult run = ReplayLog(log, &probe);
    ASSERT_TRUE(run.ok) << run.error;
    auto shot = [&](const std::string& name) -> size_t {
        for (size_t i = 0; i < run.shots.size(); ++i) {
            if (run.shots[i] == name) return i;
        }
        ADD_FAILURE() << "no screenshot " << name;
        return run.shots.size();
    };
    const size_t walkEnd = shot("11-walk-end"), middle = shot("12-transition-middle"),
                 rest = shot("13-spin-at-rest");
    ASSERT_LT(std::max(walkEnd, std::max(middle, rest)), run.shots.size());
    EXPECT_EQ(run.shotStates[middle], "animating: transition");
    EXPECT_EQ(run.shotStates[rest], "idle");

    Host host;
    host.Setup(DefaultScene(), LogKeys(), ZtLVec3f(0.0, 1.0, 0.0), 1024, 768);
    const ZtNvViewPoint& start = run.shotViews[walkEnd];
    host.Navigator().SetViewPoint(start);
    const ZtLRotation3f iso =
        host.StandardViewPoint(Host::StandardViews().back()).GetCamera().GetRotation();
    auto angle = [](const ZtLRotation3f& a, const ZtLRotation3f& b) {
        const double* p = a.GetValue();
        const double* q = b.GetValue();
        const double dot = p[0] * q[0] + p[1] * q[1] + p[2] * q[2] + p[3] * q[3];
        return 2.0 * std::acos(std::min(1.0, std::abs(dot)));
    };
    const ZtLRotation3f& between = run.shotViews[middle].GetCamera().GetRotation();
    const double total = angle(start.GetCamera().GetRotation(), iso);
    EXPECT_GT(total, 0.5);
    EXPECT_NEAR(angle(start.GetCamera().GetRotation(), between), 0.5 * total, 1e-6);
    EXPECT_NEAR(angle(between, iso), 0.5 * total, 1e-6);

    // The walk's end has no focal distance: the glide's end gives the path's.
    ZtNvViewPoint expected = start;
    ASSERT_FALSE(start.HasPart(ZtNvViewPoint::PART_FOCAL_DISTANCE));
    expected.SetFocalDistance(run.final.GetFocalDistance());
    EXPECT_TRUE(run.final == expected);
}

// The tour's walk into the building, with collision and gravity on, climbs
// the stair: its screenshot is taken on the upper floor (its top at 3.6,
// the eye 1.7 above it), inside the back room, where the walk ended.
TEST(HostReplay, TourWalksUpTheStairToTheUpperFloor)
{
    const EventLog log = LoadLog(gSourceDir + "/tour/tour.events");
    Probe probe;
    const ReplayResult run = ReplayLog(log, &probe);
    ASSERT_TRUE(run.ok) << run.error;
    size_t i = 0;
    while (i < run.shots.size() && run.shots[i] != "10-walk-upper-floor") ++i;
    ASSERT_LT(i, run.shots.size());
    const ZtNvViewPoint& vp = run.shotViews[i];
    EXPECT_EQ(vp.GetTool(), ZtNvTool::TOOL_NAVIGATOR_WALK);
    ExpectNear(vp.GetCamera().GetPosition().GetVec(), ZtLVec3f(-9.2, 5.3, -3.0), 1e-5, "eye");
}

// Recording a replay writes what reached the host, the virtual frames' time
// events included; replaying the recording gives every camera again, bit
// for bit.
class RecordedReplay : public ::testing::TestWithParam<const char*>
{
};

TEST_P(RecordedReplay, RepeatsEveryCamera)
{
    const EventLog log = LoadLog(gSourceDir + "/" + GetParam());
    const std::string path = ::testing::TempDir() + "viewer-host-recorded.events";
    Recorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.Open(path, &error)) << error;
    Probe firstProbe;
    const ReplayResult first = ReplayLog(log, &firstProbe, &recorder);
    ASSERT_TRUE(recorder.Close());
    ASSERT_TRUE(first.ok) << first.error;

    const EventLog recorded = LoadLog(path);
    EXPECT_EQ(recorded.frameRate, 0.0);  // the time events are in the log
    size_t timeLines = 0;
    for (const Event& e : recorded.events) timeLines += e.kind == Event::TIME;
    EXPECT_GT(timeLines, 0u);

    Probe secondProbe;
    const ReplayResult second = ReplayLog(recorded, &secondProbe);
    ASSERT_TRUE(second.ok) << second.error;
    ASSERT_EQ(second.cameras.size(), first.cameras.size());
    for (size_t i = 0; i < first.cameras.size(); ++i) {
        ASSERT_TRUE(second.cameras[i] == first.cameras[i])
            << "camera after event " << i << " differs";
    }
    EXPECT_TRUE(second.final == first.final);
    EXPECT_EQ(secondProbe.calls, firstProbe.calls);
    std::remove(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(BundledLogs, RecordedReplay,
                         ::testing::Values("tour/tour.events", "check/record-replay.events"));

// ---------------------------------------------------------------------------
// One host, driven event by event
// ---------------------------------------------------------------------------

class HostTest : public ::testing::Test
{
public:  // the command cases reach the fixture through a reference
    void SetUp() override
    {
        ZtUTime::SetClock(&HostTest::Clock, this);
        Reset();
    }
    void TearDown() override
    {
        host.reset();
        ZtUTime::SetClock(nullptr, nullptr);
    }

    // A fresh host on the default scene in a 1024 x 768 view, at home.
    void Reset()
    {
        host.reset();
        probe = Probe();
        host.reset(new Host());
        host->SetDistanceSource(&Probe::Source, &probe);
        host->Setup(DefaultScene(), LogKeys(), ZtLVec3f(0.0, 1.0, 0.0), 1024, 768);
    }

    static double Clock(void* data) { return static_cast<HostTest*>(data)->now; }

    void Do(const Event& e)
    {
        std::string error;
        ASSERT_TRUE(host->Apply(e, &error)) << error;
    }
    void Run(const std::string& command, const std::string& argument = std::string())
    {
        Do(Event::Command(command, argument));
    }
    static Event Mouse(Event::Kind kind, int modifier, double x, double y)
    {
        Event e;
        e.kind = kind;
        e.modifier = modifier;
        e.value = 1;  // the left button
        e.x = x;
        e.y = y;
        return e;
    }
    static Event Kind(Event::Kind kind, int value = 0)
    {
        Event e;
        e.kind = kind;
        e.value = value;
        return e;
    }
    // A drag with button 1 over `frames` frames of 1/60 s.
    void Drag(double x0, double y0, double x1, double y1, int frames = 6, bool release = true)
    {
        Do(Mouse(Event::MOUSE_DOWN, 0, x0, y0));
        for (int i = 1; i <= frames; ++i) {
            now += 1.0 / 60.0;
            const double f = static_cast<double>(i) / frames;
            Do(Mouse(Event::MOUSE_DRAG, 0, x0 + (x1 - x0) * f, y0 + (y1 - y0) * f));
        }
        if (release) Do(Mouse(Event::MOUSE_UP, 0, x1, y1));
    }
    // Puts the camera at `eye` looking along `dir` with `up`, keeping the rest.
    void Place(const ZtLPos3f& eye, const ZtLVec3f& dir, const ZtLVec3f& up)
    {
        ZtNvViewPoint vp = Nav().GetViewPoint();
        vp.EditCamera()->SetPosition(eye);
        vp.EditCamera()->Align(dir, up);
        Nav().SetViewPoint(vp);
    }

    // Answers the time events the navigator asks for, one per frame of
    // 1/60 s, until it asks for none (at most `frames`); returns how many.
    int Settle(int frames = 1200)
    {
        int n = 0;
        while (host->IsTimeEventRequested() && n < frames) {
            now += 1.0 / 60.0;
            Do(Kind(Event::TIME));
            ++n;
        }
        return n;
    }

    ZtNvNavigator& Nav() { return host->Navigator(); }
    const ZtNvViewPoint& View() { return Nav().GetViewPoint(); }
    const ZtNvCamera& Camera() { return View().GetCamera(); }

    double now = 0.0;
    Probe probe;
    std::unique_ptr<Host> host;
};

// The whole scene box on the screen of `view` with a margin on every side,
// filling most of it in one direction, and the focal distance at the plane
// through the box's centre.
void ExpectFramed(const ZtNvViewPoint& view)
{
    const ZtNvCamera& camera = view.GetCamera();
    const ZtLBox2f extent = camera.ProjectToScreen(DefaultScene().box, camera.GetAspectRatio());
    EXPECT_GE(extent.GetMin().x, 0.03);
    EXPECT_GE(extent.GetMin().y, 0.03);
    EXPECT_LE(extent.GetMax().x, 0.97);
    EXPECT_LE(extent.GetMax().y, 0.97);
    EXPECT_GT(std::max(extent.GetSize().x, extent.GetSize().y), 0.7);
    const ZtLVec3f toCentre = DefaultScene().box.GetCenter() - camera.GetPosition();
    const double depth = toCentre.Dot(Unit(camera.ViewDir()));
    EXPECT_NEAR(view.GetFocalDistance(), depth, 1e-9 * depth);
}

// Every command of the table, checked and then run on a fresh host; a check
// never changes the view.
struct CommandCase
{
    const char* command;
    std::string argument;
    std::function<void(HostTest&)> prepare;  // may be empty
    std::function<void(HostTest&)> expect;
};

TEST_F(HostTest, EveryCommandReachesTheNavigator)
{
    // A camera rolled and tilted by 0.1 rad, looking nearly along -Z.
    const ZtLVec3f skewedDir = Unit(ZtLVec3f(0.05, -0.1, -1.0));
    const ZtLVec3f skewedUp = Unit(ZtLVec3f(0.1, 1.0, 0.0));
    const ZtLPos3f away(30.0, 20.0, 30.0);
    auto skew = [=](HostTest& t) { t.Place(ZtLPos3f(0.0, 1.7, 16.0), skewedDir, skewedUp); };
    // The views that glide there are looked at where they arrive.
    auto framed = [](HostTest& t) {
        t.Settle();
        ExpectFramed(t.View());
    };

    // The host's walking switches and the walk tool's avatar agree.
    auto walking = [](int collision, int gravity, int crouch) {
        return [=](HostTest& t) {
            ASSERT_EQ(t.Nav().GetTool(), ZtNvTool::TOOL_NAVIGATOR_WALK);
            const ZtNvViewer& avatar = t.View().GetViewer();
            EXPECT_EQ(avatar.IsCollisionDetection(), collision);
            EXPECT_EQ(avatar.IsGravity(), gravity);
            EXPECT_EQ(avatar.IsAutoCrouch(), crouch);
            EXPECT_EQ(t.host->Walking().collision, collision != 0);
            EXPECT_EQ(t.host->Walking().gravity, gravity != 0);
            EXPECT_EQ(t.host->Walking().crouch, crouch != 0);
        };
    };

    std::vector<CommandCase> cases = {
        {"size", "800 400", nullptr,
         [](HostTest& t) {
             EXPECT_EQ(t.host->ViewWidth(), 800);
             EXPECT_EQ(t.host->ViewHeight(), 400);
             EXPECT_EQ(t.Camera().GetAspectRatio(), 2.0);
         }},
        {"viewall", "",
         [=](HostTest& t) {
             t.Place(away, Unit(ZtLVec3f(-1.0, -0.5, -1.0)), ZtLVec3f(0.0, 1.0, 0.0));
         },
         [=](HostTest& t) {
             framed(t);
             ExpectNear(Unit(t.Camera().ViewDir()), Unit(ZtLVec3f(-1.0, -0.5, -1.0)), 1e-9,
                        "view direction");
         }},
        {"view", "top", nullptr,
         [=](HostTest& t) {
             framed(t);
             ExpectNear(Unit(t.Camera().ViewDir()), ZtLVec3f(0.0, -1.0, 0.0), 1e-12,
                        "view direction");
         }},
        {"animation-duration", "1.5", nullptr,
         [](HostTest& t) { EXPECT_EQ(t.host->AnimationDuration(), 1.5); }},
        {"inertia", "0", nullptr, [](HostTest& t) { EXPECT_EQ(t.host->Inertia(), 0.0); }},
        {"viewall", "",
         [=](HostTest& t) {
             t.Run("tool", "examine");
             t.Run("projection", "ortho");
             t.Place(away, Unit(ZtLVec3f(-1.0, -0.5, -1.0)), ZtLVec3f(0.0, 1.0, 0.0));
         },
         framed},
        {"straighten", "", skew,
         [](HostTest& t) {
             ExpectNear(Unit(t.Camera().ViewDir()), ZtLVec3f(0.0, 0.0, -1.0), 1e-9,
                        "view direction");
             ExpectNear(Unit(t.Camera().UpVector()), ZtLVec3f(0.0, 1.0, 0.0), 1e-9, "up direction");
         }},
        {"removeroll", "", skew,
         [=](HostTest& t) {
             EXPECT_NEAR(Unit(t.Camera().RightVector()).y, 0.0, 1e-9);
             ExpectNear(Unit(t.Camera().ViewDir()), skewedDir, 1e-9, "view direction");
         }},
        {"removetilt", "", skew,
         [](HostTest& t) {
             EXPECT_NEAR(Unit(t.Camera().ViewDir()).y, 0.0, 1e-9);
             ExpectNear(t.Camera().GetPosition().GetVec(), ZtLVec3f(0.0, 1.7, 16.0), 1e-12, "eye");
         }},
        {"home", "",
         [=](HostTest& t) { t.Place(away, ZtLVec3f(0.0, -1.0, -1.0), ZtLVec3f(0.0, 1.0, 0.0)); },
         [](HostTest& t) {
             const Scene& s = DefaultScene();
             ExpectNear(t.Camera().GetPosition().GetVec(), s.homeEye.GetVec(), 1e-12, "eye");
             ExpectNear(Unit(t.Camera().ViewDir()), Unit(s.homeTarget - s.homeEye), 1e-12,
                        "view direction");
         }},
        {"stop", "",
         [](HostTest& t) {
             t.Run("tool", "examine");
             t.Drag(0.4, 0.5, 0.6, 0.5);  // a flick: the view spins on
             ASSERT_EQ(t.Nav().GetDriverState(), ZtNvNavDriver::STATE_ANIMATING);
         },
         [](HostTest& t) { EXPECT_EQ(t.Nav().GetDriverState(), ZtNvNavDriver::STATE_NONE); }},
        // Walk and fly see in perspective only.
        {"projection", "ortho", [](HostTest& t) { t.Run("tool", "examine"); },
         [](HostTest& t) { EXPECT_EQ(t.Camera().GetProjection(), ZtNvCamera::PROJECTION_ORTHO); }},
        {"projection", "persp",
         [](HostTest& t) {
             t.Run("tool", "examine");
             t.Run("projection", "ortho");
         },
         [](HostTest& t) { EXPECT_EQ(t.Camera().GetProjection(), ZtNvCamera::PROJECTION_PERSP); }},
        {"person", "third", nullptr,
         [](HostTest& t) {
             EXPECT_EQ(t.View().GetViewer().GetCameraMode(), ZtNvViewer::CAMERA_MODE_THIRD);
             EXPECT_TRUE(t.host->MakeFrame().drawAvatar);
         }},
        {"person", "first", [](HostTest& t) { t.Run("person", "third"); },
         [](HostTest& t) {
             EXPECT_EQ(t.View().GetViewer().GetCameraMode(), ZtNvViewer::CAMERA_MODE_FIRST);
             EXPECT_FALSE(t.host->MakeFrame().drawAvatar);
         }},
        {"linear-speed", "6", nullptr,
         [](HostTest& t) { EXPECT_EQ(t.View().GetLinearSpeed(), 6.0); }},
        {"angular-speed", "0.5", nullptr,
         [](HostTest& t) { EXPECT_EQ(t.View().GetAngularSpeed(), 0.5); }},
        {"straighten-angle", "0.125", nullptr,
         [](HostTest& t) { EXPECT_EQ(t.Nav().GetStraightenAngle(), 0.125); }},
        {"animation", "off", nullptr,
         [](HostTest& t) { EXPECT_EQ(t.Nav().GetDriverAnimationEnabled(), 0u); }},
        {"animation", "on", [](HostTest& t) { t.Run("animation", "off"); },
         [](HostTest& t) { EXPECT_EQ(t.Nav().GetDriverAnimationEnabled(), 0xFFFFFFFFu); }},
        // The two cursor settings: the navigator's own, and the bindings of
        // the zoom follow the first.
        {"cursor-zoom", "off", nullptr,
         [](HostTest& t) {
             EXPECT_EQ(t.Nav().IsCursorCentredZoom(), 0);
             t.Run("tool", "examine");
             EXPECT_EQ(t.Nav().LookupDriver(ZtNvNavDriver::DRIVER_WHEEL, 0, 0),
                       ZtNvWheelDriver::GetRevDollyLocalDriver());
         }},
        {"cursor-zoom", "on", [](HostTest& t) { t.Run("cursor-zoom", "off"); },
         [](HostTest& t) {
             EXPECT_EQ(t.Nav().IsCursorCentredZoom(), 1);
             t.Run("tool", "examine");
             EXPECT_EQ(t.Nav().LookupDriver(ZtNvNavDriver::DRIVER_WHEEL, 0, 0),
                       ZtNvWheelDriver::GetDollyToCursorDriver());
             EXPECT_EQ(t.Nav().LookupDriver(ZtNvNavDriver::DRIVER_MOUSE, 1, 1),
                       ZtNvMouseDriver::GetDollyToCursorDriver());
         }},
        {"pick-centre", "off", nullptr,
         [](HostTest& t) { EXPECT_EQ(t.Nav().IsPickOrbitCentre(), 0); }},
        {"pick-centre", "on", [](HostTest& t) { t.Run("pick-centre", "off"); },
         [](HostTest& t) { EXPECT_EQ(t.Nav().IsPickOrbitCentre(), 1); }},
        // The walking switches, on the avatar of the start tool, walk.
        {"collision", "off", nullptr, walking(0, 1, 0)},
        {"collision", "on", [](HostTest& t) { t.Run("collision", "off"); }, walking(1, 1, 0)},
        {"gravity", "off", nullptr, walking(1, 0, 0)},
        {"gravity", "on", [](HostTest& t) { t.Run("gravity", "off"); }, walking(1, 1, 0)},
        {"crouch", "on", nullptr, walking(1, 1, 1)},
        {"crouch", "off", [](HostTest& t) { t.Run("crouch", "on"); }, walking(1, 1, 0)},
        {"view-save", "front", nullptr,
         [](HostTest& t) {
             ASSERT_EQ(t.host->Views().items.size(), 1u);
             EXPECT_EQ(t.host->Views().items[0].name, "front");
             EXPECT_TRUE(t.host->Views().items[0].view == t.View());
         }},
        {"view-save", "", [](HostTest& t) { t.Run("view-save", "first"); },
         [](HostTest& t) {
             ASSERT_EQ(t.host->Views().items.size(), 2u);
             EXPECT_EQ(t.host->Views().items[1].name, "View 2");
         }},
        {"view-restore", "1",
         [=](HostTest& t) {
             t.Run("view-save");
             t.Place(away, ZtLVec3f(0.0, -1.0, -1.0), ZtLVec3f(0.0, 1.0, 0.0));
             t.Run("size", "800 400");
         },
         [](HostTest& t) {
             t.Settle();
             const ZtNvCamera& saved = t.host->Views().items[0].view.GetCamera();
             EXPECT_TRUE(t.Camera().GetPosition() == saved.GetPosition());
             EXPECT_TRUE(t.Camera().GetRotation() == saved.GetRotation());
             EXPECT_EQ(t.Camera().GetAspectRatio(),
                       2.0);  // the current view's, not the saved one's
         }},
        {"view-delete", "1",
         [](HostTest& t) {
             t.Run("view-save", "a");
             t.Run("view-save", "b");
         },
         [](HostTest& t) {
             ASSERT_EQ(t.host->Views().items.size(), 1u);
             EXPECT_EQ(t.host->Views().items[0].name, "b");
         }},
        // Taken by the replay: the host accepts the line and changes nothing.
        {"screenshot", "01-view-all", nullptr, nullptr},
        {"wait", "", nullptr, nullptr},
        {"quit", "", nullptr, nullptr},
        {"open", "models/bracket.obj", nullptr, nullptr},
        {"reload", "", nullptr, nullptr},
    };
    // The keyword commands once per keyword of their tables.
    for (const Host::ToolEntry& tool : Host::Tools()) {
        cases.push_back({"tool", tool.name, nullptr, [tool](HostTest& t) {
                             EXPECT_EQ(t.Nav().GetTool(), tool.tool);
                             EXPECT_EQ(t.host->ToolName(t.Nav().GetTool()), tool.label);
                         }});
    }
    for (const Host::Choice& style : Host::Styles()) {
        cases.push_back({"style", style.name, nullptr, [style](HostTest& t) {
                             EXPECT_EQ(t.View().GetRenderStyle(), style.value);
                         }});
    }
    for (const Host::Choice& lighting : Host::Lightings()) {
        cases.push_back({"lighting", lighting.name, nullptr, [lighting](HostTest& t) {
                             EXPECT_EQ(t.View().GetLighting(), lighting.value);
                         }});
    }

    for (const CommandCase& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.argument);
        Reset();
        if (c.prepare) c.prepare(*this);
        if (HasFatalFailure()) return;
        const ZtNvViewPoint before = View();
        const size_t savedBefore = host->Views().items.size();
        std::string error;
        EXPECT_TRUE(host->CheckCommand(c.command, c.argument, &error)) << error;
        EXPECT_TRUE(View() == before) << "the check changed the view";
        EXPECT_EQ(host->Views().items.size(), savedBefore) << "the check changed the saved views";
        Run(c.command, c.argument);
        if (c.expect) {
            c.expect(*this);
        } else {
            EXPECT_TRUE(View() == before);
        }
    }

    // A new command of the table gets a case here.
    for (const Host::Command& command : Host::Commands()) {
        bool covered = false;
        for (const CommandCase& c : cases)
            covered = covered || command.name == std::string(c.command);
        EXPECT_TRUE(covered) << command.name << " has no case";
    }
}

// What a refused command says, and that neither the check nor the attempt
// changes anything.
TEST_F(HostTest, RefusedCommandsSayWhyAndChangeNothing)
{
    struct Refusal
    {
        const char* command;
        const char* argument;
        const char* message;
        bool checkRefuses;  // false where only running can tell
    };
    const Refusal refusals[] = {
        {"fly", "", "unknown command \"fly\"", true},
        {"tool", "hover",
         "bad command \"tool hover\": tool "
         "examine|turntable|orbit-world|walk|fly|swivel|swivel-world|pan|pan-world|zoom|zoom-box|"
         "fixed",
         true},
        {"viewall", "now", "bad command \"viewall now\": takes no argument", true},
        {"size", "800", "bad command \"size 800\": size WIDTH HEIGHT", true},
        {"size", "0 600", "bad command \"size 0 600\": size WIDTH HEIGHT", true},
        {"style", "toon",
         "bad command \"style toon\": style textured|preview|shaded|wireframe|hiddenline", true},
        {"lighting", "", "bad command \"lighting\": lighting none|user|headlight|full", true},
        {"linear-speed", "-1", "bad command \"linear-speed -1\": linear-speed VALUE (not negative)",
         true},
        {"straighten-angle", "wide",
         "bad command \"straighten-angle wide\": straighten-angle RADIANS", true},
        {"animation", "maybe", "bad command \"animation maybe\": animation on|off", true},
        {"cursor-zoom", "", "bad command \"cursor-zoom\": cursor-zoom on|off", true},
        {"pick-centre", "1", "bad command \"pick-centre 1\": pick-centre on|off", true},
        {"gravity", "", "bad command \"gravity\": gravity on|off", true},
        {"view-restore", "0", "bad command \"view-restore 0\": view-restore NUMBER (from 1)", true},
        {"view", "up", "bad command \"view up\": view front|back|left|right|top|bottom|iso", true},
        {"animation-duration", "-0.5",
         "bad command \"animation-duration -0.5\": animation-duration SECONDS (not negative)",
         true},
        {"inertia", "nan", "bad command \"inertia nan\": inertia SECONDS (not negative)", true},
        {"view-restore", "3", "bad command \"view-restore 3\": there is no viewpoint 3", false},
        {"view-delete", "1.5", "bad command \"view-delete 1.5\": view-delete NUMBER (from 1)",
         true},
        {"screenshot", "shots/a",
         "bad command \"screenshot shots/a\": screenshot needs a file name without a directory",
         true},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(std::string(r.command) + " " + r.argument);
        const ZtNvViewPoint before = View();
        std::string error;
        EXPECT_EQ(host->CheckCommand(r.command, r.argument, &error), !r.checkRefuses);
        if (r.checkRefuses) {
            EXPECT_EQ(error, r.message);
        }
        error.clear();
        EXPECT_FALSE(host->Apply(Event::Command(r.command, r.argument), &error));
        EXPECT_EQ(error, r.message);
        EXPECT_TRUE(View() == before);
    }
}

TEST_F(HostTest, CheckLogRefusesABadLineBeforeAnythingRuns)
{
    EventLog log;
    std::string error;
    ASSERT_TRUE(log.Parse("ztnav-events 1\n0 tool fly\n1 tool hover\n", "bad.events", &error))
        << error;
    EXPECT_FALSE(CheckLog(*host, log, &error));
    EXPECT_NE(error.find("tool hover"), std::string::npos) << error;
    EXPECT_EQ(Nav().GetTool(), DefaultScene().startTool);
}

// The distance source gets the eye camera (not the render camera, which
// stands behind the avatar in third person), the view's size and the point
// under the cursor.
TEST_F(HostTest, DistanceSourceIsAskedAboutTheEyeAndTheGrabbedPoint)
{
    Run("tool", "pan");
    Run("person", "third");
    probe.mode = Probe::FIXED;
    probe.fixed = 10.0;
    const ZtNvCamera eye = Camera();
    ASSERT_FALSE(host->MakeFrame().camera == eye);
    Do(Mouse(Event::MOUSE_DOWN, 0, 0.3, 0.6));
    ASSERT_GT(probe.calls, 0);
    EXPECT_TRUE(probe.eye == eye);
    EXPECT_TRUE(probe.region.Contains(ZtLPos2f(0.3, 0.6)));
    EXPECT_EQ(probe.width, 1024);
    EXPECT_EQ(probe.height, 768);
    Do(Mouse(Event::MOUSE_UP, 0, 0.3, 0.6));
}

// Pan keeps the grabbed point under the cursor: the camera slides in
// proportion to the distance the source answers. Where the source sees
// nothing (and without a source) the host answers the depth of the scene
// box's centre, 16 from the home eye.
TEST_F(HostTest, PanSlidesByTheDistanceTheSourceAnswers)
{
    struct Case
    {
        const char* name;
        bool install;
        Probe::Mode mode;
        double fixed;
    };
    const Case cases[] = {{"fixed 8", true, Probe::FIXED, 8.0},
                          {"fixed 16", true, Probe::FIXED, 16.0},
                          {"fixed 32", true, Probe::FIXED, 32.0},
                          {"sees nothing", true, Probe::NOTHING, 0.0},
                          {"no source", false, Probe::NOTHING, 0.0}};
    std::vector<double> slides;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        if (!c.install) host->SetDistanceSource(nullptr, nullptr);
        probe.mode = c.mode;
        probe.fixed = c.fixed;
        Run("tool", "pan");
        const ZtLPos3f start = Camera().GetPosition();
        Drag(0.5, 0.5, 0.6, 0.5);
        slides.push_back((Camera().GetPosition() - start).Length());
        EXPECT_EQ(probe.calls > 0, c.install);
    }
    ASSERT_GT(slides[0], 0.0);
    EXPECT_NEAR(slides[1] / slides[0], 2.0, 1e-9);
    EXPECT_NEAR(slides[2] / slides[0], 4.0, 1e-9);
    EXPECT_NEAR(slides[3], slides[1], 1e-9 * slides[1]);
    EXPECT_NEAR(slides[4], slides[1], 1e-9 * slides[1]);
}

// A modifier changed during a held gesture reaches the navigator with the
// next drag, which switches to the driver bound to the new modifier.
TEST_F(HostTest, ModifierChangedDuringADragSwitchesTheDriver)
{
    Run("tool", "examine");
    const ZtNvDriver* plain = Nav().LookupDriver(ZtNvNavDriver::DRIVER_MOUSE, 0, 1);
    const ZtNvDriver* ctrl = Nav().LookupDriver(ZtNvNavDriver::DRIVER_MOUSE, 2, 1);
    ASSERT_TRUE(plain && ctrl && plain != ctrl);
    Do(Mouse(Event::MOUSE_DOWN, 0, 0.5, 0.5));
    now += 1.0 / 60.0;
    Do(Mouse(Event::MOUSE_DRAG, 0, 0.52, 0.5));
    EXPECT_EQ(Nav().GetCurrentDriver(), plain);
    EXPECT_EQ(host->StateText(), "active: " + host->DriverName(plain));
    now += 1.0 / 60.0;
    Do(Mouse(Event::MOUSE_DRAG, 2, 0.52, 0.5));
    EXPECT_EQ(Nav().GetCurrentDriver(), ctrl);
    Do(Mouse(Event::MOUSE_UP, 2, 0.52, 0.5));
}

// A held key asks for time events, each moves the view and asks again; the
// release ends the requests. Every change asks for one redraw.
TEST_F(HostTest, HeldKeyRunsOnTimeEvents)
{
    Run("tool", "walk");
    host->TakeRedrawRequest();
    ASSERT_FALSE(host->IsTimeEventRequested());
    const int w = KeyFromName("W");
    Do(Kind(Event::KEY_DOWN, w));
    ASSERT_TRUE(host->IsTimeEventRequested());
    for (int i = 0; i < 3; ++i) {
        const ZtLPos3f before = Camera().GetPosition();
        now += 1.0 / 60.0;
        Do(Kind(Event::TIME));
        EXPECT_TRUE(host->IsTimeEventRequested());
        EXPECT_LT(Camera().GetPosition().z, before.z);  // forward along -Z
        EXPECT_TRUE(host->TakeRedrawRequest());
        EXPECT_FALSE(host->TakeRedrawRequest());
    }
    Do(Kind(Event::KEY_UP, w));
    if (host->IsTimeEventRequested()) {
        now += 1.0 / 60.0;
        Do(Kind(Event::TIME));
    }
    EXPECT_FALSE(host->IsTimeEventRequested());
    EXPECT_EQ(host->StateText(), "idle");
}

// The picture the host asks for: the zoom box's rubber band from the press
// point to the cursor while it is held, the avatar in third person.
TEST_F(HostTest, FrameShowsTheRubberBandAndTheAvatar)
{
    Run("tool", "zoom-box");
    Drag(0.2, 0.3, 0.6, 0.7, 4, false);
    Frame f = host->MakeFrame();
    ASSERT_TRUE(f.drawBand);
    EXPECT_NEAR(f.band.GetMin().x, 0.2, 1e-12);
    EXPECT_NEAR(f.band.GetMin().y, 0.3, 1e-12);
    EXPECT_NEAR(f.band.GetMax().x, 0.6, 1e-12);
    EXPECT_NEAR(f.band.GetMax().y, 0.7, 1e-12);
    Do(Mouse(Event::MOUSE_UP, 0, 0.6, 0.7));
    EXPECT_FALSE(host->MakeFrame().drawBand);

    Run("person", "third");
    f = host->MakeFrame();
    EXPECT_TRUE(f.drawAvatar);
    EXPECT_TRUE(f.eye == Camera());
    EXPECT_TRUE(f.camera == View().GetRenderCamera());
    EXPECT_FALSE(f.camera == f.eye);
}

// A model's box with a coordinate that is not a finite number (one NaN
// vertex made the box NaN) or no box at all: the home view, View all and the
// speeds stay finite.
TEST_F(HostTest, BoxThatIsNotFiniteFramesNothingButStaysFinite)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* name;
        ZtLPos3f lo, hi;
    };
    const Case cases[] = {
        {"NaN corner", ZtLPos3f(nan, 0.0, 0.0), ZtLPos3f(1.0, 1.0, 1.0)},
        {"NaN everywhere", ZtLPos3f(nan, nan, nan), ZtLPos3f(nan, nan, nan)},
        {"infinite", ZtLPos3f(-inf, 0.0, 0.0), ZtLPos3f(1.0, 1.0, 1.0)},
        {"empty", ZtLPos3f(1.0, 1.0, 1.0), ZtLPos3f(-1.0, -1.0, -1.0)},
    };
    auto finite = [](const ZtLVec3f& v) {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        scene.name = c.name;
        scene.box = ZtLBox3f(c.lo, c.hi);
        host.reset(new Host());
        host->Setup(scene, LogKeys(), ZtLVec3f(0.0, 1.0, 0.0), 1024, 768);
        for (const char* command : {"", "viewall", "home"}) {
            if (*command) Run(command);
            EXPECT_TRUE(finite(Camera().GetPosition().GetVec())) << command;
            EXPECT_TRUE(finite(Camera().ViewDir())) << command;
            EXPECT_TRUE(std::isfinite(Camera().GetNear()) && std::isfinite(Camera().GetFar()))
                << command;
        }
        EXPECT_TRUE(host->GetScene().box.IsEmpty());
        EXPECT_TRUE(std::isfinite(Nav().GetDefaultLinearSpeed()));
        // No triangles to cast rays at: the navigator picks by the box.
        EXPECT_EQ(Nav().GetRayCB(), nullptr);
    }
}

// ---------------------------------------------------------------------------
// The scene's rays, the cursor settings and the middle button
// ---------------------------------------------------------------------------

// Rays whose answers follow from how the default scene is built (Scene.cpp):
// the front wall's outer face at z = 2 (solid at x = -5 between the windows)
// and its inner face at z = 1.8; the back wall's inner face at z = -5.8,
// seen through the front door (x -7.5..-6.3, up to y = 2.4) over the stair;
// the ground at y = 0 (at a corner of four tiles, where a ray meets only
// edges, and from below, where it faces away); the pedestal's top at y = 1.1; and rays that meet nothing.
struct RayCase
{
    const char* name;
    ZtLPos3f origin;
    ZtLVec3f direction;
    double maxDistance;
    double distance;  // 0: a miss
    ZtLVec3f normal;  // facing the ray's origin
};

const RayCase kRayCases[] = {
    {"front wall", {-5.0, 3.0, 16.0}, {0.0, 0.0, -1.0}, 100.0, 14.0, {0.0, 0.0, 1.0}},
    {"front wall beyond the range", {-5.0, 3.0, 16.0}, {0.0, 0.0, -1.0}, 13.9, 0.0, {}},
    {"front wall from inside", {-5.0, 3.0, 0.0}, {0.0, 0.0, 1.0}, 100.0, 1.8, {0.0, 0.0, -1.0}},
    {"back wall through the door",
     {-6.9, 1.2, 16.0},
     {0.0, 0.0, -1.0},
     100.0,
     21.8,
     {0.0, 0.0, 1.0}},
    {"ground at a tile corner", {0.0, 10.0, 10.0}, {0.0, -1.0, 0.0}, 100.0, 10.0, {0.0, 1.0, 0.0}},
    {"ground, slanted", {1.0, 3.0, 10.0}, {0.0, -0.6, -0.8}, 100.0, 5.0, {0.0, 1.0, 0.0}},
    {"pedestal", {7.5, 5.0, -1.5}, {0.0, -1.0, 0.0}, 100.0, 3.9, {0.0, 1.0, 0.0}},
    {"ground from below", {3.0, -5.0, 9.0}, {0.0, 1.0, 0.0}, 100.0, 5.0, {0.0, -1.0, 0.0}},
    {"up into the sky", {0.0, 10.0, 0.0}, {0.0, 1.0, 0.0}, 1e6, 0.0, {}},
    {"level between the buildings", {0.0, 1.7, 16.0}, {0.0, 0.0, -1.0}, 1e6, 0.0, {}},
};

TEST_F(HostTest, RaysMeetTheSceneWhereItIsBuilt)
{
    // The same scene with its origin 10^6 units away, its vertices relative
    // to it as a far model's are: the rays moved as far meet it at the same
    // distances, bit for bit.
    const ZtLVec3f shift(1.0e6, -250.0, -2.0e6);
    Scene far = DefaultScene();
    far.origin = far.origin + shift;
    far.box = ZtLBox3f(far.box.GetMin() + shift, far.box.GetMax() + shift);
    Host farHost;
    farHost.Setup(far, LogKeys(), ZtLVec3f(0.0, 1.0, 0.0), 1024, 768);

    const ZtNvNavBase::RayCB callback = Nav().GetRayCB();
    ASSERT_NE(callback, nullptr);
    EXPECT_EQ(host->Rays().TriangleCount(), DefaultScene().TriangleCount());
    for (const RayCase& c : kRayCases) {
        SCOPED_TRACE(c.name);
        const ZtLUnitVec3f dir(c.direction);
        // The host's callback itself: 1 and the distance on a hit, 0 and
        // nothing written on a miss.
        double d = -1.0;
        ZtLVec3f n = -dir.GetVec();
        const int hit = callback(&Nav(), c.origin, dir, c.maxDistance, &d, &n, Nav().GetRayData());
        // Through the navigator, as its picks ask.
        double navD = -1.0;
        ZtLVec3f navN;
        const int navHit = Nav().CastRay(c.origin, dir, c.maxDistance, &navD, &navN);
        double farD = -1.0;
        const int farHit =
            farHost.Navigator().CastRay(c.origin + shift, dir, c.maxDistance, &farD, nullptr);
        if (c.distance == 0.0) {
            EXPECT_EQ(hit, 0);
            EXPECT_EQ(d, -1.0);
            EXPECT_EQ(navHit, 0);
            EXPECT_EQ(farHit, 0);
            continue;
        }
        ASSERT_EQ(hit, 1);
        EXPECT_NEAR(d, c.distance, 1e-5 * c.distance);
        ExpectNear(n, c.normal, 1e-6, "normal");
        ASSERT_EQ(navHit, 1);
        EXPECT_EQ(navD, d);
        ExpectNear(navN, c.normal, 1e-6, "normal through the navigator");
        ASSERT_EQ(farHit, 1);
        EXPECT_EQ(farD, d);
    }
}

// Zoom to the cursor and the picked orbit centre are on from the start. The
// host adds the middle button's pan, under every modifier, to the tables
// of every tool that navigates, and leaves every binding of the library's
// defaults as it is (cursor zoom applied).
TEST_F(HostTest, CursorSettingsAreOnAndOnlyTheMiddleButtonIsAdded)
{
    EXPECT_EQ(Nav().IsCursorCentredZoom(), 1);
    EXPECT_EQ(Nav().IsPickOrbitCentre(), 1);
    ZtNvNavigator reference;
    for (const KeySet& k : LogKeys())
        reference.RegisterDrivers(k.forward, k.backward, k.left, k.right);
    reference.SetCursorCentredZoom(1);
    for (const Host::ToolEntry& tool : Host::Tools()) {
        SCOPED_TRACE(tool.name);
        Run("tool", tool.name);
        reference.SetTool(tool.tool);
        for (unsigned char m = 0; m < 4; ++m) {
            const ZtNvDriver* middle =
                Nav().LookupDriver(ZtNvNavDriver::DRIVER_MOUSE, m, Host::kMiddleButton);
            EXPECT_EQ(middle, tool.tool == ZtNvTool::TOOL_NAVIGATOR_FIXED
                                  ? nullptr
                                  : ZtNvMouseDriver::GetPanLocalDriver())
                << "modifier " << int(m);
            EXPECT_EQ(reference.LookupDriver(ZtNvNavDriver::DRIVER_MOUSE, m, Host::kMiddleButton),
                      nullptr);
            for (unsigned short button : {1, 2}) {
                EXPECT_EQ(Nav().LookupDriver(ZtNvNavDriver::DRIVER_MOUSE, m, button),
                          reference.LookupDriver(ZtNvNavDriver::DRIVER_MOUSE, m, button));
            }
            EXPECT_EQ(Nav().LookupDriver(ZtNvNavDriver::DRIVER_WHEEL, m, 0),
                      reference.LookupDriver(ZtNvNavDriver::DRIVER_WHEEL, m, 0));
            for (const KeySet& k : LogKeys()) {
                for (unsigned short key : {k.forward, k.backward, k.left, k.right}) {
                    EXPECT_EQ(Nav().LookupDriver(ZtNvNavDriver::DRIVER_KEY, m, key),
                              reference.LookupDriver(ZtNvNavDriver::DRIVER_KEY, m, key));
                }
            }
        }
    }
    // The help names it.
    Run("tool", "examine");
    bool listed = false;
    for (const BindingRow& row : host->CurrentBindings())
        listed = listed || (row.gesture == "middle button" && row.driver[0] == "pan local");
    EXPECT_TRUE(listed);
}

// A middle drag in examine pans: the orientation stays and the point at the
// depth the source answers stays under the cursor.
TEST_F(HostTest, MiddleDragPansKeepingTheGrabbedPoint)
{
    Run("tool", "examine");
    probe.mode = Probe::FIXED;
    probe.fixed = 12.0;
    const ZtNvCamera before = Camera();
    const ZtLPos3f grabbed = before.GetPosition() + Unit(before.ViewDir()) * 12.0;
    auto middle = [](Event::Kind kind, double x, double y) {
        Event e = Mouse(kind, 0, x, y);
        e.value = Host::kMiddleButton;
        return e;
    };
    Do(middle(Event::MOUSE_DOWN, 0.5, 0.5));
    for (int i = 1; i <= 5; ++i) {
        now += 1.0 / 60.0;
        Do(middle(Event::MOUSE_DRAG, 0.5 + 0.03 * i, 0.5 - 0.02 * i));
    }
    EXPECT_EQ(Nav().GetCurrentDriver(), ZtNvMouseDriver::GetPanLocalDriver());
    Do(middle(Event::MOUSE_UP, 0.65, 0.4));
    EXPECT_TRUE(Camera().GetRotation() == before.GetRotation());
    EXPECT_GT((Camera().GetPosition() - before.GetPosition()).Length(), 0.1);
    const ZtLPos2f at = ScreenOf(Camera(), grabbed);
    EXPECT_NEAR(at.x, 0.65, 1e-9);
    EXPECT_NEAR(at.y, 0.4, 1e-9);
    EXPECT_GT(probe.calls, 0);
}

// A wheel step over the front wall zooms towards the point the ray meets
// there: it keeps its place in the picture and comes nearer by the step's
// factor. With the setting off the same step zooms along the view, and the
// wall point moves away from the cursor.
TEST_F(HostTest, WheelZoomsToTheWallPointUnderTheCursor)
{
    const ZtLPos3f wall(-5.0, 3.0, 2.0);
    for (const char* setting : {"on", "off"}) {
        SCOPED_TRACE(setting);
        Reset();
        Run("tool", "examine");
        Run("cursor-zoom", setting);
        const ZtLPos2f at = ScreenOf(Camera(), wall);
        ZtLPos3f picked;
        ASSERT_EQ(Nav().PickPoint(at, &picked), 1);
        ExpectNear(picked.GetVec(), wall.GetVec(), 1e-4, "picked point");
        const double before = (wall - Camera().GetPosition()).Length();
        Event wheel = Kind(Event::WHEEL);
        wheel.x = at.x;
        wheel.y = at.y;
        wheel.delta = 0.125;
        Do(wheel);
        // With inertia the step eases in on time events; where it comes to
        // rest is the step's view.
        Settle();
        const ZtLPos2f after = ScreenOf(Camera(), wall);
        const double distance = (wall - Camera().GetPosition()).Length();
        if (std::string(setting) == "on") {
            EXPECT_NEAR(after.x, at.x, 1e-9);
            EXPECT_NEAR(after.y, at.y, 1e-9);
            // k = 2^(-2 x 0.125) about the picked point, which lies within
            // the float structure's rounding of the wall.
            EXPECT_NEAR(distance / before, std::pow(2.0, -0.25), 1e-5);
        } else {
            EXPECT_GT(std::abs(after.x - at.x), 0.01);
            EXPECT_LT(distance, before);
        }
    }
}

// Examine picks the wall point under the press and turns about it: the
// point keeps its distance and its place in the picture, and the frame
// marks it while the gesture and its spin last. At the end the focal
// distance is the point's depth. With the setting off nothing is picked or
// marked.
TEST_F(HostTest, OrbitTurnsAboutThePickedPointAndTheFrameMarksIt)
{
    const ZtLPos3f wall(-5.0, 3.0, 2.0);
    for (const char* setting : {"on", "off"}) {
        SCOPED_TRACE(setting);
        Reset();
        const bool on = std::string(setting) == "on";
        Run("tool", "examine");
        Run("pick-centre", setting);
        const ZtLPos2f at = ScreenOf(Camera(), wall);
        const double distance = (wall - Camera().GetPosition()).Length();
        const ZtLVec3f dirBefore = Unit(Camera().ViewDir());
        Drag(at.x, at.y, at.x + 0.1, at.y + 0.05, 6, false);
        EXPECT_GT((Unit(Camera().ViewDir()) - dirBefore).Length(), 0.01);
        Frame f = host->MakeFrame();
        ASSERT_EQ(f.drawCentre, on);
        if (on) {
            ExpectNear(f.centre.GetVec(), wall.GetVec(), 1e-4, "marked centre");
            EXPECT_NEAR((wall - Camera().GetPosition()).Length(), distance, 1e-4);
            const ZtLPos2f marked = ScreenOf(Camera(), f.centre);
            EXPECT_NEAR(f.centreOnScreen.x, marked.x, 1e-12);
            EXPECT_NEAR(f.centreOnScreen.y, marked.y, 1e-12);
            EXPECT_NEAR(marked.x, at.x, 1e-9);
            EXPECT_NEAR(marked.y, at.y, 1e-9);
        }
        // Held still, then released: no spin, the gesture ends.
        now += 0.5;
        Do(Mouse(Event::MOUSE_DRAG, 0, at.x + 0.1, at.y + 0.05));
        now += 0.5;
        Do(Mouse(Event::MOUSE_UP, 0, at.x + 0.1, at.y + 0.05));
        ASSERT_EQ(Nav().GetDriverState(), ZtNvNavDriver::STATE_NONE);
        EXPECT_FALSE(host->MakeFrame().drawCentre);
        EXPECT_EQ(Nav().GetOrbitCentre(nullptr), 0);
        if (on) {
            const double depth = (f.centre - Camera().GetPosition()).Dot(Unit(Camera().ViewDir()));
            EXPECT_NEAR(View().GetFocalDistance(), depth, 1e-9 * depth);
        }

        // A flick spins on about the picked point, marked until stopped.
        Drag(at.x, at.y, at.x + 0.1, at.y, 4);
        ASSERT_EQ(Nav().GetDriverState(), ZtNvNavDriver::STATE_ANIMATING);
        EXPECT_EQ(host->MakeFrame().drawCentre, on);
        Run("stop");
        EXPECT_FALSE(host->MakeFrame().drawCentre);
    }
}

// ---------------------------------------------------------------------------
// Walking in the default scene
// ---------------------------------------------------------------------------

// The switches act on the walk tool's avatar and on no other tool's; a
// saved walk view restored, or the home view, gets them again. Switching
// crouching off stands a crouched avatar up with its feet where they were.
TEST_F(HostTest, WalkSwitchesActOnTheWalkToolsAvatarOnly)
{
    auto flags = [this]() {
        const ZtNvViewer& a = View().GetViewer();
        return std::vector<int>{a.IsCollisionDetection(), a.IsGravity(), a.IsAutoCrouch()};
    };
    const std::vector<int> off = {0, 0, 0};
    ASSERT_EQ(Nav().GetTool(), ZtNvTool::TOOL_NAVIGATOR_WALK);
    EXPECT_EQ(flags(), (std::vector<int>{1, 1, 0}));
    Run("view-save", "walking");
    Run("tool", "examine");
    EXPECT_EQ(flags(), off);
    Run("crouch", "on");
    EXPECT_EQ(flags(), off);
    Run("tool", "walk");
    EXPECT_EQ(flags(), (std::vector<int>{1, 1, 1}));
    Run("collision", "off");
    Run("tool", "fly");
    EXPECT_EQ(flags(), off);
    Run("view-restore", "1");  // saved with crouching off
    Settle();
    EXPECT_EQ(flags(), (std::vector<int>{0, 1, 1}));
    Run("home");
    EXPECT_EQ(flags(), (std::vector<int>{0, 1, 1}));

    ZtNvViewPoint crouched = View();
    ZtNvViewer avatar = crouched.GetViewer();
    avatar.SetActualHeight(0.5 * avatar.GetHeight());
    crouched.SetViewer(avatar);
    Nav().SetViewPoint(crouched);
    const double feet =
        Camera().GetPosition().y - (0.5 * avatar.GetHeight() - avatar.GetEyeHeightOffset());
    Run("crouch", "off");
    EXPECT_EQ(View().GetViewer().GetActualHeight(), avatar.GetHeight());
    EXPECT_NEAR(Camera().GetPosition().y - (avatar.GetHeight() - avatar.GetEyeHeightOffset()), feet,
                1e-12);
}

// ---------------------------------------------------------------------------
// Standard views, transitions and inertia
// ---------------------------------------------------------------------------

// Each standard view looks along its world axis with the scene's up as the
// picture's up (top and bottom: the picture's right stays +X), for a scene
// with +Y up and one with +Z up, and frames the scene box as View all does:
// View all from there changes nothing.
TEST_F(HostTest, StandardViewsLookAlongTheWorldAxesAndFrameTheScene)
{
    struct Case
    {
        const char* name;
        ZtLVec3f yUpDir, yUpUp;  // scene up +Y
        ZtLVec3f zUpDir, zUpUp;  // scene up +Z
    };
    const Case cases[] = {
        {"front", {0, 0, -1}, {0, 1, 0}, {0, 1, 0}, {0, 0, 1}},
        {"back", {0, 0, 1}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}},
        {"left", {1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
        {"right", {-1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
        {"top", {0, -1, 0}, {0, 0, -1}, {0, 0, -1}, {0, 1, 0}},
        {"bottom", {0, 1, 0}, {0, 0, 1}, {0, 0, 1}, {0, -1, 0}},
        {"iso", Unit({-1, -1, -1}), Unit({-1, 2, -1}), Unit({-1, 1, -1}), Unit({-1, 1, 2})},
    };
    ASSERT_EQ(Host::StandardViews().size(), sizeof(cases) / sizeof(cases[0]));
    for (const bool zUp : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (zUp ? ", +Z up" : ", +Y up"));
            host->Setup(DefaultScene(), LogKeys(), zUp ? ZtLVec3f(0, 0, 1) : ZtLVec3f(0, 1, 0),
                        1024, 768);
            Run("animation-duration", "0");
            Run("view", c.name);
            const ZtLVec3f dir = zUp ? c.zUpDir : c.yUpDir, up = zUp ? c.zUpUp : c.yUpUp;
            ExpectNear(Unit(Camera().ViewDir()), dir, 1e-12, "view direction");
            ExpectNear(Unit(Camera().UpVector()), up, 1e-12, "up direction");
            ExpectNear(Unit(Camera().RightVector()),
                       std::string(c.name) == "top" || std::string(c.name) == "bottom"
                           ? ZtLVec3f(1, 0, 0)
                           : Unit(dir.Cross(up)),
                       1e-12, "right direction");
            ExpectFramed(View());
            const ZtNvCamera standard = Camera();
            Run("viewall");
            ExpectNear(Camera().GetPosition().GetVec(), standard.GetPosition().GetVec(),
                       1e-9 * standard.GetPosition().GetVec().Length(), "eye after View all");
        }
    }
}

// View all, a standard view and a restored viewpoint: with the default
// duration each starts a transition that leaves the view as it is at the
// command, runs on the time events the host answers (about 30 frames of
// 1/60 s for half a second) and ends on exactly the view that the command
// gives at once with animation-duration 0 (as --no-animation sets it).
TEST_F(HostTest, ViewCommandsGlideOnTimeEventsToWhereTheyJumpWithoutAnimation)
{
    struct Case
    {
        const char* command;
        const char* argument;
    };
    const Case cases[] = {
        {"viewall", ""}, {"view", "front"}, {"view", "iso"}, {"view-restore", "1"}};
    auto prepare = [this]() {
        Reset();
        Run("view-save", "home");
        Place(ZtLPos3f(-4.0, 1.2, 4.0), ZtLVec3f(1.0, -0.2, -1.0), ZtLVec3f(0.0, 1.0, 0.0));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.argument);
        prepare();
        Run("animation-duration", "0");
        Run(c.command, c.argument);
        EXPECT_FALSE(Nav().IsTransitioning());
        EXPECT_FALSE(host->IsTimeEventRequested());
        const ZtNvViewPoint immediate = View();

        prepare();
        EXPECT_EQ(host->AnimationDuration(), Host::kDefaultAnimationDuration);
        const ZtNvCamera start = Camera();
        Run(c.command, c.argument);
        ASSERT_TRUE(Nav().IsTransitioning());
        EXPECT_TRUE(host->IsTimeEventRequested());
        EXPECT_EQ(host->StateText(), "animating: transition");
        EXPECT_TRUE(Camera() == start);
        EXPECT_EQ(Settle(15), 15);
        EXPECT_TRUE(Nav().IsTransitioning());
        EXPECT_GT((Camera().GetPosition() - start.GetPosition()).Length(), 0.1);
        EXPECT_GT((Camera().GetPosition() - immediate.GetCamera().GetPosition()).Length(), 0.1);
        const int rest = Settle();
        EXPECT_GE(rest, 15);
        EXPECT_LE(rest, 16);
        EXPECT_FALSE(Nav().IsTransitioning());
        EXPECT_EQ(host->StateText(), "idle");
        EXPECT_TRUE(Camera() == immediate.GetCamera());
        // A target without a focal distance (the home view saved) ends with
        // the path's own; every other part is the target's.
        ZtNvViewPoint expected = immediate;
        if (!immediate.HasPart(ZtNvViewPoint::PART_FOCAL_DISTANCE)) {
            ASSERT_TRUE(View().HasPart(ZtNvViewPoint::PART_FOCAL_DISTANCE));
            expected.SetFocalDistance(View().GetFocalDistance());
        }
        EXPECT_TRUE(View() == expected);
    }
}

// The half-life reaches the navigator (0.25 s unless set). A flick in
// examine then spins on at a falling rate and stops by itself once the rate
// is below 1 % of the release's, about log2(100) = 6.64 half-lives later;
// the turn to rest grows with the half-life (twice the half-life, twice the
// turn). Without inertia the same flick spins on until stopped.
TEST_F(HostTest, InertiaReachesTheNavigatorAndAFlickComesToRest)
{
    EXPECT_EQ(Nav().GetInertia(), Host::kDefaultInertia);
    auto angle = [](const ZtLRotation3f& a, const ZtLRotation3f& b) {
        const double* p = a.GetValue();
        const double* q = b.GetValue();
        const double dot = p[0] * q[0] + p[1] * q[1] + p[2] * q[2] + p[3] * q[3];
        return 2.0 * std::acos(std::min(1.0, std::abs(dot)));
    };
    std::vector<double> turns;
    for (const double halfLife : {0.25, 0.5, 0.0}) {
        SCOPED_TRACE(halfLife);
        Reset();
        Run("inertia", std::to_string(halfLife));
        EXPECT_EQ(Nav().GetInertia(), halfLife);
        Run("tool", "examine");
        Drag(0.48, 0.5, 0.52, 0.5, 4);
        ASSERT_EQ(Nav().GetDriverState(), ZtNvNavDriver::STATE_ANIMATING);
        const ZtLRotation3f released = Camera().GetRotation();
        const int frames = Settle(600);
        if (halfLife == 0.0) {
            EXPECT_EQ(frames, 600);
            EXPECT_EQ(Nav().GetDriverState(), ZtNvNavDriver::STATE_ANIMATING);
            continue;
        }
        EXPECT_NEAR(frames, std::log2(100.0) * halfLife * 60.0, 2.0);
        EXPECT_EQ(Nav().GetDriverState(), ZtNvNavDriver::STATE_NONE);
        EXPECT_EQ(host->StateText(), "idle");
        turns.push_back(angle(released, Camera().GetRotation()));
    }
    ASSERT_EQ(turns.size(), 2u);
    EXPECT_GT(turns[0], 0.05);
    EXPECT_NEAR(turns[1] / turns[0], 2.0, 0.05);
}

// The forward key held in the walk tool with collision and gravity on, as
// the viewer starts: the avatar (radius 0.25, eye 1.7 above its feet) stops
// one radius before a wall, climbs the stair to the upper floor and, having
// walked off the upper floor's edge, falls on after the key's release and
// lands on the ground floor.
struct WalkCase
{
    const char* name;
    ZtLPos3f eye;        // where the walk starts, feet on a floor
    ZtLVec3f forward;    // horizontal
    double seconds;      // how long the key is held
    ZtLPos3f low, high;  // where the eye ends, within
    bool fallsOn;        // in the air at the release
};

const WalkCase kWalkCases[] = {
    // The front wall's outer face is at z = 2, solid at x = -5.
    {"into the front wall",
     {-5.0, 1.7, 5.0},
     {0.0, 0.0, -1.0},
     3.0,
     {-5.0, 1.7, 2.25},
     {-5.0, 1.7, 2.25},
     false},
    // From the ground floor (y = 0.2) before the first step, up 17 steps
    // to the upper floor (y = 3.6), stopped by the east wall (x = -2.2).
    {"up the stair",
     {-7.6, 1.9, -5.4},
     {1.0, 0.0, 0.0},
     5.0,
     {-2.45, 5.3, -5.4},
     {-2.45, 5.3, -5.4},
     false},
    // From the upper floor towards its edge at z = -4, passed after 0.6 s,
    // down to the ground floor between the edge and the stair's side
    // (z = -4.8, which the avatar keeps one radius from).
    {"off the upper floor's edge",
     {-5.5, 5.3, -3.0},
     {0.0, 0.0, -1.0},
     0.6,
     {-5.5, 1.9, -4.55},
     {-5.5, 1.9, -4.0},
     true},
};

TEST_F(HostTest, WalksUpTheStairStopsAtWallsAndFallsFromTheLedge)
{
    const int w = KeyFromName("W");
    for (const WalkCase& c : kWalkCases) {
        SCOPED_TRACE(c.name);
        Reset();
        Place(c.eye, c.forward, ZtLVec3f(0.0, 1.0, 0.0));
        Do(Kind(Event::KEY_DOWN, w));
        for (double t = 0.0; t < c.seconds - 1e-9; t += 1.0 / 60.0) {
            now += 1.0 / 60.0;
            Do(Kind(Event::TIME));
        }
        Do(Kind(Event::KEY_UP, w));
        const double releasedAt = now;
        const double heightAtRelease = Camera().GetPosition().y;
        EXPECT_EQ(Nav().GetDriverState() == ZtNvNavDriver::STATE_ANIMATING, c.fallsOn);
        for (int i = 0; i < 600 && host->IsTimeEventRequested(); ++i) {
            now += 1.0 / 60.0;
            Do(Kind(Event::TIME));
        }
        EXPECT_EQ(Nav().GetDriverState(), ZtNvNavDriver::STATE_NONE);
        // To 1e-5: the scene's rays meet its triangles in single precision.
        const ZtLPos3f eye = Camera().GetPosition();
        EXPECT_NEAR(eye.x, 0.5 * (c.low.x + c.high.x), 1e-5 + 0.5 * (c.high.x - c.low.x));
        EXPECT_NEAR(eye.y, 0.5 * (c.low.y + c.high.y), 1e-5 + 0.5 * (c.high.y - c.low.y));
        EXPECT_NEAR(eye.z, 0.5 * (c.low.z + c.high.z), 1e-5 + 0.5 * (c.high.z - c.low.z));
        ExpectNear(Unit(Camera().ViewDir()), c.forward, 1e-12, "view direction");
        if (c.fallsOn) {
            // Falling from rest no faster than gravity lets: no sooner than
            // sqrt(2 h / g) after the edge, which lies before the release.
            const double drop = heightAtRelease - eye.y;
            EXPECT_GT(drop, 3.0);
            EXPECT_GE(now - releasedAt + c.seconds, std::sqrt(2.0 * drop / 9.8) - 1e-9);
        }
    }
}

}  // namespace
}  // namespace viewer

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (argc > 1) viewer::gSourceDir = argv[1];
    ZtNvNavigator::Initialise();
    const int status = RUN_ALL_TESTS();
    ZtNvNavigator::Terminate();
    return status;
}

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
#include "ztnav/ZtNvNavigator.h"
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
    ZtNvViewPoint final;  // after the replay, animation stopped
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

    ZtNvNavigator& Nav() { return host->Navigator(); }
    const ZtNvViewPoint& View() { return Nav().GetViewPoint(); }
    const ZtNvCamera& Camera() { return View().GetCamera(); }

    double now = 0.0;
    Probe probe;
    std::unique_ptr<Host> host;
};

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
    // The whole box on the screen with a margin on every side, filling most
    // of it in one direction, and the focal distance at the plane through
    // the box's centre.
    auto framed = [](HostTest& t) {
        const ZtLBox2f extent =
            t.Camera().ProjectToScreen(DefaultScene().box, t.Camera().GetAspectRatio());
        EXPECT_GE(extent.GetMin().x, 0.03);
        EXPECT_GE(extent.GetMin().y, 0.03);
        EXPECT_LE(extent.GetMax().x, 0.97);
        EXPECT_LE(extent.GetMax().y, 0.97);
        EXPECT_GT(std::max(extent.GetSize().x, extent.GetSize().y), 0.7);
        const ZtLVec3f toCentre = DefaultScene().box.GetCenter() - t.Camera().GetPosition();
        const double depth = toCentre.Dot(Unit(t.Camera().ViewDir()));
        EXPECT_NEAR(t.View().GetFocalDistance(), depth, 1e-9 * depth);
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
             ExpectNear(Unit(t.Camera().ViewDir()), Unit(ZtLVec3f(-1.0, -0.5, -1.0)), 1e-9,
                        "view direction");
             framed(t);
         }},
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
        {"view-restore", "0", "bad command \"view-restore 0\": view-restore NUMBER (from 1)", true},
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

#include "App.h"

#include <cstdio>
#include <sys/stat.h>

#include "Gl.h"
#include "Png.h"
#include "Renderer.h"
#include "ztnav/ZtNvNavigator.h"
#include "ztutil/ZtUString.h"
#include "ztutil/ZtUTime.h"
#include "ztutil/ZtUXMLDOMStream.h"

namespace viewer {

namespace {

// A number of seconds as a command argument that reads back the same.
std::string Seconds(double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%.17g", value);
    return buffer;
}

bool MakeDirectory(const std::string& path)
{
    struct stat st;
    if (stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    return mkdir(path.c_str(), 0777) == 0;
}

}  // namespace

App::App(const Options& options)
    : options_(options),
      window_(*this)
{
    viewFilePath = "viewpoints.xml";
}

App::~App()
{
    // The host first: its navigator may still ask for a distance while it
    // ends a driver. The renderer's GL objects go while the context lives.
    replay_.reset();
    host_.reset();
    window_.StopControls();
    if (window_.IsOpen()) renderer_.Shutdown();
    window_.Close();
}

double App::Now() const { return ZtUTime::GetTimeOfDay().GetSeconds(); }

bool App::RenderedDistance(const ZtNvCamera& eye, ZtNvNavBase::DistanceType type,
                           const ZtLBox2f& region, int viewWidth, int viewHeight, double* distance,
                           void* data)
{
    return static_cast<Renderer*>(data)->Distance(
        eye, viewWidth, viewHeight, type == ZtNvNavBase::DISTANCE_NEAREST, region, distance);
}

bool App::ReadModel(const std::string& path, Scene* scene, std::string* reason)
{
    LoadReport report;
    loadingName_ = path.substr(path.find_last_of('/') + 1);
    lastProgressDraw_ = -1.0;
    loading_ = true;
    const bool ok =
        LoadModel(path, scene, &report, options_.batch ? nullptr : &App::LoadingProgress, this);
    loading_ = false;
    loadingName_.clear();
    if (!ok) {
        *reason = report.reason;
        return false;
    }
    if (!report.warning.empty()) {
        message = path + ": " + report.warning;
        std::fprintf(stderr, "ztnav-viewer: %s\n", message.c_str());
    }
    return true;
}

bool App::LoadingProgress(double fraction, const char* stage, void* data)
{
    App* app = static_cast<App*>(data);
    // A picture of the bar at most 30 times a second; the window's events
    // are handled meanwhile, and closing it abandons the loading.
    const double now = ZtUTime::SystemClock(nullptr);
    if (app->lastProgressDraw_ >= 0.0 && now - app->lastProgressDraw_ < 1.0 / 30.0) {
        return !app->window_.ShouldClose();
    }
    app->lastProgressDraw_ = now;
    app->window_.Poll();
    if (app->window_.ShouldClose()) return false;
    int fw = 1, fh = 1;
    app->window_.FramebufferSize(&fw, &fh);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, fw, fh);
    glClearColor(kBackground[0], kBackground[1], kBackground[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    app->window_.DrawLoadingAndSwap(std::string(stage) + " " + app->loadingName_, fraction);
    return true;
}

void App::ShowScene(Scene* scene)
{
    // The renderer keeps its own copy; the host's rays take theirs in
    // SetupHost, after which the viewer needs the arrays no more.
    renderer_.SetScene(*scene);
    scene_ = std::move(*scene);
    window_.SetTitle("ztnav viewer - " + scene_.name);
}

void App::SetupHost(int width, int height)
{
    host_->Setup(scene_, Window::MovementKeys(), options_.up, width, height);
    scene_.ReleaseGeometry();
    if (!host_->RayError().empty()) {
        message = "picking by the scene box: " + host_->RayError();
        std::fprintf(stderr, "ztnav-viewer: %s\n", message.c_str());
    }
}

int App::Run()
{
    if (!options_.replay.empty()) {
        std::string error;
        if (!log_.Load(options_.replay, &error)) {
            std::fprintf(stderr, "ztnav-viewer: %s\n", error.c_str());
            return 2;
        }
    }

    // A batch run reads its model first: without it there is nothing to do.
    // A window opens at once and shows the reading's progress.
    Scene scene;
    std::string reason;
    bool read = options_.model.empty();
    if (options_.batch && !read) {
        read = ReadModel(options_.model, &scene, &reason);
        if (!read) {
            std::fprintf(stderr, "ztnav-viewer: cannot read %s: %s\n", options_.model.c_str(),
                         reason.c_str());
            return 1;
        }
    }

    std::string error;
    const std::string title = options_.model.empty() ? "default scene" : options_.model;
    if (!window_.Open(options_.width, options_.height, "ztnav viewer - " + title, !options_.batch,
                      &error) ||
        !renderer_.Init(&error)) {
        std::fprintf(stderr, "ztnav-viewer: %s\n", error.c_str());
        return kExitNoWindow;
    }
    // A batch run takes no input; its screenshots may show the controls.
    if (!options_.batch || options_.ui) window_.StartControls(!options_.batch);
    if (!read) {
        read = ReadModel(options_.model, &scene, &reason);
        if (!read && window_.ShouldClose()) return 0;  // closed while reading
        if (!read) {
            // The default scene instead, with the reason in the status line.
            message = "cannot read " + options_.model + ": " + reason;
            std::fprintf(stderr, "ztnav-viewer: %s; opening the default scene\n", message.c_str());
        }
    }
    if (options_.model.empty() || !read) scene = BuildDefaultScene();
    if (read) modelPath_ = options_.model;
    ShowScene(&scene);

    // The view's size: the log's when replaying (so that the replay does
    // not depend on the screen it runs on), else the window's.
    int width = options_.width, height = options_.height;
    if (options_.replay.empty()) {
        window_.FramebufferSize(&width, &height);
    } else {
        LogViewSize(log_, &width, &height);
    }

    host_.reset(new Host());
    host_->SetDistanceSource(&App::RenderedDistance, &renderer_);
    SetupHost(width, height);
    // The command line's choices, as commands so that a recording holds them.
    const Event settings[] = {
        Event::Command("cursor-zoom", options_.cursorZoom ? "on" : "off"),
        Event::Command("pick-centre", options_.pickCentre ? "on" : "off"),
        Event::Command("animation-duration", Seconds(options_.animationDuration)),
        Event::Command("inertia", Seconds(options_.inertia))};
    for (const Event& e : settings) host_->Apply(e, &error);

    // Every command of the log is checked before anything runs.
    if (!CheckLog(*host_, log_, &error)) {
        std::fprintf(stderr, "ztnav-viewer: %s: %s\n", options_.replay.c_str(), error.c_str());
        return 2;
    }
    if (!options_.screenshotDir.empty() && !MakeDirectory(options_.screenshotDir)) {
        std::fprintf(stderr, "ztnav-viewer: cannot make the directory %s\n",
                     options_.screenshotDir.c_str());
        return 1;
    }

    if (!options_.record.empty()) {
        if (!recorder_.Open(options_.record, &error)) {
            std::fprintf(stderr, "ztnav-viewer: cannot write %s: %s\n", options_.record.c_str(),
                         error.c_str());
            return 1;
        }
        recordStart_ = Now();
        Event size = Event::Command("size", std::to_string(width) + " " + std::to_string(height));
        recorder_.Write(size);
        for (const Event& e : settings) recorder_.Write(e);
    }

    if (!options_.replay.empty()) {
        // A visible replay shows the log's view in a window of its size.
        if (!options_.batch) window_.SetSize(width, height);
        // From here on every moment the library reads is the replay's.
        replay_.reset(new Replay(*host_, log_, &App::DeliverLogEvent, this));
        replay_->Start();
    }

    const int status = options_.batch ? RunBatch() : RunInteractive();
    if (replay_) replay_->Stop();
    if (!recorder_.Close()) {
        std::fprintf(stderr, "ztnav-viewer: writing %s failed\n", options_.record.c_str());
        return status ? status : 1;
    }
    return status;
}

int App::RunBatch()
{
    if (replay_) {
        replay_->RunToEnd();
        replayFailed_ = replay_->Failed();
    }
    if (replayFailed_) return 1;
    // Still on the replay's clock: its end is the moment of the results.
    Finish();
    return replayFailed_ ? 1 : 0;
}

void App::Finish()
{
    // Replay is over: nothing may go on moving on the replay's clock.
    host_->Navigator().StopAnimation();
    if (!options_.screenshot.empty() && !TakeScreenshot(options_.screenshot)) replayFailed_ = true;
    if (options_.printInfo) {
        const ZtLBox3f& b = scene_.box;
        std::printf("scene %s: %zu triangles, box (%.9g %.9g %.9g) (%.9g %.9g %.9g)\n",
                    scene_.name.c_str(), scene_.TriangleCount(), b.GetMin().x, b.GetMin().y,
                    b.GetMin().z, b.GetMax().x, b.GetMax().y, b.GetMax().z);
    }
    if (options_.printViewpoint) {
        ZtUXMLDOMStream stream(ZtUXMLDOMStream::MODE_WRITE);
        ZtNvViewPoint vp = host_->Navigator().GetViewPoint();
        vp.SerialiseXML(&stream);
        ZtUString text;
        stream.SaveToString(&text);
        std::fputs(text.GetString(), stdout);
        if (text.GetLength() && text.GetString()[text.GetLength() - 1] != '\n')
            std::fputc('\n', stdout);
    }
    std::fflush(stdout);
}

bool App::TakeScreenshot(const std::string& path)
{
    std::vector<unsigned char> rgb;
    const int w = host_->ViewWidth(), h = host_->ViewHeight();
    if (!renderer_.Capture(host_->MakeFrame(), w, h, &rgb, options_.ui ? &App::DrawUi : nullptr,
                           this) ||
        !WritePng(path, w, h, rgb)) {
        std::fprintf(stderr, "ztnav-viewer: cannot write the screenshot %s\n", path.c_str());
        return false;
    }
    return true;
}

void App::DrawUi(int width, int height, void* data)
{
    static_cast<App*>(data)->window_.DrawControlsInto(width, height);
}

bool App::DeliverLogEvent(const Event& e, void* data)
{
    return static_cast<App*>(data)->DeliverLogEvent(e);
}

bool App::DeliverLogEvent(const Event& e)
{
    const bool screenshot = e.kind == Event::COMMAND && e.command == "screenshot";
    // Recording a replay writes what reached the navigator, its time events
    // included, on the replay's clock.
    if (recorder_.IsOpen() && !screenshot) recorder_.Write(e);
    if (screenshot) {
        if (options_.screenshotDir.empty()) return true;
        const std::string path = options_.screenshotDir + "/" + e.argument + ".png";
        if (!TakeScreenshot(path)) return false;
        if (options_.batch) std::fprintf(stderr, "wrote %s\n", path.c_str());
        return true;
    }
    std::string error;
    if (!Execute(e, &error)) {
        std::fprintf(stderr, "ztnav-viewer: %s\n", error.c_str());
        return false;
    }
    return true;
}

bool App::Execute(const Event& e, std::string* error)
{
    // The host checks every command, and carries out all but the viewer's.
    if (!host_->Apply(e, error)) return false;
    if (e.kind != Event::COMMAND) return true;
    if (e.command == "quit") {
        if (replay_) replay_->SkipRest();
        window_.RequestClose();
    } else if (e.command == "open") {
        return OpenModel(e.argument, false, error);
    } else if (e.command == "reload") {
        if (modelPath_.empty()) {
            *error = "reload: the default scene is not read from a file";
            return false;
        }
        return OpenModel(modelPath_, true, error);
    }
    return true;
}

bool App::OpenModel(const std::string& path, bool keepView, std::string* error)
{
    Scene scene;
    std::string reason;
    message.clear();  // ReadModel leaves its warning here
    if (!ReadModel(path, &scene, &reason)) {
        *error = "cannot read " + path + ": " + reason;
        return false;
    }
    const ZtNvViewPoint view = host_->Navigator().GetViewPoint();
    ShowScene(&scene);
    SetupHost(host_->ViewWidth(), host_->ViewHeight());
    // A reload (the file changed on disk) keeps the user's view of it.
    if (keepView) host_->Navigator().SetViewPoint(view);
    modelPath_ = path;
    if (message.empty()) message = (keepView ? "reloaded " : "opened ") + path;
    RequestFrames(2);
    return true;
}

void App::RequestFrames(int count)
{
    if (framesToDraw_ < count) framesToDraw_ = count;
}

void App::Submit(Event event)
{
    if (!host_ || loading_) return;  // reading a model
    if (IsReplaying()) return;       // the log drives the navigator until it ends
    if (recorder_.IsOpen()) {
        event.time = Now() - recordStart_;
        recorder_.Write(event);
    }
    std::string error;
    if (!Execute(event, &error)) message = error;
    RequestFrames(2);
}

void App::ViewResized(int width, int height)
{
    RequestFrames(2);
    if (width <= 0 || height <= 0) return;  // minimised
    if (IsReplaying()) return;              // a replay keeps the log's view size
    Submit(Event::Command("size", std::to_string(width) + " " + std::to_string(height)));
}

void App::DrawFrame()
{
    const double start = ZtUTime::SystemClock(nullptr);
    int fw = 1, fh = 1;
    window_.FramebufferSize(&fw, &fh);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    renderer_.Draw(host_->MakeFrame(), fw, fh);
    window_.DrawControlsAndSwap();
    frameMilliseconds = (ZtUTime::SystemClock(nullptr) - start) * 1000.0;
}

int App::RunInteractive()
{
    const double replayStart = ZtUTime::SystemClock(nullptr);
    bool finished = false;
    while (!window_.ShouldClose()) {
        if (IsReplaying()) {
            // The replay runs at the pace of the log, on its own clock.
            window_.Poll();
            if (!replay_->Advance(ZtUTime::SystemClock(nullptr) - replayStart)) {
                replayFailed_ = replay_->Failed();
                if (replayFailed_) message = "the replay stopped at an error";
                Finish();
                finished = true;
                // From here on the user navigates on the system's clock; a
                // recording goes on from the replay's last moment.
                replay_->Stop();
                recordStart_ = Now() - replay_->Time();
                // The view takes the window's size again.
                int fw = 0, fh = 0;
                window_.FramebufferSize(&fw, &fh);
                if (fw > 0 && fh > 0) ViewResized(fw, fh);
            }
            RequestFrames(1);
        } else if (host_->IsTimeEventRequested() || framesToDraw_ > 0) {
            window_.Poll();
        } else {
            // At rest: nothing moves and nothing needs drawing, so wait.
            window_.Wait();
        }
        if (!IsReplaying() && host_->IsTimeEventRequested()) {
            // The time event the navigator asked for, once per frame.
            Event t;
            t.kind = Event::TIME;
            Submit(t);
        }
        if (host_->TakeRedrawRequest()) RequestFrames(1);
        if (framesToDraw_ > 0) {
            DrawFrame();
            --framesToDraw_;
        }
    }
    // Closed before the replay ended, or without one: the screenshot and
    // the viewpoint show the view at closing.
    if (!finished) Finish();
    if (replay_) replay_->Stop();
    return replayFailed_ ? 1 : 0;
}

}  // namespace viewer

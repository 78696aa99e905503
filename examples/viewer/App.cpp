#include "App.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#include "Gl.h"
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <imgui.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>

#include "Png.h"
#include "ztnav/ZtNvNavigator.h"
#include "ztutil/ZtUString.h"
#include "ztutil/ZtUTime.h"
#include "ztutil/ZtUXMLDOMStream.h"

namespace viewer {

namespace {

const char* kUsage =
    "usage: ztnav-viewer [options] [MODEL]\n"
    "\n"
    "Opens MODEL (any format the model importer reads: OBJ, STL, PLY, glTF,\n"
    "FBX, COLLADA, 3DS, ...) or, without one, the built-in default scene.\n"
    "\n"
    "  --record FILE        write every event given to the navigator to FILE\n"
    "  --replay FILE        play the events of FILE back on the replay's clock\n"
    "  --batch              no interaction: hidden window, replay at once, exit\n"
    "  --screenshot FILE    write the picture to FILE (PNG) after the replay\n"
    "  --screenshot-dir DIR where the replay's screenshot lines write their PNGs\n"
    "  --print-viewpoint    write the final viewpoint as XML to standard output\n"
    "  --info               print the scene's name, triangle count and box\n"
    "  --up x|y|z           the model's up axis (default y)\n"
    "  --size WxH           window size (default 1024x768)\n"
    "  --help               this text\n"
    "\n"
    "Exit status: 0 done, 1 failed, 2 wrong usage or log, 3 no window could be\n"
    "opened (no display).\n";

// Exit status when no window can be opened, so that scripts can fall back
// to a virtual display.
const int kNoWindow = 3;

App* FromWindow(GLFWwindow* window) { return static_cast<App*>(glfwGetWindowUserPointer(window)); }

void MouseButtonCallback(GLFWwindow* w, int button, int action, int mods) {
    FromWindow(w)->OnMouseButton(button, action, mods);
}
void CursorCallback(GLFWwindow* w, double x, double y) { FromWindow(w)->OnCursor(x, y); }
void ScrollCallback(GLFWwindow* w, double dx, double dy) { FromWindow(w)->OnScroll(dx, dy); }
void KeyCallback(GLFWwindow* w, int key, int scancode, int action, int mods) {
    FromWindow(w)->OnKey(key, scancode, action, mods);
}
void CharCallback(GLFWwindow* w, unsigned int c) {
    ImGui_ImplGlfw_CharCallback(w, c);
    FromWindow(w)->RequestFrames(2);
}
void FramebufferSizeCallback(GLFWwindow* w, int width, int height) {
    FromWindow(w)->OnFramebufferSize(width, height);
}
void RefreshCallback(GLFWwindow* w) { FromWindow(w)->RequestFrames(1); }
void FocusCallback(GLFWwindow* w, int focused) {
    ImGui_ImplGlfw_WindowFocusCallback(w, focused);
    FromWindow(w)->RequestFrames(2);
}
void EnterCallback(GLFWwindow* w, int entered) {
    ImGui_ImplGlfw_CursorEnterCallback(w, entered);
    FromWindow(w)->RequestFrames(2);
}

bool IsModifierKey(int key) {
    return key == GLFW_KEY_LEFT_SHIFT || key == GLFW_KEY_RIGHT_SHIFT || key == GLFW_KEY_LEFT_CONTROL ||
           key == GLFW_KEY_RIGHT_CONTROL;
}

// The host numbers the mouse buttons 1 (left), 2 (right) and 3 (middle);
// the default bindings use 1 and 2.
int HostButton(int glfwButton) {
    switch (glfwButton) {
        case GLFW_MOUSE_BUTTON_LEFT: return 1;
        case GLFW_MOUSE_BUTTON_RIGHT: return 2;
        case GLFW_MOUSE_BUTTON_MIDDLE: return 3;
        default: return glfwButton + 1;
    }
}

bool MakeDirectory(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    return mkdir(path.c_str(), 0777) == 0;
}

}  // namespace

int ParseOptions(int argc, char** argv, Options* o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](std::string* out) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "ztnav-viewer: %s needs a value\n", a.c_str());
                return false;
            }
            *out = argv[++i];
            return true;
        };
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return -1;
        } else if (a == "--record") {
            if (!value(&o->record)) return 2;
        } else if (a == "--replay") {
            if (!value(&o->replay)) return 2;
        } else if (a == "--screenshot") {
            if (!value(&o->screenshot)) return 2;
        } else if (a == "--screenshot-dir") {
            if (!value(&o->screenshotDir)) return 2;
        } else if (a == "--print-viewpoint") {
            o->printViewpoint = true;
        } else if (a == "--info") {
            o->printInfo = true;
        } else if (a == "--batch") {
            o->batch = true;
        } else if (a == "--up") {
            std::string axis;
            if (!value(&axis)) return 2;
            if (axis == "x") {
                o->up = ZtLVec3f(1.0, 0.0, 0.0);
            } else if (axis == "y") {
                o->up = ZtLVec3f(0.0, 1.0, 0.0);
            } else if (axis == "z") {
                o->up = ZtLVec3f(0.0, 0.0, 1.0);
            } else {
                std::fprintf(stderr, "ztnav-viewer: --up takes x, y or z\n");
                return 2;
            }
        } else if (a == "--size") {
            std::string size;
            if (!value(&size)) return 2;
            int w = 0, h = 0;
            char rest = 0;
            if (std::sscanf(size.c_str(), "%dx%d%c", &w, &h, &rest) != 2 || w < 16 || h < 16 || w > 8192 ||
                h > 8192) {
                std::fprintf(stderr, "ztnav-viewer: --size takes WIDTHxHEIGHT, e.g. 1024x768\n");
                return 2;
            }
            o->width = w;
            o->height = h;
        } else if (!a.empty() && a[0] == '-') {
            std::fprintf(stderr, "ztnav-viewer: unknown option %s\n%s", a.c_str(), kUsage);
            return 2;
        } else if (o->model.empty()) {
            o->model = a;
        } else {
            std::fprintf(stderr, "ztnav-viewer: one model at a time\n");
            return 2;
        }
    }
    if (o->batch && o->replay.empty() && o->screenshot.empty() && !o->printViewpoint && !o->printInfo) {
        std::fprintf(stderr, "ztnav-viewer: --batch does nothing without --replay, --screenshot, "
                             "--print-viewpoint or --info\n");
        return 2;
    }
    return 0;
}

App::App(const Options& options) : options_(options) {
    viewFilePath = "viewpoints.xml";
}

App::~App() { CloseWindow(); }

double App::ReplayClock(void* data) { return static_cast<App*>(data)->replayTime_; }

double App::Now() const { return ZtUTime::GetTimeOfDay().GetSeconds(); }

bool App::LoadScene() {
    if (options_.model.empty()) {
        scene_ = BuildDefaultScene();
        return true;
    }
    std::string reason;
    if (!LoadModel(options_.model, &scene_, &reason)) {
        std::fprintf(stderr, "ztnav-viewer: cannot read %s: %s; opening the default scene\n",
                     options_.model.c_str(), reason.c_str());
        scene_ = BuildDefaultScene();
        return false;
    }
    return true;
}

bool App::OpenWindow(std::string* error) {
    glfwSetErrorCallback([](int, const char* text) { std::fprintf(stderr, "ztnav-viewer: %s\n", text); });
    if (!glfwInit()) {
        *error = "cannot open a window (is there a display? without one, run it under xvfb-run)";
        return false;
    }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_VISIBLE, options_.batch ? GLFW_FALSE : GLFW_TRUE);
    const std::string title = "ztnav viewer - " + scene_.name;
    window_ = glfwCreateWindow(options_.width, options_.height, title.c_str(), nullptr, nullptr);
    if (!window_) {
        *error = "cannot create a window with an OpenGL 3.3 core context";
        glfwTerminate();
        return false;
    }
    glfwMakeContextCurrent(window_);
    glfwSwapInterval(1);
    glfwSetWindowUserPointer(window_, this);
    if (!renderer_.Init(error)) return false;

    if (!options_.batch) {
        IMGUI_CHECKVERSION();
        ImGui::CreateContext();
        ImGui::GetIO().IniFilename = nullptr;  // no settings file in the working directory
        ImGui::StyleColorsDark();
        // Our callbacks call the interface's first and then decide whether
        // the navigator gets the event.
        ImGui_ImplGlfw_InitForOpenGL(window_, false);
        ImGui_ImplOpenGL3_Init("#version 330 core");
        imgui_ = true;
        glfwSetMouseButtonCallback(window_, MouseButtonCallback);
        glfwSetCursorPosCallback(window_, CursorCallback);
        glfwSetScrollCallback(window_, ScrollCallback);
        glfwSetKeyCallback(window_, KeyCallback);
        glfwSetCharCallback(window_, CharCallback);
        glfwSetFramebufferSizeCallback(window_, FramebufferSizeCallback);
        glfwSetWindowRefreshCallback(window_, RefreshCallback);
        glfwSetWindowFocusCallback(window_, FocusCallback);
        glfwSetCursorEnterCallback(window_, EnterCallback);
    }
    return true;
}

void App::CloseWindow() {
    if (!window_) return;
    delete host_;
    host_ = nullptr;
    if (imgui_) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplGlfw_Shutdown();
        ImGui::DestroyContext();
        imgui_ = false;
    }
    renderer_.Shutdown();
    glfwDestroyWindow(window_);
    window_ = nullptr;
    glfwTerminate();
}

int App::Run() {
    LoadScene();
    if (!options_.replay.empty()) {
        std::string error;
        if (!log_.Load(options_.replay, &error)) {
            std::fprintf(stderr, "ztnav-viewer: %s\n", error.c_str());
            return 2;
        }
    }

    std::string error;
    if (!OpenWindow(&error)) {
        std::fprintf(stderr, "ztnav-viewer: %s\n", error.c_str());
        return kNoWindow;
    }
    renderer_.SetScene(scene_);

    // The view's size: the log's when replaying (so that the replay does
    // not depend on the screen it runs on), else the window's.
    int width = options_.width, height = options_.height;
    if (options_.replay.empty()) {
        glfwGetFramebufferSize(window_, &width, &height);
    } else {
        for (const Event& e : log_.events) {
            if (e.kind != Event::COMMAND) break;
            if (e.command == "size") {
                std::sscanf(e.argument.c_str(), "%d %d", &width, &height);
                break;
            }
        }
    }

    host_ = new Host(&renderer_);
    const std::vector<KeySet> keys = {
        {GLFW_KEY_W, GLFW_KEY_S, GLFW_KEY_A, GLFW_KEY_D, {"W", "S", "A", "D"}},
        {GLFW_KEY_UP, GLFW_KEY_DOWN, GLFW_KEY_LEFT, GLFW_KEY_RIGHT, {"up", "down", "left", "right"}}};
    host_->Setup(scene_, keys, options_.up, width, height);

    // Every command of the log is checked before anything runs.
    for (const Event& e : log_.events) {
        if (e.kind == Event::COMMAND && !host_->CheckCommand(e.command, e.argument, &error)) {
            std::fprintf(stderr, "ztnav-viewer: %s: %s\n", options_.replay.c_str(), error.c_str());
            return 2;
        }
    }
    if (!options_.screenshotDir.empty() && !MakeDirectory(options_.screenshotDir)) {
        std::fprintf(stderr, "ztnav-viewer: cannot make the directory %s\n", options_.screenshotDir.c_str());
        return 1;
    }

    if (!options_.record.empty()) {
        if (!recorder_.Open(options_.record, &error)) {
            std::fprintf(stderr, "ztnav-viewer: cannot write %s: %s\n", options_.record.c_str(), error.c_str());
            return 1;
        }
        recordStart_ = Now();
        Event size = Event::Command("size", std::to_string(width) + " " + std::to_string(height));
        recorder_.Write(size);
    }

    if (!options_.replay.empty()) {
        // A visible replay shows the log's view in a window of its size.
        if (!options_.batch) glfwSetWindowSize(window_, width, height);
        // From here on every moment the library reads is the replay's.
        replaying_ = true;
        replayTime_ = 0.0;
        ZtUTime::SetClock(&App::ReplayClock, this);
    }

    const int status = options_.batch ? RunBatch() : RunInteractive();
    ZtUTime::SetClock(nullptr, nullptr);
    if (!recorder_.Close()) {
        std::fprintf(stderr, "ztnav-viewer: writing %s failed\n", options_.record.c_str());
        return status ? status : 1;
    }
    return status;
}

int App::RunBatch() {
    if (replaying_) {
        while (AdvanceReplay(1e300)) {
        }
        replaying_ = false;
    }
    if (replayFailed_) return 1;
    Finish();
    return replayFailed_ ? 1 : 0;
}

void App::Finish() {
    // Replay is over: nothing may go on moving on the replay's clock.
    host_->Navigator().StopAnimation();
    if (!options_.screenshot.empty() && !TakeScreenshot(options_.screenshot)) replayFailed_ = true;
    if (options_.printInfo) {
        const ZtLBox3f& b = scene_.box;
        std::printf("scene %s: %zu triangles, box (%.9g %.9g %.9g) (%.9g %.9g %.9g)\n", scene_.name.c_str(),
                    scene_.TriangleCount(), b.GetMin().x, b.GetMin().y, b.GetMin().z, b.GetMax().x,
                    b.GetMax().y, b.GetMax().z);
    }
    if (options_.printViewpoint) {
        ZtUXMLDOMStream stream(ZtUXMLDOMStream::MODE_WRITE);
        ZtNvViewPoint vp = host_->Navigator().GetViewPoint();
        vp.SerialiseXML(&stream);
        ZtUString text;
        stream.SaveToString(&text);
        std::fputs(text.GetString(), stdout);
        if (text.GetLength() && text.GetString()[text.GetLength() - 1] != '\n') std::fputc('\n', stdout);
    }
    std::fflush(stdout);
}

bool App::TakeScreenshot(const std::string& path) {
    std::vector<unsigned char> rgb;
    const int w = host_->ViewWidth(), h = host_->ViewHeight();
    if (!renderer_.Capture(host_->MakeFrame(), w, h, &rgb) || !WritePng(path, w, h, rgb)) {
        std::fprintf(stderr, "ztnav-viewer: cannot write the screenshot %s\n", path.c_str());
        return false;
    }
    return true;
}

bool App::DeliverLogEvent(const Event& e) {
    if (e.kind == Event::COMMAND && e.command == "wait") return true;
    // Recording a replay writes what reached the navigator, its time events
    // included, on the replay's clock.
    if (recorder_.IsOpen() && !(e.kind == Event::COMMAND && e.command == "screenshot")) recorder_.Write(e);
    if (e.kind == Event::COMMAND && e.command == "screenshot") {
        if (options_.screenshotDir.empty()) return true;
        const std::string path = options_.screenshotDir + "/" + e.argument + ".png";
        if (!TakeScreenshot(path)) return false;
        if (options_.batch) std::fprintf(stderr, "wrote %s\n", path.c_str());
        return true;
    }
    std::string error;
    if (!host_->Apply(e, &error)) {
        std::fprintf(stderr, "ztnav-viewer: %s\n", error.c_str());
        return false;
    }
    return true;
}

bool App::AdvanceReplay(double until) {
    // Events and virtual frames in time order. A frame delivers a time event
    // when the navigator has asked for one, as a live viewer's next frame
    // does; at equal times the log's event comes first.
    while (logIndex_ < log_.events.size()) {
        const Event& e = log_.events[logIndex_];
        if (log_.frameRate > 0.0) {
            const double frame = static_cast<double>(frameIndex_) / log_.frameRate;
            if (frame < e.time) {
                if (frame > until) return true;
                if (host_->IsTimeEventRequested()) {
                    replayTime_ = frame;
                    Event t;
                    t.kind = Event::TIME;
                    t.time = frame;
                    DeliverLogEvent(t);
                    ++frameIndex_;
                } else {
                    // Nothing asked for: skip ahead to the frame of the event.
                    const long next = static_cast<long>(std::ceil(e.time * log_.frameRate));
                    frameIndex_ = next > frameIndex_ ? next : frameIndex_ + 1;
                }
                continue;
            }
        }
        if (e.time > until) return true;
        replayTime_ = e.time;
        ++logIndex_;
        if (!DeliverLogEvent(e)) {
            replayFailed_ = true;
            return false;
        }
    }
    return false;
}

unsigned char App::CurrentModifier() const {
    // Bit 0: Shift, the faster gear. Bit 1: Ctrl, the alternative bindings.
    // Read from the key state, which already holds the key of the event
    // being handled.
    unsigned char m = 0;
    if (glfwGetKey(window_, GLFW_KEY_LEFT_SHIFT) == GLFW_PRESS || glfwGetKey(window_, GLFW_KEY_RIGHT_SHIFT) == GLFW_PRESS) {
        m |= 1;
    }
    if (glfwGetKey(window_, GLFW_KEY_LEFT_CONTROL) == GLFW_PRESS ||
        glfwGetKey(window_, GLFW_KEY_RIGHT_CONTROL) == GLFW_PRESS) {
        m |= 2;
    }
    return m;
}

ZtLPos2f App::CursorPosition() const {
    // Window coordinates have y down from the top left; the navigator wants
    // fractions of the view with y up from the bottom left.
    double x = 0.0, y = 0.0;
    int w = 1, h = 1;
    glfwGetCursorPos(window_, &x, &y);
    glfwGetWindowSize(window_, &w, &h);
    if (w <= 0) w = 1;
    if (h <= 0) h = 1;
    return ZtLPos2f(x / w, 1.0 - y / h);
}

bool App::IsOverControls() const {
    // Decided from where the controls were drawn rather than from the
    // interface's own flag, which still describes the pointer of the last
    // frame when a move and a press arrive together.
    if (!imgui_) return false;
    if (ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId) || ImGui::IsAnyItemActive()) return true;
    double x = 0.0, y = 0.0;
    glfwGetCursorPos(window_, &x, &y);
    for (const auto& r : controlRects) {
        if (x >= r[0] && x < r[2] && y >= r[1] && y < r[3]) return true;
    }
    return false;
}

void App::RequestFrames(int count) {
    if (framesToDraw_ < count) framesToDraw_ = count;
}

void App::Submit(Event event) {
    if (replaying_) return;  // the log drives the navigator until it ends
    if (recorder_.IsOpen()) {
        event.time = Now() - recordStart_;
        recorder_.Write(event);
    }
    std::string error;
    if (!host_->Apply(event, &error)) message = error;
    RequestFrames(2);
}

void App::OnMouseButton(int button, int action, int mods) {
    ImGui_ImplGlfw_MouseButtonCallback(window_, button, action, mods);
    RequestFrames(2);
    const int b = HostButton(button);
    Event e;
    e.modifier = CurrentModifier();
    e.value = b;
    const ZtLPos2f p = CursorPosition();
    e.x = p.x;
    e.y = p.y;
    if (action == GLFW_PRESS) {
        // A press on the controls belongs to them.
        if (IsOverControls()) return;
        buttonsDown_.insert(b);
        e.kind = Event::MOUSE_DOWN;
        Submit(e);
    } else if (action == GLFW_RELEASE && buttonsDown_.erase(b)) {
        e.kind = Event::MOUSE_UP;
        Submit(e);
    }
}

void App::OnCursor(double, double) {
    // Moves matter to the navigator only while one of its buttons is held.
    RequestFrames(2);
    if (buttonsDown_.empty()) return;
    Event e;
    e.kind = Event::MOUSE_DRAG;
    e.modifier = CurrentModifier();
    const ZtLPos2f p = CursorPosition();
    e.x = p.x;
    e.y = p.y;
    Submit(e);
}

void App::OnScroll(double dx, double dy) {
    ImGui_ImplGlfw_ScrollCallback(window_, dx, dy);
    RequestFrames(2);
    if (IsOverControls() || dy == 0.0) return;
    Event e;
    e.kind = Event::WHEEL;
    e.modifier = CurrentModifier();
    const ZtLPos2f p = CursorPosition();
    e.x = p.x;
    e.y = p.y;
    e.value = 0;
    // Wheel up (away from the user) zooms in.
    e.delta = dy * host_->wheelStep;
    Submit(e);
}

void App::OnKey(int key, int scancode, int action, int mods) {
    ImGui_ImplGlfw_KeyCallback(window_, key, scancode, action, mods);
    RequestFrames(2);
    if (key == GLFW_KEY_UNKNOWN || key < 0 || key > 65535) return;
    if (IsModifierKey(key)) {
        // A modifier pressed or released during a held gesture reaches the
        // navigator at once, so that it can switch to the driver bound to the
        // new modifier.
        const unsigned char m = CurrentModifier();
        if (m == modifier_) return;
        modifier_ = m;
        Event e;
        e.modifier = m;
        if (!buttonsDown_.empty()) {
            e.kind = Event::MOUSE_DRAG;
            const ZtLPos2f p = CursorPosition();
            e.x = p.x;
            e.y = p.y;
            Submit(e);
        } else if (!keysDown_.empty()) {
            e.kind = Event::KEY_REPEAT;
            Submit(e);
        }
        return;
    }
    Event e;
    e.modifier = CurrentModifier();
    e.value = key;
    if (action == GLFW_PRESS) {
        // Typing into a text field of the controls is not navigation.
        if (ImGui::GetIO().WantCaptureKeyboard) return;
        if (key == GLFW_KEY_ESCAPE) {
            Submit(Event::Command("stop"));
            return;
        }
        if (key == GLFW_KEY_Q && (CurrentModifier() & 2)) {
            glfwSetWindowShouldClose(window_, GLFW_TRUE);
            return;
        }
        keysDown_.insert(key);
        e.kind = Event::KEY_DOWN;
        Submit(e);
    } else if (action == GLFW_REPEAT) {
        if (!keysDown_.count(key)) return;
        e.kind = Event::KEY_REPEAT;
        Submit(e);
    } else if (action == GLFW_RELEASE && keysDown_.erase(key)) {
        e.kind = Event::KEY_UP;
        Submit(e);
    }
}

void App::OnFramebufferSize(int width, int height) {
    RequestFrames(2);
    if (width <= 0 || height <= 0) return;  // minimised
    if (replaying_) return;                 // a replay keeps the log's view size
    Submit(Event::Command("size", std::to_string(width) + " " + std::to_string(height)));
}

void App::DrawFrame() {
    const double start = ZtUTime::SystemClock(nullptr);
    int fw = 1, fh = 1;
    glfwGetFramebufferSize(window_, &fw, &fh);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    renderer_.Draw(host_->MakeFrame(), fw, fh);
    if (imgui_) {
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplGlfw_NewFrame();
        ImGui::NewFrame();
        DrawControls(*this);
        ImGui::Render();
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    }
    glfwSwapBuffers(window_);
    frameMilliseconds = (ZtUTime::SystemClock(nullptr) - start) * 1000.0;
}

int App::RunInteractive() {
    const double replayStart = ZtUTime::SystemClock(nullptr);
    bool finished = false;
    while (!glfwWindowShouldClose(window_)) {
        if (replaying_) {
            // The replay runs at the pace of the log, on its own clock.
            glfwPollEvents();
            if (!AdvanceReplay(ZtUTime::SystemClock(nullptr) - replayStart)) {
                if (replayFailed_) message = "the replay stopped at an error";
                Finish();
                finished = true;
                // From here on the user navigates on the system's clock; a
                // recording goes on from the replay's last moment.
                replaying_ = false;
                ZtUTime::SetClock(nullptr, nullptr);
                recordStart_ = Now() - replayTime_;
                // The view takes the window's size again.
                int fw = 0, fh = 0;
                glfwGetFramebufferSize(window_, &fw, &fh);
                if (fw > 0 && fh > 0) OnFramebufferSize(fw, fh);
            }
            RequestFrames(1);
        } else if (host_->IsTimeEventRequested() || framesToDraw_ > 0) {
            glfwPollEvents();
        } else {
            // At rest: nothing moves and nothing needs drawing, so wait.
            glfwWaitEvents();
        }
        if (!replaying_ && host_->IsTimeEventRequested()) {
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
    if (replaying_) {
        ZtUTime::SetClock(nullptr, nullptr);
        replaying_ = false;
    }
    return replayFailed_ ? 1 : 0;
}

}  // namespace viewer

#include "Window.h"

#include <cstdio>

#include "Gl.h"
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include "App.h"
#include "Renderer.h"

namespace viewer {

namespace {

Window* FromWindow(GLFWwindow* window)
{
    return static_cast<Window*>(glfwGetWindowUserPointer(window));
}

void MouseButtonCallback(GLFWwindow* w, int button, int action, int mods)
{
    FromWindow(w)->OnMouseButton(button, action, mods);
}
void CursorCallback(GLFWwindow* w, double x, double y) { FromWindow(w)->OnCursor(x, y); }
void ScrollCallback(GLFWwindow* w, double dx, double dy) { FromWindow(w)->OnScroll(dx, dy); }
void KeyCallback(GLFWwindow* w, int key, int scancode, int action, int mods)
{
    FromWindow(w)->OnKey(key, scancode, action, mods);
}
void CharCallback(GLFWwindow* w, unsigned int c)
{
    ImGui_ImplGlfw_CharCallback(w, c);
    FromWindow(w)->RequestFrames(2);
}
void FramebufferSizeCallback(GLFWwindow* w, int width, int height)
{
    FromWindow(w)->OnFramebufferSize(width, height);
}
void RefreshCallback(GLFWwindow* w) { FromWindow(w)->RequestFrames(1); }
void FocusCallback(GLFWwindow* w, int focused)
{
    ImGui_ImplGlfw_WindowFocusCallback(w, focused);
    FromWindow(w)->RequestFrames(2);
}
void DropCallback(GLFWwindow* w, int count, const char** paths)
{
    FromWindow(w)->OnDrop(count, paths);
}
void EnterCallback(GLFWwindow* w, int entered)
{
    ImGui_ImplGlfw_CursorEnterCallback(w, entered);
    FromWindow(w)->RequestFrames(2);
}

bool IsModifierKey(int key)
{
    return key == GLFW_KEY_LEFT_SHIFT || key == GLFW_KEY_RIGHT_SHIFT ||
           key == GLFW_KEY_LEFT_CONTROL || key == GLFW_KEY_RIGHT_CONTROL;
}

// The host numbers the mouse buttons 1 (left), 2 (right) and 3 (middle);
// the default bindings use 1 and 2.
int HostButton(int glfwButton)
{
    switch (glfwButton) {
    case GLFW_MOUSE_BUTTON_LEFT: return 1;
    case GLFW_MOUSE_BUTTON_RIGHT: return 2;
    case GLFW_MOUSE_BUTTON_MIDDLE: return 3;
    default: return glfwButton + 1;
    }
}

}  // namespace

Window::Window(App& app)
    : app_(app)
{
}

std::vector<KeySet> Window::MovementKeys()
{
    return {{GLFW_KEY_W, GLFW_KEY_S, GLFW_KEY_A, GLFW_KEY_D, {"W", "S", "A", "D"}},
            {GLFW_KEY_UP,
             GLFW_KEY_DOWN,
             GLFW_KEY_LEFT,
             GLFW_KEY_RIGHT,
             {"up", "down", "left", "right"}}};
}

Window::~Window()
{
    StopControls();
    Close();
}

bool Window::Open(int width, int height, const std::string& title, bool visible, std::string* error)
{
    glfwSetErrorCallback(
        [](int, const char* text) { std::fprintf(stderr, "ztnav-viewer: %s\n", text); });
    if (!glfwInit()) {
        *error = "cannot open a window (is there a display? without one, run it under xvfb-run)";
        return false;
    }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_VISIBLE, visible ? GLFW_TRUE : GLFW_FALSE);
    // Multisampled as the screenshots are (Renderer::kSamples).
    glfwWindowHint(GLFW_SAMPLES, Renderer::kSamples);
    window_ = glfwCreateWindow(width, height, title.c_str(), nullptr, nullptr);
    if (!window_) {
        *error = "cannot create a window with an OpenGL 3.3 core context";
        glfwTerminate();
        return false;
    }
    glfwMakeContextCurrent(window_);
    glfwSwapInterval(1);
    glfwSetWindowUserPointer(window_, this);
    return true;
}

void Window::StartControls(bool input)
{
    if (!window_ || controls_) return;
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // no settings file in the working directory
    ImGui::StyleColorsDark();
    // Our callbacks call the interface's first and then decide whether
    // the navigator gets the event.
    ImGui_ImplGlfw_InitForOpenGL(window_, false);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    controls_ = true;
    if (!input) return;
    glfwSetMouseButtonCallback(window_, MouseButtonCallback);
    glfwSetCursorPosCallback(window_, CursorCallback);
    glfwSetScrollCallback(window_, ScrollCallback);
    glfwSetKeyCallback(window_, KeyCallback);
    glfwSetCharCallback(window_, CharCallback);
    glfwSetFramebufferSizeCallback(window_, FramebufferSizeCallback);
    glfwSetWindowRefreshCallback(window_, RefreshCallback);
    glfwSetWindowFocusCallback(window_, FocusCallback);
    glfwSetCursorEnterCallback(window_, EnterCallback);
    glfwSetDropCallback(window_, DropCallback);
}

void Window::StopControls()
{
    if (!controls_) return;
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplGlfw_Shutdown();
    ImGui::DestroyContext();
    controls_ = false;
}

void Window::Close()
{
    if (!window_) return;
    glfwDestroyWindow(window_);
    window_ = nullptr;
    glfwTerminate();
}

bool Window::ShouldClose() const { return glfwWindowShouldClose(window_); }
void Window::RequestClose() { glfwSetWindowShouldClose(window_, GLFW_TRUE); }
void Window::Poll() { glfwPollEvents(); }
void Window::Wait() { glfwWaitEvents(); }
void Window::FramebufferSize(int* width, int* height) const
{
    glfwGetFramebufferSize(window_, width, height);
}
void Window::SetSize(int width, int height) { glfwSetWindowSize(window_, width, height); }

void Window::DrawControlsAndSwap()
{
    if (controls_) {
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplGlfw_NewFrame();
        ImGui::NewFrame();
        DrawControls(app_);
        ImGui::Render();
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    }
    glfwSwapBuffers(window_);
}

void Window::DrawLoadingAndSwap(const std::string& what, double fraction)
{
    if (controls_) {
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplGlfw_NewFrame();
        ImGui::NewFrame();
        DrawLoading(what, fraction);
        ImGui::Render();
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    }
    glfwSwapBuffers(window_);
}

void Window::DrawControlsInto(int width, int height)
{
    if (!controls_) return;
    // Windows that fit their contents find their size over the first frames
    // they are drawn in: a few frames are laid out, the last one drawn.
    for (int pass = 0; pass < 3; ++pass) {
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplGlfw_NewFrame();
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
        io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
        ImGui::NewFrame();
        DrawControls(app_);
        ImGui::Render();
    }
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void Window::SetTitle(const std::string& title)
{
    if (window_) glfwSetWindowTitle(window_, title.c_str());
}

unsigned char Window::CurrentModifier() const
{
    // Bit 0: Shift, the faster gear. Bit 1: Ctrl, the alternative bindings.
    // Read from the key state, which already holds the key of the event
    // being handled.
    unsigned char m = 0;
    if (glfwGetKey(window_, GLFW_KEY_LEFT_SHIFT) == GLFW_PRESS ||
        glfwGetKey(window_, GLFW_KEY_RIGHT_SHIFT) == GLFW_PRESS) {
        m |= 1;
    }
    if (glfwGetKey(window_, GLFW_KEY_LEFT_CONTROL) == GLFW_PRESS ||
        glfwGetKey(window_, GLFW_KEY_RIGHT_CONTROL) == GLFW_PRESS) {
        m |= 2;
    }
    return m;
}

ZtLPos2f Window::CursorPosition() const
{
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

bool Window::IsOverControls() const
{
    // Decided from where the controls were drawn rather than from the
    // interface's own flag, which still describes the pointer of the last
    // frame when a move and a press arrive together.
    if (!controls_) return false;
    if (ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId) || ImGui::IsAnyItemActive()) return true;
    double x = 0.0, y = 0.0;
    glfwGetCursorPos(window_, &x, &y);
    for (const auto& r : app_.controlRects) {
        if (x >= r[0] && x < r[2] && y >= r[1] && y < r[3]) return true;
    }
    return false;
}

void Window::OnMouseButton(int button, int action, int mods)
{
    ImGui_ImplGlfw_MouseButtonCallback(window_, button, action, mods);
    app_.RequestFrames(2);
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
        app_.Submit(e);
    } else if (action == GLFW_RELEASE && buttonsDown_.erase(b)) {
        e.kind = Event::MOUSE_UP;
        app_.Submit(e);
    }
}

void Window::OnCursor(double, double)
{
    // Moves matter to the navigator only while one of its buttons is held.
    app_.RequestFrames(2);
    if (buttonsDown_.empty()) return;
    Event e;
    e.kind = Event::MOUSE_DRAG;
    e.modifier = CurrentModifier();
    const ZtLPos2f p = CursorPosition();
    e.x = p.x;
    e.y = p.y;
    app_.Submit(e);
}

void Window::OnScroll(double dx, double dy)
{
    ImGui_ImplGlfw_ScrollCallback(window_, dx, dy);
    app_.RequestFrames(2);
    if (IsOverControls() || dy == 0.0) return;
    Event e;
    e.kind = Event::WHEEL;
    e.modifier = CurrentModifier();
    const ZtLPos2f p = CursorPosition();
    e.x = p.x;
    e.y = p.y;
    e.value = 0;
    // Wheel up (away from the user) zooms in.
    e.delta = dy * app_.GetHost().wheelStep;
    app_.Submit(e);
}

void Window::OnKey(int key, int scancode, int action, int mods)
{
    ImGui_ImplGlfw_KeyCallback(window_, key, scancode, action, mods);
    app_.RequestFrames(2);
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
            app_.Submit(e);
        } else if (!keysDown_.empty()) {
            e.kind = Event::KEY_REPEAT;
            app_.Submit(e);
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
            app_.Submit(Event::Command("stop"));
            return;
        }
        if (key == GLFW_KEY_F5) {
            app_.Submit(Event::Command("reload"));
            return;
        }
        if (key == GLFW_KEY_Q && (CurrentModifier() & 2)) {
            glfwSetWindowShouldClose(window_, GLFW_TRUE);
            return;
        }
        // The number keys, of the top row or the keypad, without a
        // modifier: View all and the standard views.
        const int digit = key >= GLFW_KEY_0 && key <= GLFW_KEY_9         ? key - GLFW_KEY_0
                          : key >= GLFW_KEY_KP_0 && key <= GLFW_KEY_KP_9 ? key - GLFW_KEY_KP_0
                                                                         : -1;
        if (digit >= 0 && CurrentModifier() == 0) {
            const char name = static_cast<char>('0' + digit);
            if (name == Host::kViewAllKey) {
                app_.Submit(Event::Command("viewall"));
                return;
            }
            for (const Host::StandardView& v : Host::StandardViews()) {
                if (v.key == name) {
                    app_.Submit(Event::Command("view", v.name));
                    return;
                }
            }
        }
        keysDown_.insert(key);
        e.kind = Event::KEY_DOWN;
        app_.Submit(e);
    } else if (action == GLFW_REPEAT) {
        if (!keysDown_.count(key)) return;
        e.kind = Event::KEY_REPEAT;
        app_.Submit(e);
    } else if (action == GLFW_RELEASE && keysDown_.erase(key)) {
        e.kind = Event::KEY_UP;
        app_.Submit(e);
    }
}

void Window::OnDrop(int count, const char** paths)
{
    // One model at a time: the first file dropped.
    if (count > 0 && paths[0]) app_.Submit(Event::Command("open", paths[0]));
}

void Window::OnFramebufferSize(int width, int height) { app_.ViewResized(width, height); }

void Window::RequestFrames(int count) { app_.RequestFrames(count); }

}  // namespace viewer

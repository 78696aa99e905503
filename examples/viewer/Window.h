// The viewer's window: a GLFW window with an OpenGL 3.3 core context and,
// when interactive, the controls' Dear ImGui context. Its input callbacks
// turn presses, moves, wheel steps and keys into navigator events (Event)
// and hand them to the App, which records and executes them:
//
//  - mouse buttons numbered 1 (left), 2 (right), 3 (middle); positions as
//    fractions of the view with y up;
//  - the modifier mask read from the keys' state: bit 0 Shift (the faster
//    gear), bit 1 Ctrl (the alternative bindings); a changed modifier during
//    a held gesture is passed on at once (a drag, or a key repeat) so that
//    the navigator can switch to the driver bound to the new modifier;
//  - presses on the controls, and keys typed into their text fields, belong
//    to the controls; a release goes to the navigator only when its press
//    did;
//  - Esc submits `stop`, F5 `reload`, Ctrl+Q closes the window;
//  - a file dropped on the window submits `open FILE`.
#ifndef ZTNAV_VIEWER_WINDOW_H
#define ZTNAV_VIEWER_WINDOW_H

#include <set>
#include <string>
#include <vector>

#include "Host.h"
#include "ztlinear/ZtLVec2f.h"

struct GLFWwindow;

namespace viewer {

class App;

class Window
{
public:
    explicit Window(App& app);
    ~Window();

    // The movement keys in the window system's codes: W/S/A/D, then the
    // arrows.
    static std::vector<KeySet> MovementKeys();

    // Opens the window, hidden unless `visible`, with its GL context current.
    // On failure returns false with a one-line reason.
    bool Open(int width, int height, const std::string& title, bool visible, std::string* error);
    // Sets up the controls' context and, with `input`, the input callbacks
    // (a batch run takes no input but may draw the controls on its
    // screenshots).
    void StartControls(bool input = true);
    // Ends the controls' context; the GL context is still current after.
    void StopControls();
    // Destroys the window and its GL context.
    void Close();
    bool IsOpen() const { return window_ != nullptr; }

    bool ShouldClose() const;
    // The loop ends at its next turn.
    void RequestClose();
    // Handles pending window events, or waits for one.
    void Poll();
    void Wait();
    void FramebufferSize(int* width, int* height) const;
    void SetSize(int width, int height);
    // Draws the controls over the picture (when started) and shows it.
    void DrawControlsAndSwap();
    // Draws a progress bar (fraction 0 to 1, labelled `what`) over the
    // picture (when the controls are started) and shows it.
    void DrawLoadingAndSwap(const std::string& what, double fraction);
    void SetTitle(const std::string& title);
    // Draws the controls into the bound framebuffer of width x height (a
    // screenshot's), when started.
    void DrawControlsInto(int width, int height);

    // Whether a press at the cursor belongs to the controls.
    bool IsOverControls() const;

    // Input, from the GLFW callbacks (static trampolines in Window.cpp).
    void OnMouseButton(int button, int action, int mods);
    void OnCursor(double x, double y);
    void OnScroll(double dx, double dy);
    void OnKey(int key, int scancode, int action, int mods);
    void OnFramebufferSize(int width, int height);
    // Files dropped on the window: the first is opened.
    void OnDrop(int count, const char** paths);
    // Other window events (typing, focus, exposure) only ask for frames.
    void RequestFrames(int count);

private:
    unsigned char CurrentModifier() const;
    ZtLPos2f CursorPosition() const;

    App& app_;
    GLFWwindow* window_ = nullptr;
    bool controls_ = false;
    std::set<int> buttonsDown_;  // buttons whose press went to the navigator
    std::set<int> keysDown_;     // keys whose press went to the navigator
    unsigned char modifier_ = 0;
};

}  // namespace viewer

#endif

// The viewer application: the window, the event loop, the controls,
// recording and replay.
#ifndef ZTNAV_VIEWER_APP_H
#define ZTNAV_VIEWER_APP_H

#include <array>
#include <set>
#include <string>
#include <vector>

#include "EventLog.h"
#include "Host.h"
#include "Renderer.h"
#include "Scene.h"

struct GLFWwindow;

namespace viewer {

struct Options {
    std::string model;          // empty: the default scene
    std::string record;         // --record FILE
    std::string replay;         // --replay FILE
    std::string screenshot;     // --screenshot FILE.png
    std::string screenshotDir;  // --screenshot-dir DIR
    bool printViewpoint = false;
    bool printInfo = false;
    bool batch = false;  // no interaction: run the replay at once and exit
    ZtLVec3f up = ZtLVec3f(0.0, 1.0, 0.0);
    int width = 1024;
    int height = 768;
};

// Parses the command line. Returns 0 to go on, -1 when the usage was asked
// for and printed (exit successfully), otherwise the exit status after the
// reason was printed.
int ParseOptions(int argc, char** argv, Options* options);

class App {
public:
    explicit App(const Options& options);
    ~App();

    // Runs the viewer; returns the process exit status.
    int Run();

    // Everything the window and the controls do goes through here: the
    // event is recorded when recording and then executed. Errors go to the
    // status line.
    void Submit(Event event);

    // The controls (Ui.cpp) read and change these.
    Host& GetHost() { return *host_; }
    std::string message;       // shown in the status line
    std::string viewFilePath;  // saved viewpoints file of the controls
    double frameMilliseconds = 0.0;
    bool showHelp = true;
    bool showSettings = true;
    bool showViews = false;
    // Where the control windows were drawn last (x0, y0, x1, y1 in window
    // coordinates).
    std::vector<std::array<float, 4>> controlRects;
    // Whether a press at the cursor belongs to the controls.
    bool IsOverControls() const;

    // GLFW callbacks (static trampolines in App.cpp).
    void OnMouseButton(int button, int action, int mods);
    void OnCursor(double x, double y);
    void OnScroll(double dx, double dy);
    void OnKey(int key, int scancode, int action, int mods);
    void OnFramebufferSize(int width, int height);
    void RequestFrames(int count);

private:
    bool OpenWindow(std::string* error);
    void CloseWindow();
    bool LoadScene();
    int RunBatch();
    int RunInteractive();
    void DrawFrame();
    // Replay: delivers the log's events and the virtual frames up to
    // `until` seconds of log time; returns false when the log is done.
    bool AdvanceReplay(double until);
    bool DeliverLogEvent(const Event& event);
    bool TakeScreenshot(const std::string& path);
    void Finish();
    unsigned char CurrentModifier() const;
    ZtLPos2f CursorPosition() const;
    double Now() const;

    static double ReplayClock(void* data);

    Options options_;
    GLFWwindow* window_ = nullptr;
    bool imgui_ = false;
    Renderer renderer_;
    Host* host_ = nullptr;
    Scene scene_;
    Recorder recorder_;
    double recordStart_ = 0.0;

    EventLog log_;
    size_t logIndex_ = 0;
    long frameIndex_ = 0;
    double replayTime_ = 0.0;  // the virtual clock while replaying
    bool replaying_ = false;
    bool replayFailed_ = false;

    std::set<int> buttonsDown_;  // buttons whose press went to the navigator
    std::set<int> keysDown_;     // keys whose press went to the navigator
    unsigned char modifier_ = 0;
    int framesToDraw_ = 2;
};

// The controls: tool bar, settings, saved viewpoints, help, status line.
void DrawControls(App& app);

}  // namespace viewer

#endif

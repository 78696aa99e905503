// The viewer application: the loop that ties the window (Window.h), the
// renderer, the host (Host.h), recording and replay (Replay.h) together,
// and the controls (Ui.cpp). The command line is Options.h.
#ifndef ZTNAV_VIEWER_APP_H
#define ZTNAV_VIEWER_APP_H

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "EventLog.h"
#include "Host.h"
#include "Options.h"
#include "Renderer.h"
#include "Replay.h"
#include "Scene.h"
#include "Window.h"

namespace viewer {

class App
{
public:
    explicit App(const Options& options);
    ~App();

    // Runs the viewer; returns the process exit status.
    int Run();

    // Everything the window and the controls do goes through here: the
    // event is recorded when recording and then executed. Errors go to the
    // status line. Ignored while a replay drives the navigator.
    void Submit(Event event);
    // The view's size changed to width x height pixels (a replay keeps the
    // log's).
    void ViewResized(int width, int height);
    // Draws at least `count` more frames.
    void RequestFrames(int count);

    // The controls (Ui.cpp) read and change these.
    Host& GetHost() { return *host_; }
    std::string message;       // shown in the status line
    std::string viewFilePath;  // saved viewpoints file of the controls
    double frameMilliseconds = 0.0;
    float toolBarHeight = 0.0f;  // as the tool bar was drawn last
    bool showHelp = true;
    bool showSettings = true;
    bool showViews = false;
    // Where the control windows were drawn last (x0, y0, x1, y1 in window
    // coordinates), for routing the next press.
    std::vector<std::array<float, 4>> controlRects;

private:
    // Reads a model, showing the progress in the window unless in batch.
    // On failure returns false with the reason.
    bool ReadModel(const std::string& path, Scene* scene, std::string* reason);
    static bool LoadingProgress(double fraction, const char* stage, void* data);
    // Gives the scene to the renderer and keeps it as scene_.
    void ShowScene(Scene* scene);
    // Gives scene_ to the host for a view of width x height (it builds the
    // scene's rays from the arrays) and frees the arrays.
    void SetupHost(int width, int height);
    // Reads the model at `path` and shows it from its home view, or with
    // `keepView` from the current one. On failure keeps the scene and
    // returns false with the reason.
    bool OpenModel(const std::string& path, bool keepView, std::string* error);
    int RunBatch();
    int RunInteractive();
    void DrawFrame();
    bool IsReplaying() const { return replay_ && replay_->IsRunning(); }
    // A replayed event: recorded when recording, a screenshot line taken,
    // everything else executed by the host.
    bool DeliverLogEvent(const Event& event);
    static bool DeliverLogEvent(const Event& event, void* data);
    // Executes an event of the window, the controls or a replay: the host's
    // part, then the viewer's own commands (quit).
    bool Execute(const Event& event, std::string* error);
    bool TakeScreenshot(const std::string& path);
    // The controls over a screenshot (--ui).
    static void DrawUi(int width, int height, void* data);
    void Finish();
    double Now() const;

    // The renderer's depth image as the host's distance source.
    static bool RenderedDistance(const ZtNvCamera& eye, ZtNvNavBase::DistanceType type,
                                 const ZtLBox2f& region, int viewWidth, int viewHeight,
                                 double* distance, void* data);

    Options options_;
    Window window_;
    Renderer renderer_;
    std::unique_ptr<Host> host_;
    Scene scene_;
    Recorder recorder_;
    double recordStart_ = 0.0;

    EventLog log_;
    std::unique_ptr<Replay> replay_;
    bool replayFailed_ = false;
    int framesToDraw_ = 2;
    std::string modelPath_;           // the shown model's file; empty: the default scene
    bool loading_ = false;            // a model is being read
    std::string loadingName_;         // the file being read, for the progress bar
    double lastProgressDraw_ = -1.0;  // when the bar was drawn last
};

// The controls: tool bar, settings, saved viewpoints, help, status line.
void DrawControls(App& app);
// A model being read: `what` over a progress bar (fraction 0 to 1).
void DrawLoading(const std::string& what, double fraction);

}  // namespace viewer

#endif

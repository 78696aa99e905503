// The controls: a tool bar with every navigator tool, the view corrections,
// the standard views, the transition time and the inertia, the switches of
// the zoom to the cursor, the picked orbit centre and walking (collision,
// gravity, crouching; the status line shows the last three beside the walk
// tool), its items wrapping onto as many rows as the window's width needs;
// settings, saved viewpoints, the help panel with the current tool's
// bindings (read from the navigator's tables) and the status line. Settings
// and help start collapsed to their titles, so that the view is free. Every
// action is submitted as a command event, so recordings hold it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <imgui.h>

#include "App.h"

namespace viewer {

namespace {

// Remembers where a control window lies, for routing the next mouse press.
void NoteWindow(App& app)
{
    const ImVec2 p = ImGui::GetWindowPos();
    const ImVec2 s = ImGui::GetWindowSize();
    app.controlRects.push_back({p.x, p.y, p.x + s.x, p.y + s.y});
}

// A combo box over one of the host's tables of choices; submits the command
// with the chosen name.
void ChoiceCombo(App& app, const char* label, const char* command,
                 const std::vector<Host::Choice>& choices, int current)
{
    std::vector<const char*> labels;
    int index = -1;
    for (const Host::Choice& c : choices) {
        if (c.value == current) index = static_cast<int>(labels.size());
        labels.push_back(c.label);
    }
    if (index < 0) return;
    if (ImGui::Combo(label, &index, labels.data(), static_cast<int>(labels.size()))) {
        app.Submit(Event::Command(command, choices[static_cast<size_t>(index)].name));
    }
}

// The status line's height at the foot of the window.
float StatusHeight() { return ImGui::GetFrameHeightWithSpacing() + 4.0f; }

std::string Number(double v)
{
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%.9g", v);
    return buffer;
}

// Lays the tool bar's items out in rows: each goes on the current row when
// it fits before the window's right edge, else starts the next one.
class Row
{
public:
    Row()
        : right_(ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x)
    {
    }

    bool Button(const char* label, bool selected = false)
    {
        Next(ImGui::CalcTextSize(label).x + 2.0f * ImGui::GetStyle().FramePadding.x);
        if (selected)
            ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
        const bool pressed = ImGui::Button(label);
        if (selected) ImGui::PopStyleColor();
        return pressed;
    }
    bool Checkbox(const char* label, bool* value)
    {
        Next(MarkWidth(label));
        return ImGui::Checkbox(label, value);
    }
    bool Radio(const char* label, bool active)
    {
        Next(MarkWidth(label));
        return ImGui::RadioButton(label, active);
    }
    // Places an item of `width` pixels that the caller then draws.
    void Place(float width) { Next(width); }
    // A number field of `fieldWidth` pixels, dragged or typed into, with its
    // label after it.
    bool Field(const char* label, float* value, float lo, float hi, const char* format,
               float fieldWidth)
    {
        Next(fieldWidth + ImGui::GetStyle().ItemInnerSpacing.x + LabelWidth(label));
        ImGui::SetNextItemWidth(fieldWidth);
        return ImGui::DragFloat(label, value, 0.01f, lo, hi, format, ImGuiSliderFlags_AlwaysClamp);
    }
    // A gap between groups of items (none at the start of a row).
    void Gap() { gap_ = true; }

private:
    // The visible part of a label (up to a "##").
    static float LabelWidth(const char* label)
    {
        return ImGui::CalcTextSize(label, nullptr, true).x;
    }
    static float MarkWidth(const char* label)
    {
        return ImGui::GetFrameHeight() + ImGui::GetStyle().ItemInnerSpacing.x +
               ImGui::CalcTextSize(label).x;
    }
    void Next(float width)
    {
        if (!first_) {
            ImGui::SameLine(0.0f, gap_ ? 3.0f * ImGui::GetStyle().ItemSpacing.x : -1.0f);
            if (ImGui::GetCursorScreenPos().x + width > right_) ImGui::NewLine();
        }
        first_ = false;
        gap_ = false;
    }

    float right_;
    bool first_ = true;
    bool gap_ = false;
};

void ToolBar(App& app, float width)
{
    Host& host = app.GetHost();
    ZtNvNavigator& nav = host.Navigator();
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(ImVec2(width, 0.0f));
    ImGui::Begin("Tools", nullptr,
                 ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_AlwaysAutoResize);
    NoteWindow(app);
    Row row;
    const ZtNvTool::Tool current = nav.GetTool();
    for (const Host::ToolEntry& t : Host::Tools()) {
        if (row.Button(t.label, t.tool == current)) app.Submit(Event::Command("tool", t.name));
    }
    row.Gap();
    if (row.Button("View all")) app.Submit(Event::Command("viewall"));
    // The standard views in a drop-down list, each with its number key.
    const char* viewsLabel = "Views";
    const float viewsWidth = ImGui::CalcTextSize(viewsLabel).x + ImGui::GetFrameHeight() +
                             2.0f * ImGui::GetStyle().FramePadding.x;
    row.Place(viewsWidth);
    ImGui::SetNextItemWidth(viewsWidth);
    if (ImGui::BeginCombo("##views", viewsLabel)) {
        for (const Host::StandardView& v : Host::StandardViews()) {
            const char key[2] = {v.key, 0};
            if (ImGui::MenuItem(v.label, key)) app.Submit(Event::Command("view", v.name));
        }
        ImGui::EndCombo();
    }
    if (row.Button("Home")) app.Submit(Event::Command("home"));
    if (row.Button("Straighten")) app.Submit(Event::Command("straighten"));
    if (row.Button("Remove roll")) app.Submit(Event::Command("removeroll"));
    if (row.Button("Remove tilt")) app.Submit(Event::Command("removetilt"));
    if (row.Button("Stop")) app.Submit(Event::Command("stop"));

    const ZtNvViewPoint& vp = nav.GetViewPoint();
    const bool ortho = vp.GetCamera().GetProjection() == ZtNvCamera::PROJECTION_ORTHO;
    row.Gap();
    if (row.Radio("Perspective", !ortho) && ortho) {
        app.Submit(Event::Command("projection", "persp"));
    }
    if (row.Radio("Orthographic", ortho) && !ortho) {
        app.Submit(Event::Command("projection", "ortho"));
    }
    const bool third = vp.HasPart(ZtNvViewPoint::PART_VIEWER) &&
                       vp.GetViewer().GetCameraMode() == ZtNvViewer::CAMERA_MODE_THIRD;
    row.Gap();
    if (row.Radio("First person", !third) && third) app.Submit(Event::Command("person", "first"));
    if (row.Radio("Third person", third) && !third) app.Submit(Event::Command("person", "third"));
    // Zoom to the cursor and the orbit about the picked point, both on by
    // default (as commands, so that recordings hold them).
    row.Gap();
    bool cursorZoom = nav.IsCursorCentredZoom() != 0;
    if (row.Checkbox("Zoom to cursor", &cursorZoom))
        app.Submit(Event::Command("cursor-zoom", cursorZoom ? "on" : "off"));
    bool pickCentre = nav.IsPickOrbitCentre() != 0;
    if (row.Checkbox("Orbit picked point", &pickCentre))
        app.Submit(Event::Command("pick-centre", pickCentre ? "on" : "off"));
    // How long the views above take to get there, and the half-life of the
    // motion after a gesture (0: none, a flick spins on).
    row.Gap();
    const float fieldWidth = 4.0f * ImGui::GetFontSize();
    float duration = static_cast<float>(host.AnimationDuration());
    if (row.Field("Transition", &duration, 0.0f, 5.0f, "%.2f s", fieldWidth))
        app.Submit(Event::Command("animation-duration", Number(duration)));
    float inertia = static_cast<float>(host.Inertia());
    if (row.Field("Inertia", &inertia, 0.0f, 2.0f, "%.2f s", fieldWidth))
        app.Submit(Event::Command("inertia", Number(inertia)));
    // How the walk tool walks: collision and gravity on by default,
    // crouching under low ceilings when switched on.
    row.Gap();
    const WalkSettings& walking = host.Walking();
    bool collision = walking.collision;
    if (row.Checkbox("Collision", &collision))
        app.Submit(Event::Command("collision", collision ? "on" : "off"));
    bool gravity = walking.gravity;
    if (row.Checkbox("Gravity", &gravity))
        app.Submit(Event::Command("gravity", gravity ? "on" : "off"));
    bool crouch = walking.crouch;
    if (row.Checkbox("Crouch", &crouch))
        app.Submit(Event::Command("crouch", crouch ? "on" : "off"));
    row.Gap();
    row.Checkbox("Settings", &app.showSettings);
    row.Checkbox("Viewpoints", &app.showViews);
    row.Checkbox("Help", &app.showHelp);
    app.toolBarHeight = ImGui::GetWindowSize().y;
    ImGui::End();
}

void Settings(App& app)
{
    Host& host = app.GetHost();
    ZtNvNavigator& nav = host.Navigator();
    const ZtNvViewPoint& vp = nav.GetViewPoint();
    // Below the tool bar, whose height follows the window's width; collapsed
    // to its title at the start.
    ImGui::SetNextWindowPos(ImVec2(10.0f, app.toolBarHeight + 8.0f));
    ImGui::SetNextWindowSize(ImVec2(360.0f, 0.0f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowCollapsed(true, ImGuiCond_FirstUseEver);
    const bool openSettings = ImGui::Begin("Settings", &app.showSettings);
    NoteWindow(app);
    if (!openSettings) {
        ImGui::End();
        return;
    }
    ChoiceCombo(app, "Render style", "style", Host::Styles(),
                vp.HasPart(ZtNvViewPoint::PART_RENDER_STYLE) ? vp.GetRenderStyle()
                                                             : ZtNvViewPoint::RENDER_STYLE_SHADED);
    ChoiceCombo(app, "Lighting", "lighting", Host::Lightings(),
                vp.HasPart(ZtNvViewPoint::PART_LIGHTING) ? vp.GetLighting()
                                                         : ZtNvViewPoint::LIGHTING_HEADLIGHT);

    ImGui::Separator();
    // Speeds of the view; without one the navigator uses its default (from
    // the scene box for the linear speed).
    const double defaultLinear =
        nav.GetDefaultLinearSpeed() > 0.0 ? nav.GetDefaultLinearSpeed() : 1.0;
    float linear = static_cast<float>(vp.HasPart(ZtNvViewPoint::PART_LINEAR_SPEED)
                                          ? vp.GetLinearSpeed()
                                          : nav.GetDefaultLinearSpeed());
    if (ImGui::SliderFloat("Linear speed", &linear, static_cast<float>(defaultLinear / 100.0),
                           static_cast<float>(defaultLinear * 100.0), "%.3g /s",
                           ImGuiSliderFlags_Logarithmic)) {
        app.Submit(Event::Command("linear-speed", Number(linear)));
    }
    float angular = static_cast<float>(vp.HasPart(ZtNvViewPoint::PART_ANGULAR_SPEED)
                                           ? vp.GetAngularSpeed()
                                           : nav.GetDefaultAngularSpeed());
    if (ImGui::SliderFloat("Angular speed", &angular, 0.05f, 6.0f, "%.3f rad/s",
                           ImGuiSliderFlags_Logarithmic)) {
        app.Submit(Event::Command("angular-speed", Number(angular)));
    }
    float wheel = static_cast<float>(host.wheelStep);
    if (ImGui::SliderFloat("Wheel step", &wheel, 0.02f, 1.0f, "%.3f",
                           ImGuiSliderFlags_Logarithmic)) {
        host.wheelStep = wheel;
    }
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Wheel amount per notch: 1 is a quarter turn or a 4x zoom");
    float straighten = static_cast<float>(nav.GetStraightenAngle());
    if (ImGui::SliderFloat("Straighten angle", &straighten, 0.0f, 0.785f, "%.3f rad")) {
        app.Submit(Event::Command("straighten-angle", Number(straighten)));
    }

    ImGui::Separator();
    bool animation = nav.GetDriverAnimationEnabled() != 0;
    if (ImGui::Checkbox("Spin after release", &animation)) {
        app.Submit(Event::Command("animation", animation ? "on" : "off"));
    }
    ImGui::End();
}

void Viewpoints(App& app)
{
    Host& host = app.GetHost();
    ViewList& views = host.Views();
    static int selected = -1;
    static char name[64] = "";
    static char path[512] = "";
    if (path[0] == 0) std::snprintf(path, sizeof(path), "%s", app.viewFilePath.c_str());

    ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x - 330.0f, app.toolBarHeight + 8.0f));
    ImGui::SetNextWindowSize(ImVec2(320.0f, 330.0f), ImGuiCond_FirstUseEver);
    const bool openViewpoints = ImGui::Begin("Viewpoints", &app.showViews);
    NoteWindow(app);
    if (!openViewpoints) {
        ImGui::End();
        return;
    }
    ImGui::InputText("Name", name, sizeof(name));
    if (ImGui::Button("Save current view")) {
        app.Submit(Event::Command("view-save", name));
        name[0] = 0;
        selected = static_cast<int>(views.items.size()) - 1;
    }
    ImGui::BeginChild("list", ImVec2(0.0f, 140.0f), true);
    for (size_t i = 0; i < views.items.size(); ++i) {
        ImGui::PushID(static_cast<int>(i));
        if (ImGui::Selectable(views.items[i].name.c_str(), selected == static_cast<int>(i),
                              ImGuiSelectableFlags_AllowDoubleClick)) {
            selected = static_cast<int>(i);
            if (ImGui::IsMouseDoubleClicked(0))
                app.Submit(Event::Command("view-restore", std::to_string(i + 1)));
        }
        ImGui::PopID();
    }
    ImGui::EndChild();
    const bool valid = selected >= 0 && selected < static_cast<int>(views.items.size());
    if (ImGui::Button("Restore") && valid)
        app.Submit(Event::Command("view-restore", std::to_string(selected + 1)));
    ImGui::SameLine();
    if (ImGui::Button("Delete") && valid) {
        app.Submit(Event::Command("view-delete", std::to_string(selected + 1)));
        selected = -1;
    }

    ImGui::Separator();
    ImGui::InputText("File", path, sizeof(path));
    app.viewFilePath = path;
    std::string error;
    // The status line says how many viewpoints went to or came from the
    // file; a loaded list is shown at once, nothing of it selected.
    auto report = [&](bool ok, const char* what) {
        const size_t n = views.items.size();
        app.message = ok ? std::string(what) + " " + std::to_string(n) +
                               (n == 1 ? " viewpoint " : " viewpoints ") +
                               (what[0] == 's' ? "to " : "from ") + path
                         : std::string(path) + ": " + error;
        app.RequestFrames(2);
    };
    if (ImGui::Button("Save XML")) report(views.SaveXml(path, &error), "saved");
    ImGui::SameLine();
    if (ImGui::Button("Load XML")) {
        report(views.LoadXml(path, &error), "loaded");
        selected = -1;
    }
    ImGui::SameLine();
    if (ImGui::Button("Save binary")) report(views.SaveBinary(path, &error), "saved");
    ImGui::SameLine();
    if (ImGui::Button("Load binary")) {
        report(views.LoadBinary(path, &error), "loaded");
        selected = -1;
    }
    ImGui::End();
}

void Help(App& app)
{
    Host& host = app.GetHost();
    ImGuiIO& io = ImGui::GetIO();
    // Above the status line; it fits its contents, which change with the
    // tool. Collapsed to its title at the start.
    ImGui::SetNextWindowPos(ImVec2(10.0f, io.DisplaySize.y - StatusHeight() - 6.0f),
                            ImGuiCond_Always, ImVec2(0.0f, 1.0f));
    ImGui::SetNextWindowCollapsed(true, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(360.0f, 0.0f), ImGuiCond_FirstUseEver);
    const bool openHelp = ImGui::Begin("Help", &app.showHelp, ImGuiWindowFlags_AlwaysAutoResize);
    NoteWindow(app);
    if (!openHelp) {
        ImGui::End();
        return;
    }
    ImGui::Text("Bindings of the %s tool", host.ToolName(host.Navigator().GetTool()).c_str());
    const std::vector<BindingRow> rows = host.CurrentBindings();
    if (rows.empty()) {
        ImGui::TextUnformatted("Nothing is bound: input does nothing with this tool.");
    } else if (ImGui::BeginTable("bindings", 5,
                                 ImGuiTableFlags_Borders | ImGuiTableFlags_RowBg |
                                     ImGuiTableFlags_SizingFixedFit)) {
        ImGui::TableSetupColumn("Input");
        ImGui::TableSetupColumn("Alone");
        ImGui::TableSetupColumn("Shift");
        ImGui::TableSetupColumn("Ctrl");
        ImGui::TableSetupColumn("Shift+Ctrl");
        ImGui::TableHeadersRow();
        for (const BindingRow& row : rows) {
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(row.gesture.c_str());
            for (int m = 0; m < 4; ++m) {
                ImGui::TableNextColumn();
                ImGui::TextUnformatted(row.driver[m].empty() ? "-" : row.driver[m].c_str());
            }
        }
        ImGui::EndTable();
    }
    ImGui::TextUnformatted("Shift is the faster gear (2.5 times). Esc stops a spin, Ctrl+Q quits.");
    // The number keys, from the host's table of standard views, on two lines.
    std::string keys[2] = {std::string(1, Host::kViewAllKey) + " View all", ""};
    const std::vector<Host::StandardView>& views = Host::StandardViews();
    for (size_t i = 0; i < views.size(); ++i) {
        std::string& line = keys[i < 4 ? 0 : 1];
        line += std::string(line.empty() ? "" : ", ") + views[i].key + " " + views[i].label;
    }
    ImGui::Text("Number keys: %s,", keys[0].c_str());
    ImGui::Text("%s; over the Transition time, a press stops them.", keys[1].c_str());
    ImGui::TextUnformatted("Drop a model file on the window to open it; F5 reads it again.");
    ImGui::TextUnformatted("Mouse buttons: 1 left, 2 right, 3 middle.");
    // What an event log (--replay) may say besides input, from the host's
    // command table.
    if (ImGui::CollapsingHeader("Commands of event logs")) {
        for (const Host::Command& c : Host::Commands()) {
            ImGui::BulletText("%s%s%s: %s", c.name, c.arguments.empty() ? "" : " ",
                              c.arguments.c_str(), c.help);
        }
    }
    ImGui::End();
}

void StatusLine(App& app, float width, float height)
{
    Host& host = app.GetHost();
    const ZtNvNavigator& nav = host.Navigator();
    const float h = StatusHeight();
    ImGui::SetNextWindowPos(ImVec2(0.0f, height - h));
    ImGui::SetNextWindowSize(ImVec2(width, h));
    ImGui::Begin("Status", nullptr,
                 ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoScrollbar);
    NoteWindow(app);
    const bool ortho =
        nav.GetViewPoint().GetCamera().GetProjection() == ZtNvCamera::PROJECTION_ORTHO;
    // The walking switches beside the walk tool, the one they act on.
    const std::string tool = nav.GetTool() == ZtNvTool::TOOL_NAVIGATOR_WALK
                                 ? host.ToolName(nav.GetTool()) + " (" + host.WalkingText() + ")"
                                 : host.ToolName(nav.GetTool());
    ImGui::Text("Tool: %s | %s | Driver: %s | %.2f ms | %s, %zu triangles%s%s", tool.c_str(),
                ortho ? "Orthographic" : "Perspective", host.StateText().c_str(),
                app.frameMilliseconds, host.GetScene().name.c_str(),
                host.GetScene().TriangleCount(), app.message.empty() ? "" : " | ",
                app.message.c_str());
    ImGui::End();
}

}  // namespace

void DrawLoading(const std::string& what, double fraction)
{
    const ImGuiIO& io = ImGui::GetIO();
    const float width = std::min(480.0f, io.DisplaySize.x - 40.0f);
    ImGui::SetNextWindowPos(ImVec2(0.5f * io.DisplaySize.x, 0.5f * io.DisplaySize.y),
                            ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(ImVec2(width, 0.0f));
    ImGui::Begin("Loading", nullptr,
                 ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoScrollbar);
    ImGui::TextUnformatted(what.c_str());
    ImGui::ProgressBar(static_cast<float>(fraction), ImVec2(-1.0f, 0.0f));
    ImGui::End();
}

void DrawControls(App& app)
{
    const ImGuiIO& io = ImGui::GetIO();
    app.controlRects.clear();
    ToolBar(app, io.DisplaySize.x);
    if (app.showSettings) Settings(app);
    if (app.showViews) Viewpoints(app);
    if (app.showHelp) Help(app);
    StatusLine(app, io.DisplaySize.x, io.DisplaySize.y);
}

}  // namespace viewer

// The embind layer of the JavaScript API: the class Navigator over
// ZtNvWebHost, and the module's functions.
//
// The calls a page makes per event (pointer, wheel, key and touch events,
// time events, the camera and the matrices) do not go through embind's
// method dispatch: they are plain exported C functions taking the
// navigator's address, which ztnav_api.js calls from the Navigator's
// methods (an embind call checks and converts every argument through
// generated JavaScript; a direct call of a WebAssembly export does not).
// The camera and the matrices are written into buffers of the navigator
// and read back from the module's memory there; the callbacks to the page
// are imported JavaScript functions (EM_JS) that look the page's function
// up by the navigator's address. Methods whose names start with an
// underscore are the C++ half of a method that ztnav_api.js completes:
// strings and arrays are checked before they cross, and the page's
// callbacks are wrapped so that an exception thrown by one never unwinds
// through the library.
#include <emscripten/bind.h>
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>
#include <emscripten/val.h>

#include <cstdint>
#include <string>

#include "ZtNvWebHost.h"
#include "ztnav/ZtNvVersion.h"

using emscripten::val;

// The page's callbacks, by navigator address (ztnav_api.js keeps them).
EM_JS(void, ztnav_js_view_changed, (uintptr_t nav), { Module["__ztnavViewChanged"](nav); });
EM_JS(void, ztnav_js_time_event_request, (uintptr_t nav, double delay),
      { Module["__ztnavTimeEventRequest"](nav, delay); });
EM_JS(void, ztnav_js_cast_ray, (uintptr_t nav), { Module["__ztnavCastRay"](nav); });

namespace {

class WebNavigator : private ZtNvWebHost::Listener
{
public:
    WebNavigator()
        : host(this)
    {
    }
    ~WebNavigator() override { host.SetListener(nullptr); }

    // Setup.
    void SetSceneBox(double x0, double y0, double z0, double x1, double y1, double z1)
    {
        const double min[3] = {x0, y0, z0};
        const double max[3] = {x1, y1, z1};
        host.SetSceneBox(min, max);
    }
    void SetMovementKeys(double f, double b, double l, double r)
    {
        host.SetMovementKeys(f, b, l, r);
    }
    void SetAspect(double a) { host.SetAspect(a); }

    // Host events.
    void MouseDown(double m, double b, double x, double y, double t)
    {
        host.MouseDown(m, b, x, y, t);
    }
    void MouseMove(double m, double x, double y, double t) { host.MouseMove(m, x, y, t); }
    void MouseUp(double m, double b, double x, double y, double t) { host.MouseUp(m, b, x, y, t); }
    void Wheel(double m, double v, double d, double x, double y, double t)
    {
        host.Wheel(m, v, d, x, y, t);
    }
    void KeyDown(double m, double k, double t) { host.KeyDown(m, k, t); }
    void KeyRepeat(double m, double t) { host.KeyRepeat(m, t); }
    void KeyUp(double m, double k, double t) { host.KeyUp(m, k, t); }
    void TouchDown(double m, double id, double x, double y, double t)
    {
        host.TouchDown(m, id, x, y, t);
    }
    void TouchMove(double m, double id, double x, double y, double t)
    {
        host.TouchMove(m, id, x, y, t);
    }
    void TouchUp(double m, double id, double x, double y, double t)
    {
        host.TouchUp(m, id, x, y, t);
    }
    void TouchCancel(double t) { host.TouchCancel(t); }
    void TimeEvent(double t) { host.TimeEvent(t); }
    void EndDriver() { host.EndDriver(); }

    // Which of the page's callbacks are set (ztnav_api.js holds them).
    void SetCallbacks(bool viewChanged, bool timeEventRequest, bool ray)
    {
        hasViewChanged = viewChanged;
        hasTimeEventRequest = timeEventRequest;
        if (ray != hasRay) host.SetRayCallbackEnabled(ray);
        hasRay = ray;
    }
    // The exchange area of the ray callback: origin, direction, maximum
    // distance in; hit, distance, has-normal, normal out.
    uintptr_t RayData() const { return reinterpret_cast<uintptr_t>(rayData); }

    // Tools and settings.
    val Tools() const
    {
        val list = val::array();
        for (const std::string& name : ZtNvWebHost::ToolNames()) list.call<void>("push", name);
        return list;
    }
    bool SetTool(const std::string& name) { return host.SetTool(name); }
    std::string GetTool() const { return host.GetTool(); }
    val Bindings() const
    {
        val list = val::array();
        for (const ZtNvWebHost::Binding& b : host.Bindings()) {
            val line = val::object();
            line.set("gesture", b.gesture);
            line.set("action", b.action);
            list.call<void>("push", line);
        }
        return list;
    }
    void SetCursorCentredZoom(bool on) { host.SetCursorCentredZoom(on); }
    void SetPickedOrbitCentre(bool on) { host.SetPickedOrbitCentre(on); }
    bool SetInertia(double halfLife) { return host.SetInertia(halfLife); }
    bool TransitionTo(const std::string& xml, double duration)
    {
        return host.TransitionTo(xml, duration);
    }
    bool TransitionViewAll(double duration) { return host.TransitionViewAll(duration); }
    bool IsTransitioning() const { return host.IsTransitioning(); }
    void ViewAll() { host.ViewAll(); }

    // Viewpoints.
    std::string SaveViewPoint() const { return host.SaveViewPoint(); }
    bool LoadViewPoint(const std::string& xml) { return host.LoadViewPoint(xml, &lastError); }
    std::string LastError() const { return lastError; }

    // The camera and the matrices, written into the navigator's buffers;
    // each returns the buffer.
    const double* CameraData()
    {
        ZtNvWebHost::Camera c;
        host.GetCamera(&c);
        double* d = cameraData;
        for (int i = 0; i < 3; ++i) d[i] = c.position[i];
        for (int i = 0; i < 4; ++i) d[3 + i] = c.orientation[i];
        for (int i = 0; i < 3; ++i) d[7 + i] = c.direction[i];
        for (int i = 0; i < 3; ++i) d[10 + i] = c.up[i];
        d[13] = c.orthographic;
        d[14] = c.fieldOfView;
        d[15] = c.height;
        d[16] = c.nearDistance;
        d[17] = c.farDistance;
        d[18] = c.hasFocalDistance;
        d[19] = c.focalDistance;
        d[20] = c.aspect;
        return cameraData;
    }
    const float* ViewMatrixData(double x, double y, double z)
    {
        const double origin[3] = {x, y, z};
        host.ViewMatrix(origin, matrixData);
        return matrixData;
    }
    const float* ProjectionMatrixData(double aspect)
    {
        host.ProjectionMatrix(aspect, matrixData);
        return matrixData;
    }

private:
    void ViewChanged() override
    {
        if (hasViewChanged) ztnav_js_view_changed(reinterpret_cast<uintptr_t>(this));
    }
    void TimeEventRequested(double delay) override
    {
        if (hasTimeEventRequest)
            ztnav_js_time_event_request(reinterpret_cast<uintptr_t>(this), delay);
    }
    bool CastRay(const double origin[3], const double direction[3], double maxDistance,
                 double* distance, double normal[3], bool* hasNormal) override
    {
        if (!hasRay) return false;
        for (int i = 0; i < 3; ++i) {
            rayData[i] = origin[i];
            rayData[3 + i] = direction[i];
        }
        rayData[6] = maxDistance;
        rayData[7] = 0.0;
        ztnav_js_cast_ray(reinterpret_cast<uintptr_t>(this));
        if (rayData[7] == 0.0) return false;
        *distance = rayData[8];
        *hasNormal = rayData[9] != 0.0;
        for (int i = 0; i < 3; ++i) normal[i] = rayData[10 + i];
        return true;
    }

    // Before the host: its construction already reports a view.
    bool hasViewChanged = false;
    bool hasTimeEventRequest = false;
    bool hasRay = false;
    double cameraData[21] = {};
    float matrixData[16] = {};
    double rayData[13] = {};
    std::string lastError;
    ZtNvWebHost host;
};

std::string Version() { return ZtNvGetVersionString(); }

WebNavigator* Nav(uintptr_t address) { return reinterpret_cast<WebNavigator*>(address); }

}  // namespace

// The per-event calls. `nav` is the embind object's address (0 once it is
// deleted: the call does nothing).
extern "C" {
EMSCRIPTEN_KEEPALIVE void ztnav_mouse_down(uintptr_t nav, double m, double b, double x, double y,
                                           double t)
{
    if (nav) Nav(nav)->MouseDown(m, b, x, y, t);
}
EMSCRIPTEN_KEEPALIVE void ztnav_mouse_move(uintptr_t nav, double m, double x, double y, double t)
{
    if (nav) Nav(nav)->MouseMove(m, x, y, t);
}
EMSCRIPTEN_KEEPALIVE void ztnav_mouse_up(uintptr_t nav, double m, double b, double x, double y,
                                         double t)
{
    if (nav) Nav(nav)->MouseUp(m, b, x, y, t);
}
EMSCRIPTEN_KEEPALIVE void ztnav_wheel(uintptr_t nav, double m, double v, double d, double x,
                                      double y, double t)
{
    if (nav) Nav(nav)->Wheel(m, v, d, x, y, t);
}
EMSCRIPTEN_KEEPALIVE void ztnav_key_down(uintptr_t nav, double m, double k, double t)
{
    if (nav) Nav(nav)->KeyDown(m, k, t);
}
EMSCRIPTEN_KEEPALIVE void ztnav_key_repeat(uintptr_t nav, double m, double t)
{
    if (nav) Nav(nav)->KeyRepeat(m, t);
}
EMSCRIPTEN_KEEPALIVE void ztnav_key_up(uintptr_t nav, double m, double k, double t)
{
    if (nav) Nav(nav)->KeyUp(m, k, t);
}
EMSCRIPTEN_KEEPALIVE void ztnav_touch_down(uintptr_t nav, double m, double id, double x, double y,
                                           double t)
{
    if (nav) Nav(nav)->TouchDown(m, id, x, y, t);
}
EMSCRIPTEN_KEEPALIVE void ztnav_touch_move(uintptr_t nav, double m, double id, double x, double y,
                                           double t)
{
    if (nav) Nav(nav)->TouchMove(m, id, x, y, t);
}
EMSCRIPTEN_KEEPALIVE void ztnav_touch_up(uintptr_t nav, double m, double id, double x, double y,
                                         double t)
{
    if (nav) Nav(nav)->TouchUp(m, id, x, y, t);
}
EMSCRIPTEN_KEEPALIVE void ztnav_touch_cancel(uintptr_t nav, double t)
{
    if (nav) Nav(nav)->TouchCancel(t);
}
EMSCRIPTEN_KEEPALIVE void ztnav_time_event(uintptr_t nav, double t)
{
    if (nav) Nav(nav)->TimeEvent(t);
}
EMSCRIPTEN_KEEPALIVE const double* ztnav_camera(uintptr_t nav)
{
    return nav ? Nav(nav)->CameraData() : nullptr;
}
EMSCRIPTEN_KEEPALIVE const float* ztnav_view_matrix(uintptr_t nav, double x, double y, double z)
{
    return nav ? Nav(nav)->ViewMatrixData(x, y, z) : nullptr;
}
EMSCRIPTEN_KEEPALIVE const float* ztnav_projection_matrix(uintptr_t nav, double aspect)
{
    return nav ? Nav(nav)->ProjectionMatrixData(aspect) : nullptr;
}
EMSCRIPTEN_KEEPALIVE void ztnav_set_clock(int fixed, double seconds)
{
    ZtNvWebHost::SetClock(fixed != 0, seconds);
}
}

EMSCRIPTEN_BINDINGS(ztnav)
{
    using emscripten::class_;
    using emscripten::function;

    function("_version", &Version);

    class_<WebNavigator>("Navigator")
        .constructor<>()
        .function("_setSceneBox", &WebNavigator::SetSceneBox)
        .function("setMovementKeys", &WebNavigator::SetMovementKeys)
        .function("setAspect", &WebNavigator::SetAspect)
        .function("endDriver", &WebNavigator::EndDriver)
        .function("_setCallbacks", &WebNavigator::SetCallbacks)
        .function("_rayData", &WebNavigator::RayData)
        .function("tools", &WebNavigator::Tools)
        .function("_setTool", &WebNavigator::SetTool)
        .function("getTool", &WebNavigator::GetTool)
        .function("bindings", &WebNavigator::Bindings)
        .function("setCursorCentredZoom", &WebNavigator::SetCursorCentredZoom)
        .function("setPickedOrbitCentre", &WebNavigator::SetPickedOrbitCentre)
        .function("setInertia", &WebNavigator::SetInertia)
        .function("_transitionTo", &WebNavigator::TransitionTo)
        .function("transitionViewAll", &WebNavigator::TransitionViewAll)
        .function("isTransitioning", &WebNavigator::IsTransitioning)
        .function("viewAll", &WebNavigator::ViewAll)
        .function("saveViewPoint", &WebNavigator::SaveViewPoint)
        .function("_loadViewPoint", &WebNavigator::LoadViewPoint)
        .function("_lastError", &WebNavigator::LastError);
}

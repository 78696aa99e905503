// The embind layer of the JavaScript API: the class Navigator over
// ZtNvWebHost, and the module's functions.
//
// The hot calls (events, the camera, the matrices) cross with plain
// numbers only. Methods whose names start with an underscore are the C++
// half of a method that ztnav_api.js completes in JavaScript: the camera
// and the matrices are written into buffers of the navigator and read back
// from the module's memory there (a plain object and a typed array are
// built faster in JavaScript than through handles), strings and arrays are
// checked before they cross, and the host's callbacks are wrapped so that
// an exception thrown by one never unwinds through the library.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdint>
#include <string>

#include "ZtNvWebHost.h"
#include "ztnav/ZtNvVersion.h"

using emscripten::val;

namespace {

class WebNavigator : private ZtNvWebHost::Listener
{
public:
    WebNavigator()
        : viewChanged(val::null()),
          timeEventRequest(val::null()),
          rayCallback(val::null()),
          host(this)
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

    // Callbacks: functions wrapped by ztnav_api.js, or null.
    void SetViewChanged(val fn) { Store(&viewChanged, fn); }
    void SetTimeEventRequest(val fn) { Store(&timeEventRequest, fn); }
    void SetRayCallback(val fn)
    {
        Store(&rayCallback, fn);
        host.SetRayCallbackEnabled(!rayCallback.isNull());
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
    // each returns the buffer's address.
    uintptr_t CameraData()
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
        return reinterpret_cast<uintptr_t>(cameraData);
    }
    uintptr_t ViewMatrixData(double x, double y, double z)
    {
        const double origin[3] = {x, y, z};
        host.ViewMatrix(origin, matrixData);
        return reinterpret_cast<uintptr_t>(matrixData);
    }
    uintptr_t ProjectionMatrixData(double aspect)
    {
        host.ProjectionMatrix(aspect, matrixData);
        return reinterpret_cast<uintptr_t>(matrixData);
    }

private:
    static void Store(val* slot, const val& fn)
    {
        *slot = fn.typeOf().as<std::string>() == "function" ? fn : val::null();
    }

    void ViewChanged() override
    {
        if (!viewChanged.isNull()) viewChanged();
    }
    void TimeEventRequested(double delay) override
    {
        if (!timeEventRequest.isNull()) timeEventRequest(delay);
    }
    bool CastRay(const double origin[3], const double direction[3], double maxDistance,
                 double* distance, double normal[3], bool* hasNormal) override
    {
        if (rayCallback.isNull()) return false;
        for (int i = 0; i < 3; ++i) {
            rayData[i] = origin[i];
            rayData[3 + i] = direction[i];
        }
        rayData[6] = maxDistance;
        rayData[7] = 0.0;
        rayCallback();
        if (rayData[7] == 0.0) return false;
        *distance = rayData[8];
        *hasNormal = rayData[9] != 0.0;
        for (int i = 0; i < 3; ++i) normal[i] = rayData[10 + i];
        return true;
    }

    // Before the host: its construction already reports a view.
    val viewChanged;
    val timeEventRequest;
    val rayCallback;
    double cameraData[21] = {};
    float matrixData[16] = {};
    double rayData[13] = {};
    std::string lastError;
    ZtNvWebHost host;
};

void SetClock(bool fixed, double seconds) { ZtNvWebHost::SetClock(fixed, seconds); }
std::string Version() { return ZtNvGetVersionString(); }

}  // namespace

EMSCRIPTEN_BINDINGS(ztnav)
{
    using emscripten::class_;
    using emscripten::function;

    function("_setClock", &SetClock);
    function("_version", &Version);

    class_<WebNavigator>("Navigator")
        .constructor<>()
        .function("_setSceneBox", &WebNavigator::SetSceneBox)
        .function("setMovementKeys", &WebNavigator::SetMovementKeys)
        .function("setAspect", &WebNavigator::SetAspect)
        .function("mouseDown", &WebNavigator::MouseDown)
        .function("mouseMove", &WebNavigator::MouseMove)
        .function("mouseUp", &WebNavigator::MouseUp)
        .function("wheel", &WebNavigator::Wheel)
        .function("keyDown", &WebNavigator::KeyDown)
        .function("keyRepeat", &WebNavigator::KeyRepeat)
        .function("keyUp", &WebNavigator::KeyUp)
        .function("touchDown", &WebNavigator::TouchDown)
        .function("touchMove", &WebNavigator::TouchMove)
        .function("touchUp", &WebNavigator::TouchUp)
        .function("touchCancel", &WebNavigator::TouchCancel)
        .function("timeEvent", &WebNavigator::TimeEvent)
        .function("endDriver", &WebNavigator::EndDriver)
        .function("_onViewChanged", &WebNavigator::SetViewChanged)
        .function("_onTimeEventRequest", &WebNavigator::SetTimeEventRequest)
        .function("_setRayCallback", &WebNavigator::SetRayCallback)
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
        .function("_lastError", &WebNavigator::LastError)
        .function("_cameraData", &WebNavigator::CameraData)
        .function("_viewMatrixData", &WebNavigator::ViewMatrixData)
        .function("_projectionMatrixData", &WebNavigator::ProjectionMatrixData);
}

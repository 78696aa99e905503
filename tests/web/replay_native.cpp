// ztnav_replay_json: replays a log of JavaScript API calls natively, through
// the same host class (ZtNvWebHost) the WebAssembly module runs, and prints
// what the calls returned, so that a browser run and the native library can
// be compared number for number.
//
//     ztnav_replay_json [LOG]        (standard input without LOG)
//
// The log has one JSON object per line, each one call as the page made it:
//
//     {"call":"setClock","args":[12.5]}
//     {"call":"setSceneBox","args":[[-1,-1,-1],[1,1,1]]}
//     {"call":"mouseDown","args":[0,1,0.5,0.5,0]}
//     {"call":"camera"}
//
// `call` is a Navigator method (or the module's setClock), `args` its
// arguments as JSON (absent: none). The ray callback cannot be logged as a
// function: {"call":"setRayCallback","args":[true]} switches it on (false or
// null off), and the answers the page's callback gave during a call follow
// that call's line, one line each, in order:
//
//     {"call":"ray","result":{"distance":4.5,"normal":[0,0,1]}}
//     {"call":"ray","result":null}
//
// A ray the log has no answer for is a miss. onViewChanged and
// onTimeEventRequest lines are accepted and change nothing (the page's
// answers to time-event requests are logged as timeEvent calls).
//
// Output, one line for each call that returns something: for "camera" the
// camera as JSON, every number with 17 significant digits (%.17g) and
// focalDistance null when the view holds none; for the others
// {"<call>": result} (saveViewPoint, loadViewPoint, getTool, setTool, tools,
// bindings, viewMatrix, projectionMatrix, setInertia, transitionTo,
// transitionViewAll, isTransitioning). Exit status 0; 1 for a line that is
// not a call this tool knows (the line is named on standard error); 2 when
// the log cannot be read.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ZtNvWebHost.h"

namespace {

using nlohmann::json;

// One ray answer from the log.
struct RayAnswer
{
    bool hit;
    double distance;
    bool hasNormal;
    double normal[3];
};

class ReplayListener : public ZtNvWebHost::Listener
{
public:
    std::deque<RayAnswer> answers;

    bool CastRay(const double*, const double*, double, double* distance, double normal[3],
                 bool* hasNormal) override
    {
        if (answers.empty()) return false;
        const RayAnswer a = answers.front();
        answers.pop_front();
        if (!a.hit) return false;
        *distance = a.distance;
        *hasNormal = a.hasNormal;
        for (int i = 0; i < 3; ++i) normal[i] = a.normal[i];
        return true;
    }
};

// A number as %.17g, null when it is not finite (JSON has no such numbers).
std::string Number(double v)
{
    if (!std::isfinite(v)) return "null";
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

std::string Numbers(const double* v, int n)
{
    std::string s = "[";
    for (int i = 0; i < n; ++i) s += (i ? "," : "") + Number(v[i]);
    return s + "]";
}

std::string Numbers(const float* v, int n)
{
    double d[16];
    for (int i = 0; i < n; ++i) d[i] = v[i];
    return Numbers(d, n);
}

std::string CameraJson(const ZtNvWebHost::Camera& c)
{
    return std::string("{\"position\":") + Numbers(c.position, 3) +
           ",\"orientation\":" + Numbers(c.orientation, 4) +
           ",\"direction\":" + Numbers(c.direction, 3) + ",\"up\":" + Numbers(c.up, 3) +
           ",\"projection\":\"" + (c.orthographic ? "orthographic" : "perspective") +
           "\",\"fieldOfView\":" + Number(c.fieldOfView) + ",\"height\":" + Number(c.height) +
           ",\"near\":" + Number(c.nearDistance) + ",\"far\":" + Number(c.farDistance) +
           ",\"focalDistance\":" + (c.hasFocalDistance ? Number(c.focalDistance) : "null") +
           ",\"aspect\":" + Number(c.aspect) + "}";
}

// A JSON value as a number the way the module receives it from JavaScript
// (ToNumber): null 0, true 1, false 0, a string by its numeral ("NaN",
// "Infinity" and "-Infinity" included, which is how logs carry the numbers
// JSON cannot hold), anything else NaN.
double ToNumber(const json& v)
{
    if (v.is_number()) return v.get<double>();
    if (v.is_boolean()) return v.get<bool>() ? 1.0 : 0.0;
    if (v.is_null()) return 0.0;
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        if (s == "Infinity" || s == "+Infinity") return std::numeric_limits<double>::infinity();
        if (s == "-Infinity") return -std::numeric_limits<double>::infinity();
        char* end = nullptr;
        const double d = std::strtod(s.c_str(), &end);
        if (!s.empty() && end == s.c_str() + s.size() && std::isfinite(d)) return d;
    }
    return std::numeric_limits<double>::quiet_NaN();
}

// Argument i as a number; a missing one NaN (the module refuses a call with
// too few arguments; here the host refuses the NaN).
double Arg(const json& args, size_t i)
{
    if (!args.is_array() || i >= args.size()) return std::numeric_limits<double>::quiet_NaN();
    return ToNumber(args[i]);
}

// Argument i as a point ([x, y, z], each converted as ToNumber does); false
// when it is not an array of at least three.
bool Vec3(const json& args, size_t i, double out[3])
{
    if (!args.is_array() || i >= args.size() || !args[i].is_array() || args[i].size() < 3)
        return false;
    for (size_t k = 0; k < 3; ++k) out[k] = ToNumber(args[i][k]);
    return true;
}

std::string StringArg(const json& args, size_t i, bool* ok)
{
    *ok = args.is_array() && i < args.size() && args[i].is_string();
    return *ok ? args[i].get<std::string>() : std::string();
}

bool Truthy(const json& args, size_t i)
{
    if (!args.is_array() || i >= args.size()) return false;
    const json& a = args[i];
    return !(a.is_null() || (a.is_boolean() && !a.get<bool>()) ||
             (a.is_number() && a.get<double>() == 0.0));
}

RayAnswer ParseRay(const json& line)
{
    RayAnswer a{false, 0.0, false, {0.0, 0.0, 0.0}};
    const json result = line.value("result", json());
    if (!result.is_object() || !result.contains("distance") || !result["distance"].is_number())
        return a;
    a.hit = true;
    a.distance = result["distance"].get<double>();
    if (result.contains("normal")) {
        const json args = json::array({result["normal"]});
        a.hasNormal = Vec3(args, 0, a.normal);
    }
    return a;
}

// Runs one call; false for a call this tool does not know.
bool Run(ZtNvWebHost& host, const std::string& call, const json& args)
{
    const auto a = [&](size_t i) { return Arg(args, i); };
    if (call == "setClock") {
        const bool fixed = args.is_array() && !args.empty() && args[0].is_number();
        ZtNvWebHost::SetClock(fixed, fixed ? args[0].get<double>() : 0.0);
    } else if (call == "setSceneBox") {
        double min[3], max[3];
        if (Vec3(args, 0, min) && Vec3(args, 1, max)) host.SetSceneBox(min, max);
    } else if (call == "setMovementKeys") {
        host.SetMovementKeys(a(0), a(1), a(2), a(3));
    } else if (call == "setAspect") {
        host.SetAspect(a(0));
    } else if (call == "mouseDown") {
        host.MouseDown(a(0), a(1), a(2), a(3), a(4));
    } else if (call == "mouseMove") {
        host.MouseMove(a(0), a(1), a(2), a(3));
    } else if (call == "mouseUp") {
        host.MouseUp(a(0), a(1), a(2), a(3), a(4));
    } else if (call == "wheel") {
        host.Wheel(a(0), a(1), a(2), a(3), a(4), a(5));
    } else if (call == "keyDown") {
        host.KeyDown(a(0), a(1), a(2));
    } else if (call == "keyRepeat") {
        host.KeyRepeat(a(0), a(1));
    } else if (call == "keyUp") {
        host.KeyUp(a(0), a(1), a(2));
    } else if (call == "touchDown") {
        host.TouchDown(a(0), a(1), a(2), a(3), a(4));
    } else if (call == "touchMove") {
        host.TouchMove(a(0), a(1), a(2), a(3), a(4));
    } else if (call == "touchUp") {
        host.TouchUp(a(0), a(1), a(2), a(3), a(4));
    } else if (call == "touchCancel") {
        host.TouchCancel(a(0));
    } else if (call == "timeEvent") {
        host.TimeEvent(a(0));
    } else if (call == "endDriver") {
        host.EndDriver();
    } else if (call == "onViewChanged" || call == "onTimeEventRequest") {
        // Nothing to replay: the page's answers are in the log as calls.
    } else if (call == "setRayCallback") {
        host.SetRayCallbackEnabled(Truthy(args, 0));
    } else if (call == "setCursorCentredZoom") {
        host.SetCursorCentredZoom(Truthy(args, 0));
    } else if (call == "setPickedOrbitCentre") {
        host.SetPickedOrbitCentre(Truthy(args, 0));
    } else if (call == "viewAll") {
        host.ViewAll();
    } else if (call == "camera") {
        ZtNvWebHost::Camera c;
        host.GetCamera(&c);
        std::cout << CameraJson(c) << "\n";
    } else if (call == "saveViewPoint") {
        std::cout << json{{call, host.SaveViewPoint()}}.dump() << "\n";
    } else if (call == "loadViewPoint") {
        bool isString = false;
        const std::string xml = StringArg(args, 0, &isString);
        std::string error = "the viewpoint is not a string";
        json result;
        if (isString && host.LoadViewPoint(xml, &error))
            result = {{"ok", true}};
        else
            result = {{"ok", false}, {"error", error}};
        std::cout << json{{call, result}}.dump() << "\n";
    } else if (call == "setTool") {
        bool isString = false;
        const std::string name = StringArg(args, 0, &isString);
        std::cout << json{{call, isString && host.SetTool(name)}}.dump() << "\n";
    } else if (call == "getTool") {
        std::cout << json{{call, host.GetTool()}}.dump() << "\n";
    } else if (call == "tools") {
        std::cout << json{{call, ZtNvWebHost::ToolNames()}}.dump() << "\n";
    } else if (call == "bindings") {
        json lines = json::array();
        for (const ZtNvWebHost::Binding& b : host.Bindings())
            lines.push_back({{"gesture", b.gesture}, {"action", b.action}});
        std::cout << json{{call, lines}}.dump() << "\n";
    } else if (call == "viewMatrix") {
        double origin[3] = {0.0, 0.0, 0.0};
        Vec3(args, 0, origin);
        float m[16];
        host.ViewMatrix(origin, m);
        std::cout << "{\"viewMatrix\":" << Numbers(m, 16) << "}\n";
    } else if (call == "projectionMatrix") {
        float m[16];
        host.ProjectionMatrix(a(0), m);
        std::cout << "{\"projectionMatrix\":" << Numbers(m, 16) << "}\n";
    } else if (call == "setInertia") {
        std::cout << json{{call, host.SetInertia(a(0))}}.dump() << "\n";
    } else if (call == "transitionTo") {
        bool isString = false;
        const std::string xml = StringArg(args, 0, &isString);
        std::cout << json{{call, isString && host.TransitionTo(xml, a(1))}}.dump() << "\n";
    } else if (call == "transitionViewAll") {
        std::cout << json{{call, host.TransitionViewAll(a(0))}}.dump() << "\n";
    } else if (call == "isTransitioning") {
        std::cout << json{{call, host.IsTransitioning()}}.dump() << "\n";
    } else {
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    std::ifstream file;
    if (argc > 1) {
        file.open(argv[1]);
        if (!file) {
            std::cerr << "ztnav_replay_json: cannot read " << argv[1] << "\n";
            return 2;
        }
    }
    std::istream& in = argc > 1 ? static_cast<std::istream&>(file) : std::cin;

    // The whole log first: the ray answers of a call follow its line.
    struct Line
    {
        int number;
        json value;
    };
    std::vector<Line> lines;
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
        json value = json::parse(text, nullptr, false);
        if (value.is_discarded() || !value.is_object() || !value.contains("call") ||
            !value["call"].is_string()) {
            std::cerr << "ztnav_replay_json: line " << number << " is not a call: " << text << "\n";
            return 1;
        }
        lines.push_back({number, std::move(value)});
    }

    ReplayListener listener;
    ZtNvWebHost host(&listener);
    int status = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string call = lines[i].value["call"].get<std::string>();
        if (call == "ray") continue;  // consumed with the call before it
        listener.answers.clear();
        for (size_t k = i + 1; k < lines.size() && lines[k].value["call"] == "ray"; ++k)
            listener.answers.push_back(ParseRay(lines[k].value));
        const json args = lines[i].value.value("args", json::array());
        if (!Run(host, call, args)) {
            std::cerr << "ztnav_replay_json: line " << lines[i].number << ": unknown call \""
                      << call << "\"\n";
            status = 1;
        }
    }
    std::cout.flush();
    return status;
}

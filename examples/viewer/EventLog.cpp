/*
 * Turns viewer events into lines of text and back, so that a session can be written down and
 * played again. FormatEvent and the branches of EventLog::Parse mirror each other verb by verb and
 * argument by argument, and a change to one needs the same change in the other. Recorder writes
 * such lines behind a header and remembers a failed write until Close reports it. Load hands the
 * whole file to Parse, which checks each line, expands the shorthands and sorts by time. Commands
 * pass through unchecked.
 */
#include "EventLog.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace viewer {

namespace {

// Key codes of the viewer's window system for the named keys; letters and
// digits are their upper-case character codes.
const int kKeyRight = 262;
const int kKeyLeft = 263;
const int kKeyDown = 264;
const int kKeyUp = 265;

// Accepts a text only when strtod consumes all of it: "1.5" passes, "1.5x" does not. The value is
// left alone on failure.
bool ParseNumber(const std::string& text, double* value)
{
    // On an empty text strtod stops where it began, which is also the end, so the test below would
    // take it for 0.
    if (text.empty()) return false;
    // strtod sets errno on a range error but does not clear it, so an older error would spoil the
    // test.
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // strtod reads "inf" and "nan" without an error; isfinite keeps them out of times and
    // positions.
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(v)) return false;
    *value = v;
    return true;
}

// Goes through a double, so "3.0" and "1e2" count as 3 and 100 while "2.5" is refused. The range
// is tested before the cast, which is undefined for a double that does not fit an int.
bool ParseInt(const std::string& text, int lo, int hi, int* value)
{
    double v = 0.0;
    if (!ParseNumber(text, &v) || v != std::floor(v) || v < lo || v > hi) return false;
    *value = static_cast<int>(v);
    return true;
}

// The shortest decimal form that reads back as the same double, so that a
// recording replays exactly what happened.
std::string Number(double v)
{
    char buffer[64];
    // %g drops trailing zeros, so 0.1 is already "0.1" at 9 digits, while 0.1 + 0.2 needs all 17:
    // 0.30000000000000004. Seventeen digits are enough for any finite double.
    for (int digits = 9; digits <= 17; ++digits) {
        std::snprintf(buffer, sizeof(buffer), "%.*g", digits, v);
        if (std::strtod(buffer, nullptr) == v) break;
    }
    return buffer;
}

}  // namespace

Event Event::Command(const std::string& command, const std::string& argument)
{
    Event e;
    e.kind = COMMAND;
    e.command = command;
    e.argument = argument;
    return e;
}

std::string KeyName(int key)
{
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
        return std::string(1, static_cast<char>(key));
    switch (key) {
    case kKeyUp: return "up";
    case kKeyDown: return "down";
    case kKeyLeft: return "left";
    case kKeyRight: return "right";
    default: return std::to_string(key);
    }
}

// A single character is tried as a key before the text is read as a number: "5" is the digit key,
// code 53, whereas "65" is the code of A. Letters match in either case.
int KeyFromName(const std::string& name)
{
    if (name.size() == 1) {
        const char c = name[0];
        if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
    }
    if (name == "up") return kKeyUp;
    if (name == "down") return kKeyDown;
    if (name == "left") return kKeyLeft;
    if (name == "right") return kKeyRight;
    int code = 0;
    // The upper bound is what fits the unsigned short that Host::Apply casts the value to.
    if (ParseInt(name, 0, 65535, &code)) return code;
    return -1;
}

std::string FormatEvent(const Event& e)
{
    std::string s = Number(e.time);
    const std::string mod = std::to_string(e.modifier);
    switch (e.kind) {
    case Event::MOUSE_DOWN:
        return s + " down " + mod + " " + std::to_string(e.value) + " " + Number(e.x) + " " +
               Number(e.y);
    case Event::MOUSE_DRAG: return s + " drag " + mod + " " + Number(e.x) + " " + Number(e.y);
    case Event::MOUSE_UP:
        return s + " up " + mod + " " + std::to_string(e.value) + " " + Number(e.x) + " " +
               Number(e.y);
    case Event::KEY_DOWN: return s + " keydown " + mod + " " + KeyName(e.value);
    case Event::KEY_REPEAT: return s + " keyrepeat " + mod;
    case Event::KEY_UP: return s + " keyup " + mod + " " + KeyName(e.value);
    case Event::WHEEL:
        return s + " wheel " + mod + " " + Number(e.x) + " " + Number(e.y) + " " +
               std::to_string(e.value) + " " + Number(e.delta);
    case Event::TIME: return s + " time";
    case Event::END_DRIVER: return s + " enddriver";
    // A command without an argument gets no trailing space.
    case Event::COMMAND: return s + " " + e.command + (e.argument.empty() ? "" : " " + e.argument);
    }
    return s;
}

Recorder::Recorder()
    : file_(nullptr),
      failed_(false)
{
}

Recorder::~Recorder() { Close(); }

bool Recorder::Open(const std::string& path, std::string* error)
{
    // Ends a recording still running, so that its file is not leaked; its result is dropped here,
    // so a caller who wants it calls Close first.
    Close();
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        *error = std::strerror(errno);
        return false;
    }
    failed_ = false;
    // Line by line, so that a viewer that is killed leaves a usable log.
    std::setvbuf(file_, nullptr, _IOLBF, 0);
    // A failure here does not fail Open; it shows in the result of Close.
    if (std::fputs("ztnav-events 1\n", file_) < 0) failed_ = true;
    return true;
}

// Does nothing while no file is open, so callers need not ask first. One failed line marks the
// whole recording as failed.
void Recorder::Write(const Event& event)
{
    if (!file_) return;
    const std::string line = FormatEvent(event) + "\n";
    if (std::fputs(line.c_str(), file_) < 0) failed_ = true;
}

bool Recorder::Close()
{
    if (!file_) return !failed_;
    // Buffered text may reach the disk only now, so a full disk can first show here.
    if (std::fclose(file_) != 0) failed_ = true;
    // The stream is gone even when fclose fails. A second Close then finds no file and returns the
    // same result again.
    file_ = nullptr;
    return !failed_;
}

bool EventLog::Load(const std::string& path, std::string* error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = path + ": " + std::strerror(errno);
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path, error);
}

// Events gather in a local list and reach the member only after the last line has passed, so a bad
// line never leaves half a log.
bool EventLog::Parse(const std::string& text, const std::string& name, std::string* error)
{
    frameRate = 0.0;
    events.clear();
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    bool header = false;
    double lastTime = 0.0;
    std::vector<Event> out;
    // Captures the line number by reference, so the message names the line being read at the time
    // of the call.
    auto fail = [&](const std::string& why) {
        *error = name + ":" + std::to_string(number) + ": " + why;
        events.clear();
        return false;
    };
    while (std::getline(lines, line)) {
        ++number;
        const size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        // Lines that are blank or hold only a comment are skipped, even ahead of the header.
        if (w.empty()) continue;

        if (!header) {
            if (w.size() != 2 || w[0] != "ztnav-events" || w[1] != "1") {
                return fail("not an event log (expected the header \"ztnav-events 1\")");
            }
            header = true;
            continue;
        }
        if (w[0] == "frames") {
            double rate = 0.0;
            // A rate of 0 is refused because 0 in frameRate means that no rate was given.
            if (w.size() != 2 || !ParseNumber(w[1], &rate) || rate <= 0.0 || rate > 1000.0) {
                return fail("frames needs a rate from 0 to 1000 per second");
            }
            // A stroke is expanded with the rate as soon as it is read, so a later rate would come
            // too late for it.
            if (!out.empty()) return fail("frames must come before the first event");
            frameRate = rate;
            continue;
        }

        Event e;
        if (!ParseNumber(w[0], &e.time) || e.time < 0.0)
            return fail("a line starts with its time in seconds");
        // Compares the starts of lines only. A stroke at 1 lasting 2 seconds may be followed by a
        // key at 2; the sort at the end puts the key among the drags.
        if (e.time < lastTime) return fail("time goes backwards");
        lastTime = e.time;
        if (w.size() < 2) return fail("time without an event");
        const std::string& verb = w[1];
        const size_t n = w.size() - 2;  // arguments
        auto arg = [&](size_t i) -> const std::string& { return w[2 + i]; };
        // These helpers index the words without a bounds check, so every branch must test n before
        // calling them.
        auto mod = [&](size_t i) { return ParseInt(arg(i), 0, 255, &e.modifier); };
        auto pos = [&](size_t i) {
            return ParseNumber(arg(i), &e.x) && ParseNumber(arg(i + 1), &e.y);
        };

        if (verb == "down" || verb == "up") {
            if (n != 4 || !mod(0) || !ParseInt(arg(1), 0, 65535, &e.value) || !pos(2)) {
                return fail(verb + " needs MOD BUTTON X Y");
            }
            e.kind = verb == "down" ? Event::MOUSE_DOWN : Event::MOUSE_UP;
        } else if (verb == "drag") {
            if (n != 3 || !mod(0) || !pos(1)) return fail("drag needs MOD X Y");
            e.kind = Event::MOUSE_DRAG;
        } else if (verb == "keydown" || verb == "keyup") {
            if (n != 2 || !mod(0) || (e.value = KeyFromName(arg(1))) < 0)
                return fail(verb + " needs MOD KEY");
            e.kind = verb == "keydown" ? Event::KEY_DOWN : Event::KEY_UP;
        } else if (verb == "keyrepeat") {
            if (n != 1 || !mod(0)) return fail("keyrepeat needs MOD");
            e.kind = Event::KEY_REPEAT;
        } else if (verb == "wheel") {
            if (n != 5 || !mod(0) || !pos(1) || !ParseInt(arg(3), 0, 65535, &e.value) ||
                !ParseNumber(arg(4), &e.delta)) {
                return fail("wheel needs MOD X Y VALUE DELTA");
            }
            e.kind = Event::WHEEL;
        } else if (verb == "time" || verb == "enddriver") {
            if (n != 0) return fail(verb + " takes no arguments");
            e.kind = verb == "time" ? Event::TIME : Event::END_DRIVER;
        } else if (verb == "stroke") {
            // Expanded into a press, one drag per frame, a release.
            double x0, y0, x1, y1, duration, hold = 0.0;
            int button = 0;
            if ((n != 7 && n != 8) || !mod(0) || !ParseInt(arg(1), 0, 65535, &button) ||
                !ParseNumber(arg(2), &x0) || !ParseNumber(arg(3), &y0) ||
                !ParseNumber(arg(4), &x1) || !ParseNumber(arg(5), &y1) ||
                !ParseNumber(arg(6), &duration) || duration < 0.0 ||
                (n == 8 && (!ParseNumber(arg(7), &hold) || hold < 0.0))) {
                return fail("stroke needs MOD BUTTON X0 Y0 X1 Y1 DURATION [HOLD]");
            }
            const double rate = frameRate > 0.0 ? frameRate : 60.0;
            // Half a second at 60 frames gives 30 drags. A duration of 0 still gives one, so that
            // the stroke reaches its end point.
            const int steps = std::max(1, static_cast<int>(std::lround(duration * rate)));
            Event p = e;
            p.kind = Event::MOUSE_DOWN;
            p.value = button;
            p.x = x0;
            p.y = y0;
            out.push_back(p);
            p.kind = Event::MOUSE_DRAG;
            // Starts at 1 because the press already stands at the first point. From 0.2 to 0.8 in
            // 30 steps, step 15 has f = 0.5 and x = 0.5; the last has f = 1.
            for (int i = 1; i <= steps; ++i) {
                const double f = static_cast<double>(i) / steps;
                p.time = e.time + duration * f;
                p.x = x0 + (x1 - x0) * f;
                p.y = y0 + (y1 - y0) * f;
                out.push_back(p);
            }
            p.kind = Event::MOUSE_UP;
            // Without a hold the release shares the last drag's time and stays behind it only
            // because the sort is stable.
            p.time = e.time + duration + hold;
            p.x = x1;
            p.y = y1;
            out.push_back(p);
            continue;
        } else if (verb == "hold") {
            double duration = 0.0;
            int key = -1;
            if (n != 3 || !mod(0) || (key = KeyFromName(arg(1))) < 0 ||
                !ParseNumber(arg(2), &duration) || duration < 0.0) {
                return fail("hold needs MOD KEY DURATION");
            }
            Event k = e;
            k.kind = Event::KEY_DOWN;
            k.value = key;
            out.push_back(k);
            k.kind = Event::KEY_UP;
            k.time = e.time + duration;
            out.push_back(k);
            continue;
        } else {
            // Any other verb becomes a command, a misspelt event included; Host::RunCommand
            // rejects unknown names when it is executed.
            e.kind = Event::COMMAND;
            e.command = verb;
            for (size_t i = 0; i < n; ++i) e.argument += (i ? " " : "") + arg(i);
        }
        out.push_back(e);
    }
    if (!header) {
        ++number;
        return fail("not an event log (expected the header \"ztnav-events 1\")");
    }
    // Shorthands reach beyond the lines that follow them; keep the order of
    // lines with equal times.
    std::stable_sort(out.begin(), out.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });
    events = std::move(out);
    return true;
}

}  // namespace viewer

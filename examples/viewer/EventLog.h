// Event logs: what `--record` writes and `--replay` reads.
//
// A log is a text file, one event per line; `#` starts a comment. The first
// line that is not a comment is the header `ztnav-events 1`. An optional line
// `frames RATE` follows: the replay then answers the navigator's time-event
// requests itself, at RATE virtual frames per second, as a live viewer does
// once per frame. Without it the replay delivers exactly the `time` lines of
// the log (a recording holds one per time event the viewer delivered).
//
// Every other line is `TIME EVENT ARGUMENTS...`, TIME in seconds from the
// start of the log, never decreasing. MOD is the modifier mask (1 Shift, the
// faster gear; 2 Ctrl, the alternative bindings), X and Y are fractions of
// the view ((0, 0) lower left, y up), KEY is a letter, a digit, up, down,
// left, right or a decimal key code.
//
//   down MOD BUTTON X Y          mouse button pressed
//   drag MOD X Y                 mouse moved
//   up MOD BUTTON X Y            mouse button released
//   keydown MOD KEY              key pressed
//   keyrepeat MOD                auto-repeat of the held key
//   keyup MOD KEY                key released
//   wheel MOD X Y VALUE DELTA    one wheel step
//   time                         one time event
//   enddriver                    ends the active driver
//   COMMAND [ARGUMENT...]        a viewer command (Host::Commands(), Host.cpp)
//
// Two lines are shorthands for hand-written logs and expand when read:
//
//   stroke MOD BUTTON X0 Y0 X1 Y1 DURATION [HOLD]
//       press at (X0, Y0), drag in a straight line to (X1, Y1) over DURATION
//       seconds (one drag per frame), stay there HOLD seconds, release;
//   hold MOD KEY DURATION
//       press KEY and release it DURATION seconds later.
#ifndef ZTNAV_VIEWER_EVENTLOG_H
#define ZTNAV_VIEWER_EVENTLOG_H

#include <cstdio>
#include <string>
#include <vector>

namespace viewer {

struct Event
{
    enum Kind
    {
        MOUSE_DOWN,
        MOUSE_DRAG,
        MOUSE_UP,
        KEY_DOWN,
        KEY_REPEAT,
        KEY_UP,
        WHEEL,
        TIME,
        END_DRIVER,
        COMMAND
    };

    double time = 0.0;  // seconds from the start of the log
    Kind kind = COMMAND;
    int modifier = 0;
    int value = 0;  // button, key or wheel value
    double x = 0.0, y = 0.0;
    double delta = 0.0;  // wheel amount
    std::string command;
    std::string argument;  // the rest of a command line, single-spaced

    static Event Command(const std::string& command, const std::string& argument = std::string());
};

// Key names of the log.
std::string KeyName(int key);
// -1 for a name that is not a key.
int KeyFromName(const std::string& name);

// Formats one event as a log line (without the newline).
std::string FormatEvent(const Event& event);

// Appends events to a log file as they happen.
class Recorder
{
public:
    Recorder();
    ~Recorder();
    // Creates the file and writes the header. False with a reason when the
    // file cannot be written.
    bool Open(const std::string& path, std::string* error);
    bool IsOpen() const { return file_ != nullptr; }
    void Write(const Event& event);
    // Flushes and closes; false when writing failed.
    bool Close();

private:
    std::FILE* file_;
    bool failed_;
};

// A whole log, read and expanded.
struct EventLog
{
    double frameRate = 0.0;  // 0: deliver the log's time lines only
    std::vector<Event> events;

    // Reads and checks the file. On failure returns false with a one-line
    // reason "FILE:LINE: ..." and leaves the log empty.
    bool Load(const std::string& path, std::string* error);
    // The same from text; `name` names the source in messages.
    bool Parse(const std::string& text, const std::string& name, std::string* error);
};

}  // namespace viewer

#endif

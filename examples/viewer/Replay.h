// Plays an event log (EventLog.h) back through a Host on the log's own
// clock, as `--replay` does and as the headless host test does.
//
// While the replay runs, every moment the library reads is the replay's:
// Start installs its clock with ZtUTime::SetClock, Stop gives the system's
// back. Each event is delivered at its moment with age 0.0. With a frame
// rate in the log, the replay answers the navigator's time-event requests on
// virtual frames at that rate, as a live viewer answers them once per frame;
// without one it delivers exactly the log's `time` lines. So a replay gives
// the same views on every machine and at any speed.
#ifndef ZTNAV_VIEWER_REPLAY_H
#define ZTNAV_VIEWER_REPLAY_H

#include <string>

#include "EventLog.h"
#include "Host.h"

namespace viewer {

class Replay
{
public:
    // Where the replay's events go, in the library's callback style: the
    // log's events (except its `wait` lines, which only let time pass) and
    // the time events of the virtual frames. The receiver applies them to
    // the host (Host::Apply) and may do more first: record them, take the
    // `screenshot` lines' pictures. Returns false to stop the replay as
    // failed; the result of a frame's time event is ignored.
    typedef bool (*Deliver)(const Event& event, void* data);

    // `host` and `log` must outlive the replay.
    Replay(Host& host, const EventLog& log, Deliver deliver, void* data);
    // Gives the system's clock back when the replay still holds the clock.
    ~Replay();

    // Installs the replay's clock, at 0 seconds of log time.
    void Start();
    // Gives the system's clock back.
    void Stop();
    bool IsRunning() const { return running_; }

    // Delivers the log's events and the virtual frames up to `until` seconds
    // of log time, in time order (at equal times the log's event first).
    // Returns false when the log is done or an event failed.
    bool Advance(double until);
    // Plays the rest of the log at once.
    void RunToEnd();
    // Skips the rest of the log (its `quit` line): Advance returns false
    // from now on, without failure.
    void SkipRest();

    bool Failed() const { return failed_; }
    // The replay's clock: the moment of the last delivered event or frame.
    double Time() const { return time_; }

private:
    static double Clock(void* data);
    bool DeliverEvent(const Event& event);

    Host& host_;
    const EventLog& log_;
    Deliver deliver_;
    void* data_;
    size_t index_ = 0;
    long frame_ = 0;
    double time_ = 0.0;
    bool running_ = false;
    bool failed_ = false;
};

// The view size a log asks for: its `size` line among the commands it
// starts with. False, leaving the values alone, when it has none there.
bool LogViewSize(const EventLog& log, int* width, int* height);

// Checks every command of the log against the host's commands without
// executing any. On failure returns false with the host's reason.
bool CheckLog(const Host& host, const EventLog& log, std::string* error);

}  // namespace viewer

#endif

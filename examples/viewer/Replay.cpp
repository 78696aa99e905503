#include "Replay.h"

#include <cmath>
#include <cstdio>

#include "ztutil/ZtUTime.h"

namespace viewer {

Replay::Replay(Host& host, const EventLog& log, Deliver deliver, void* data)
    : host_(host),
      log_(log),
      deliver_(deliver),
      data_(data)
{
}

Replay::~Replay() { Stop(); }

double Replay::Clock(void* data) { return static_cast<Replay*>(data)->time_; }

void Replay::Start()
{
    index_ = 0;
    frame_ = 0;
    time_ = 0.0;
    failed_ = false;
    running_ = true;
    ZtUTime::SetClock(&Replay::Clock, this);
}

void Replay::Stop()
{
    if (!running_) return;
    running_ = false;
    ZtUTime::SetClock(nullptr, nullptr);
}

bool Replay::DeliverEvent(const Event& e)
{
    // A wait line only lets the replay's time run on to its moment.
    if (e.kind == Event::COMMAND && e.command == "wait") return true;
    return deliver_(e, data_);
}

bool Replay::Advance(double until)
{
    // Events and virtual frames in time order. A frame delivers a time event
    // when the navigator has asked for one, as a live viewer's next frame
    // does; at equal times the log's event comes first.
    while (index_ < log_.events.size()) {
        const Event& e = log_.events[index_];
        if (log_.frameRate > 0.0) {
            const double frame = static_cast<double>(frame_) / log_.frameRate;
            if (frame < e.time) {
                if (frame > until) return true;
                if (host_.IsTimeEventRequested()) {
                    time_ = frame;
                    Event t;
                    t.kind = Event::TIME;
                    t.time = frame;
                    DeliverEvent(t);
                    ++frame_;
                } else {
                    // Nothing asked for: skip ahead to the frame of the event.
                    const long next = static_cast<long>(std::ceil(e.time * log_.frameRate));
                    frame_ = next > frame_ ? next : frame_ + 1;
                }
                continue;
            }
        }
        if (e.time > until) return true;
        time_ = e.time;
        ++index_;
        if (!DeliverEvent(e)) {
            failed_ = true;
            return false;
        }
    }
    return false;
}

void Replay::RunToEnd()
{
    while (Advance(1e300)) {
    }
}

void Replay::SkipRest() { index_ = log_.events.size(); }

bool LogViewSize(const EventLog& log, int* width, int* height)
{
    for (const Event& e : log.events) {
        if (e.kind != Event::COMMAND) break;
        if (e.command == "size") {
            int w = 0, h = 0;
            if (std::sscanf(e.argument.c_str(), "%d %d", &w, &h) != 2) return false;
            *width = w;
            *height = h;
            return true;
        }
    }
    return false;
}

bool CheckLog(const Host& host, const EventLog& log, std::string* error)
{
    for (const Event& e : log.events) {
        if (e.kind == Event::COMMAND && !host.CheckCommand(e.command, e.argument, error))
            return false;
    }
    return true;
}

}  // namespace viewer

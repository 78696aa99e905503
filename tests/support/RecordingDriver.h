// Test drivers that record every call the dispatcher makes on them.
//
// A CallLog collects, in order, the calls of recording drivers and of the
// navigator callbacks it is attached to:
//
//   "A.Clone"               Clone() on prototype A
//   "A.Start", "A.KeyDown", "A.TimeEvent", ...   calls on a clone of A
//   "A.MouseDown(0.5,0.25)" mouse calls with the position
//   "A.WheelDrag(1.5)"      wheel calls with the delta
//   "A.End@0.25"            End with its time argument
//   "A.<op>.return"         the op's hook (if any) has returned
//   "A.Delete"              a clone of A destroyed
//   "prototype A.Start"     any call but Clone made on prototype A itself
//   "state:A", "state:null" the driver-state callback with prototype A / null
//   "timer"                 the time-event callback (a request reached the host)
//
// A prototype's `setup` says during which operations its clones request or
// cancel a time event and which hooks they run; clones copy the setup, so
// configure the prototype before the gesture starts.
#ifndef ZTNAV_TESTS_RECORDINGDRIVER_H
#define ZTNAV_TESTS_RECORDINGDRIVER_H

#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ztnav/ZtNvNavDriver.h"
#include "ztutil/ZtUComponent.h"
#include "ztutil/ZtUError.h"

class CallLog
{
public:
    std::vector<std::string> entries;
    // Prototype -> name, for the driver-state callback.
    std::map<const ZtNvDriver*, std::string> names;
    // Run after the state callback's entry is logged.
    std::function<void(ZtNvNavDriver*, ZtNvDriver*)> onState;

    void Add(const std::string& entry) { entries.push_back(entry); }
    void Clear() { entries.clear(); }

    std::string NameOf(const ZtNvDriver* driver) const
    {
        if (!driver) return "null";
        std::map<const ZtNvDriver*, std::string>::const_iterator it = names.find(driver);
        return it == names.end() ? "?" : it->second;
    }

    // Installs the state and time-event callbacks of `nav` so that they
    // write into this log.
    void Attach(ZtNvNavDriver& nav)
    {
        nav.SetDriverStateCB(&CallLog::StateCB, this);
        nav.SetNavTimeEventCB(&CallLog::TimerCB, this);
    }

    static void StateCB(ZtNvDriver* driver, ZtNvNavDriver* nav, void* data)
    {
        CallLog* log = static_cast<CallLog*>(data);
        log->Add("state:" + log->NameOf(driver));
        if (log->onState) log->onState(nav, driver);
    }

    static void TimerCB(void* data) { static_cast<CallLog*>(data)->Add("timer"); }
};

struct RecordingSetup
{
    std::string name;
    CallLog* log = nullptr;
    // Operation names ("Start", "MouseUp", "TimeEvent", ...) during which a
    // clone calls RequestTimeEvent / CancelTimeEvent (request first).
    std::set<std::string> requestOn;
    std::set<std::string> cancelOn;
    // Run during the named operation, after the request and cancel.
    std::map<std::string, std::function<void(ZtNvNavDriver*)>> hooks;
};

// Derived is the concrete recording class, Base one of the kind bases.
template <class Derived, class Base>
class RecordingDriverT : public Base
{
public:
    RecordingSetup setup;

    RecordingDriverT(ZtNvDriver::Style style, CallLog* log, const std::string& name)
        : Base(style),
          isClone(false)
    {
        setup.name = name;
        setup.log = log;
        if (log) log->names[this] = name;
    }

    RecordingDriverT(const RecordingDriverT& other)
        : Base(other),
          setup(other.setup),
          isClone(false)
    {
    }

    ~RecordingDriverT() override
    {
        if (isClone) Note("Delete");
    }

    ZtNvDriver* Clone() override
    {
        Note("Clone");
        Derived* clone = new Derived(static_cast<const Derived&>(*this));
        clone->isClone = true;
        return clone;
    }

    void TimeEvent(ZtNvNavDriver* nav, double) override { Record(nav, "TimeEvent", "TimeEvent"); }
    void Start(ZtNvNavDriver* nav, double) override { Record(nav, "Start", "Start"); }

    void End(ZtNvNavDriver* nav, double time) override
    {
        std::ostringstream entry;
        entry << "End@" << time;
        Record(nav, "End", entry.str());
    }

    bool IsClone() const { return isClone; }

protected:
    // Calls other than Clone on a prototype are marked, so that a call that
    // should have gone to the clone shows in the log.
    void Note(const std::string& what)
    {
        if (setup.log)
            setup.log->Add((isClone || what == "Clone" ? "" : "prototype ") + setup.name + "." +
                           what);
    }

    // Logs `entry`, then requests, cancels and runs the hook configured for
    // `op`.
    void Record(ZtNvNavDriver* nav, const std::string& op, const std::string& entry)
    {
        Note(entry);
        if (setup.requestOn.count(op)) this->RequestTimeEvent(nav);
        if (setup.cancelOn.count(op)) this->CancelTimeEvent(nav);
        std::map<std::string, std::function<void(ZtNvNavDriver*)>>::const_iterator hook =
            setup.hooks.find(op);
        if (hook != setup.hooks.end()) {
            // Copy: the hook may end this driver, but the instance must stay
            // valid until this call returns, which the entry below checks.
            std::function<void(ZtNvNavDriver*)> fn = hook->second;
            fn(nav);
            Note(op + ".return");
        }
    }

    static std::string Pos(const char* op, const ZtLPos2f& pos)
    {
        std::ostringstream entry;
        entry << op << "(" << pos.x << "," << pos.y << ")";
        return entry.str();
    }

private:
    bool isClone;
};

class RecordingMouseDriver : public RecordingDriverT<RecordingMouseDriver, ZtNvBaseMouseDriver>
{
public:
    RecordingMouseDriver(CallLog* log, const std::string& name,
                         ZtNvDriver::Style style = ZtNvDriver::STYLE_EXAMINE)
        : RecordingDriverT(style, log, name)
    {
    }

    void MouseDown(ZtNvNavDriver* nav, const ZtLPos2f& pos, double) override
    {
        Record(nav, "MouseDown", Pos("MouseDown", pos));
    }
    void MouseDrag(ZtNvNavDriver* nav, const ZtLPos2f& pos, double) override
    {
        Record(nav, "MouseDrag", Pos("MouseDrag", pos));
    }
    void MouseUp(ZtNvNavDriver* nav, const ZtLPos2f& pos, double) override
    {
        Record(nav, "MouseUp", Pos("MouseUp", pos));
    }
};

class RecordingKeyDriver : public RecordingDriverT<RecordingKeyDriver, ZtNvBaseKeyDriver>
{
public:
    RecordingKeyDriver(CallLog* log, const std::string& name,
                       ZtNvDriver::Style style = ZtNvDriver::STYLE_DOLLY_LOCAL)
        : RecordingDriverT(style, log, name)
    {
    }

    void KeyDown(ZtNvNavDriver* nav, double) override { Record(nav, "KeyDown", "KeyDown"); }
    void KeyDrag(ZtNvNavDriver* nav, double) override { Record(nav, "KeyDrag", "KeyDrag"); }
    void KeyUp(ZtNvNavDriver* nav, double) override { Record(nav, "KeyUp", "KeyUp"); }
};

class RecordingWheelDriver : public RecordingDriverT<RecordingWheelDriver, ZtNvBaseWheelDriver>
{
public:
    RecordingWheelDriver(CallLog* log, const std::string& name,
                         ZtNvDriver::Style style = ZtNvDriver::STYLE_TILT_WORLD)
        : RecordingDriverT(style, log, name)
    {
    }

    void WheelDrag(ZtNvNavDriver* nav, const ZtLPos2f&, double delta, double) override
    {
        std::ostringstream entry;
        entry << "WheelDrag(" << delta << ")";
        Record(nav, "WheelDrag", entry.str());
    }
};

// Captures every diagnostic posted through the utility kit while alive and
// restores the previous handler afterwards.

struct PostedMessage
{
    int severity;
    std::string component;
    std::string text;
};

class MessageCapture
{
public:
    std::vector<PostedMessage> messages;

    MessageCapture()
        : previous(ZtUError::GetHandler()),
          previousData(ZtUError::GetHandlerData())
    {
        ZtUError::SetHandler(&MessageCapture::Handler, this);
    }
    ~MessageCapture() { ZtUError::SetHandler(previous, previousData); }

    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const PostedMessage& m : messages) texts.push_back(m.text);
        return texts;
    }

private:
    static void Handler(ZtUSysError::Severity severity, const ZtUComponent* component,
                        const char* message, void* data)
    {
        MessageCapture* self = static_cast<MessageCapture*>(data);
        self->messages.push_back(PostedMessage{static_cast<int>(severity),
                                               component ? component->GetName() : "(none)",
                                               message ? message : ""});
    }

    ZtUError::Handler previous;
    void* previousData;

    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;
};

#endif

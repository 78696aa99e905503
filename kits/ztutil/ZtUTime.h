// Moments in time, in seconds.
//
// A ZtUTime holds one moment as a double number of seconds on the kit's
// clock. The origin of the clock is arbitrary (by default a monotonic clock
// that never jumps backwards, e.g. when the wall clock is set), so only
// differences between moments are meaningful.
//
// The clock can be replaced by the host or by tests with SetClock: every
// later GetTimeOfDay/MakeTimeOfDay returns what the installed clock says.
#ifndef ZTUTIL_ZTUTIME_H
#define ZTUTIL_ZTUTIME_H

#include "ztutil/ZtUExport.h"

class ZTUTIL_EXPORT ZtUTime
{
public:
    // Returns the current moment in seconds. `data` is the pointer given
    // to SetClock.
    typedef double (*Clock)(void* data);

    // The moment 0.0 seconds.
    ZtUTime() : m_seconds(0.0) {}
    // The moment `seconds` on the kit's clock.
    explicit ZtUTime(double seconds) : m_seconds(seconds) {}

    // Now, as told by the installed clock. Inline: it is read on every
    // input event, and the installed clock is called directly.
    static ZtUTime GetTimeOfDay() { return ZtUTime(s_clock(s_clockData)); }
    // Now, as GetTimeOfDay.
    static ZtUTime MakeTimeOfDay();

    // Installs `clock`, called with `data` by every later GetTimeOfDay. A
    // null clock restores the system's monotonic clock.
    static void SetClock(Clock clock, void* data);

    // The system's monotonic clock, in seconds (the default clock).
    static double SystemClock(void* data);

    // Seconds of this moment on the kit's clock.
    double GetSeconds() const { return m_seconds; }
    void SetSeconds(double seconds) { m_seconds = seconds; }

    // Moment minus moment: the elapsed seconds from `other` to this.
    double operator-(const ZtUTime& other) const { return m_seconds - other.m_seconds; }
    // Moment shifted by a number of seconds.
    ZtUTime operator-(double seconds) const { return ZtUTime(m_seconds - seconds); }
    ZtUTime operator+(double seconds) const { return ZtUTime(m_seconds + seconds); }
    ZtUTime& operator-=(double seconds) { m_seconds -= seconds; return *this; }
    ZtUTime& operator+=(double seconds) { m_seconds += seconds; return *this; }

    // Exact comparisons of the seconds.
    bool operator==(const ZtUTime& o) const { return m_seconds == o.m_seconds; }
    bool operator!=(const ZtUTime& o) const { return m_seconds != o.m_seconds; }
    bool operator<(const ZtUTime& o) const { return m_seconds < o.m_seconds; }
    bool operator<=(const ZtUTime& o) const { return m_seconds <= o.m_seconds; }
    bool operator>(const ZtUTime& o) const { return m_seconds > o.m_seconds; }
    bool operator>=(const ZtUTime& o) const { return m_seconds >= o.m_seconds; }

    // Component of the kit's time facilities ("ZtUTime"). The clock works
    // whether or not the component is up; the record only counts users.
    static void Initialise();
    static void Terminate();
    static int IsInitialised();

private:
    double m_seconds;

    // The installed clock and its data (never null: SetClock falls back to
    // SystemClock).
    static Clock s_clock;
    static void* s_clockData;
};

#endif

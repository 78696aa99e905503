/// \file
/// Moments in time, in seconds.
///
/// A ZtUTime holds one moment as a double number of seconds on the kit's
/// clock. The origin of the clock is arbitrary (by default a monotonic clock
/// that never jumps backwards, e.g. when the wall clock is set), so only
/// differences between moments are meaningful.
///
/// The clock can be replaced by the host or by tests with SetClock: every
/// later GetTimeOfDay/MakeTimeOfDay returns what the installed clock says.
#ifndef ZTUTIL_ZTUTIME_H
#define ZTUTIL_ZTUTIME_H

#include "ztutil/ZtUExport.h"
/// Moments in time, in seconds.  A ZtUTime holds one moment as a double
/// number of seconds on the kit's clock. The origin of the clock is arbitrary
/// (by default a monotonic clock that never jumps backwards, e.g. when the
/// wall clock is set), so only differences between moments are meaningful.
/// The clock can be replaced by the host or by tests with SetClock: every
/// later GetTimeOfDay/MakeTimeOfDay returns what the installed clock says.
class ZTUTIL_EXPORT ZtUTime
{
public:
    /// Returns the current moment in seconds. `data` is the pointer given
    /// to SetClock.
    typedef double (*Clock)(void* data);

    /// The moment 0.0 seconds.
    ZtUTime()
        : seconds_(0.0)
    {
    }
    /// The moment `seconds` on the kit's clock.
    explicit ZtUTime(double seconds)
        : seconds_(seconds)
    {
    }

    /// Now, as told by the installed clock. Inline: it is read on every
    /// input event, and the installed clock is called directly.
    static ZtUTime GetTimeOfDay() { return ZtUTime(s_clock(s_clockData)); }
    /// Now, as GetTimeOfDay.
    static ZtUTime MakeTimeOfDay();

    /// Installs `clock`, called with `data` by every later GetTimeOfDay. A
    /// null clock restores the system's monotonic clock.
    static void SetClock(Clock clock, void* data);

    /// The system's monotonic clock, in seconds (the default clock).
    static double SystemClock(void* data);

    /// Seconds of this moment on the kit's clock.
    double GetSeconds() const { return seconds_; }
    /// Seconds of this moment on the kit's clock.
    void SetSeconds(double seconds) { seconds_ = seconds; }

    /// Moment minus moment: the elapsed seconds from `other` to this.
    double operator-(const ZtUTime& other) const { return seconds_ - other.seconds_; }
    /// Moment shifted by a number of seconds.
    ZtUTime operator-(double seconds) const { return ZtUTime(seconds_ - seconds); }
    /// Moment shifted by a number of seconds.
    ZtUTime operator+(double seconds) const { return ZtUTime(seconds_ + seconds); }
    /// Moment shifted by a number of seconds.
    ZtUTime& operator-=(double seconds)
    {
        seconds_ -= seconds;
        return *this;
    }
    /// Moment shifted by a number of seconds.
    ZtUTime& operator+=(double seconds)
    {
        seconds_ += seconds;
        return *this;
    }

    /// Exact comparisons of the seconds.
    bool operator==(const ZtUTime& o) const { return seconds_ == o.seconds_; }
    /// Exact comparisons of the seconds.
    bool operator!=(const ZtUTime& o) const { return seconds_ != o.seconds_; }
    /// Exact comparisons of the seconds.
    bool operator<(const ZtUTime& o) const { return seconds_ < o.seconds_; }
    /// Exact comparisons of the seconds.
    bool operator<=(const ZtUTime& o) const { return seconds_ <= o.seconds_; }
    /// Exact comparisons of the seconds.
    bool operator>(const ZtUTime& o) const { return seconds_ > o.seconds_; }
    /// Exact comparisons of the seconds.
    bool operator>=(const ZtUTime& o) const { return seconds_ >= o.seconds_; }

    /// Component of the kit's time facilities ("ZtUTime"). The clock works
    /// whether or not the component is up; the record only counts users.
    static void Initialise();
    /// Component of the kit's time facilities ("ZtUTime"). The clock works
    /// whether or not the component is up; the record only counts users.
    static void Terminate();
    /// Component of the kit's time facilities ("ZtUTime"). The clock works
    /// whether or not the component is up; the record only counts users.
    static int IsInitialised();

private:
    double seconds_;

    /// The installed clock and its data (never null: SetClock falls back to
    /// SystemClock).
    static Clock s_clock;
    /// The installed clock and its data (never null: SetClock falls back to
    /// SystemClock).
    static void* s_clockData;
};

#endif

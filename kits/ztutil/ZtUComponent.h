/// \file
/// Counted component records.
///
/// A component is a class with process-wide state that must be brought up
/// before use and taken down afterwards. Each such class keeps one static
/// ZtUComponent record. Calls are counted: the first Initialise brings the
/// record up, and the record goes down on the Terminate that matches it (a
/// record initialised n times goes down on the n-th Terminate). The caller
/// initialises its own dependencies only when Initialise reports the first
/// call, and terminates them only when Terminate reports the last one.
///
/// Typical use:
///
///     static ZtUComponent s_component;
///     void ZtXyz::Initialise()
///     {
///         if (s_component.Initialise("ZtXyz", "src/xyz/ZtXyz"))
///             ZtUString::Initialise();
///     }
///     void ZtXyz::Terminate()
///     {
///         if (s_component.Terminate())
///             ZtUString::Terminate();
///     }
///
/// The record is constant-initialised (constexpr constructor), so a static
/// record is usable from any static constructor. Records are not
/// thread-safe; components are brought up and down on one thread.
#ifndef ZTUTIL_ZTUCOMPONENT_H
#define ZTUTIL_ZTUCOMPONENT_H

#include "ztutil/ZtUExport.h"
/// Counted component records.  A component is a class with process-wide state
/// that must be brought up before use and taken down afterwards. Each such
/// class keeps one static ZtUComponent record. Calls are counted: the first
/// Initialise brings the record up, and the record goes down on the Terminate
/// that matches it (a record initialised n times goes down on the n-th
/// Terminate). The caller initialises its own dependencies only when
/// Initialise reports the first call, and terminates them only when Terminate
/// reports the last one.  Typical use:  static ZtUComponent s_component; void
/// ZtXyz::Initialise() { if (s_component.Initialise("ZtXyz",
/// "src/xyz/ZtXyz")) ZtUString::Initialise(); } void ZtXyz::Terminate() { if
/// (s_component.Terminate()) ZtUString::Terminate(); }  The record is
/// constant-initialised (constexpr constructor), so a static record is usable
/// from any static constructor. Records are not thread-safe; components are
/// brought up and down on one thread.
class ZTUTIL_EXPORT ZtUComponent
{
public:
    /// A record that is down, with empty name and id.
    constexpr ZtUComponent()
        : name_(""),
          id_(""),
          count_(0)
    {
    }

    /// Counts one initialisation. Returns non-zero only on the call that
    /// brings the record up (count 0 -> 1); that call stores `name` and `id`
    /// (null is taken as ""). The strings are not copied: pass string
    /// literals or strings that outlive the record. Later calls only count
    /// and keep the first name and id.
    int Initialise(const char* name, const char* id);

    /// Counts one termination. Returns non-zero only on the call that takes
    /// the record down (count 1 -> 0). A Terminate on a record that is down
    /// changes nothing and returns 0: the count never goes negative.
    int Terminate();

    /// Non-zero while the record is up (count > 0).
    int IsInitialised() const { return count_ > 0 ? 1 : 0; }

    /// Number of initialisations not yet matched by a termination.
    int GetCount() const { return count_; }

    /// Name and id given to the bringing-up call ("" before the first one).
    /// They are kept after the record goes down.
    const char* GetName() const { return name_; }
    /// Name and id given to the bringing-up call ("" before the first one).
    /// They are kept after the record goes down.
    const char* GetId() const { return id_; }

    ZtUComponent(const ZtUComponent&) = delete;
    ZtUComponent& operator=(const ZtUComponent&) = delete;

private:
    const char* name_;
    const char* id_;
    int count_;
};

#endif

/// \file
/// Diagnostics channel.
///
/// ZtUError::Post reports a diagnostic against a component and returns; the
/// caller carries on. The message is formatted printf-style and handed to the
/// installed handler. The default handler writes one line to standard error:
///
///     <severity>: <component name>: <message>
///
/// where the severity is "info", "warning", "error" or "fatal" (an unknown
/// value prints as "severity <n>") and a null component prints as "(none)".
#ifndef ZTUTIL_ZTUERROR_H
#define ZTUTIL_ZTUERROR_H

#include <cstdarg>

#include "ztutil/ZtUExport.h"

class ZtUComponent;

/// Severities of the diagnostics.
class ZTUTIL_EXPORT ZtUSysError
{
public:
    /// Severity of a diagnostic. Plain values; any int may be passed.
    enum Severity : int
    {
        SEVERITY_INFO = 0,     ///< information only
        SEVERITY_WARNING = 1,  ///< misuse or a recoverable problem
        SEVERITY_ERROR = 2,    ///< an operation could not be done
        SEVERITY_FATAL = 3     ///< the caller cannot sensibly continue
    };

    /// Lower-case name of a severity ("info", "warning", "error", "fatal");
    /// null for a value outside 0 to 3.
    static const char* GetSeverityName(Severity severity);
};

/// Posting of diagnostics to a replaceable handler.
class ZTUTIL_EXPORT ZtUError
{
public:
    /// Receives every posted diagnostic. `component` may be null. `message`
    /// is the formatted text, without a trailing newline; it is valid only
    /// during the call. `data` is the pointer given to SetHandler.
    typedef void (*Handler)(ZtUSysError::Severity severity, const ZtUComponent* component,
                            const char* message, void* data);

    /// Formats `format` and its arguments (printf conventions) and passes
    /// the text to the handler. A null format posts an empty message. A
    /// message of up to 1023 bytes is formatted into a stack buffer, so
    /// posting such a message does not allocate; a longer one is formatted
    /// into a heap buffer (and truncated to 1023 bytes if that fails).
    static void Post(ZtUSysError::Severity severity, ZtUComponent* component, const char* format,
                     ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 3, 4)))
#endif
        ;

    /// As Post, with the severity as a plain number (e.g. 1 for
    /// SEVERITY_WARNING).
    static void Post(int severity, ZtUComponent* component, const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 3, 4)))
#endif
        ;

    /// As Post, with the arguments of the format in `args`.
    static void VPost(ZtUSysError::Severity severity, ZtUComponent* component, const char* format,
                      va_list args);

    /// Installs `handler`, called with `data` for every later Post. A null
    /// handler restores the default handler (standard error).
    static void SetHandler(Handler handler, void* data);

    /// The handler installed now (the default handler when none was set)
    /// and its data pointer.
    static Handler GetHandler();
    /// The handler installed now (the default handler when none was set) and
    /// its data pointer.
    static void* GetHandlerData();

    /// The default handler: one line on standard error.
    static void DefaultHandler(ZtUSysError::Severity severity, const ZtUComponent* component,
                               const char* message, void* data);
};

#endif

/*
 * Formats printf-style diagnostics and delivers them to one replaceable handler. Both Post
 * overloads pack their arguments and go through VPost, which builds the text, calls the handler
 * held in the file-level variables and then frees any heap text. SetHandler changes those
 * variables and DefaultHandler is the fallback, printing to standard error. Delivery happens on
 * the caller's stack, so Post returns only after the handler has.
 */
#include "ztutil/ZtUError.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "ztutil/ZtUComponent.h"

namespace {

// Never null: SetHandler puts the default back when given null, so VPost calls it without a check.
// The data pointer belongs to this handler and changes together with it.
ZtUError::Handler s_handler = &ZtUError::DefaultHandler;
void* s_handlerData = nullptr;

// Messages up to this size (terminator included) are formatted on the stack.
constexpr size_t kStackMessage = 1024;

}  // namespace

const char* ZtUSysError::GetSeverityName(Severity severity)
{
    switch (severity) {
    case SEVERITY_INFO: return "info";
    case SEVERITY_WARNING: return "warning";
    case SEVERITY_ERROR: return "error";
    case SEVERITY_FATAL: return "fatal";
    }
    // Reached for numbers outside the enumerators, which Post(int) lets through with a plain cast;
    // DefaultHandler then prints the number instead.
    return nullptr;
}

void ZtUError::DefaultHandler(ZtUSysError::Severity severity, const ZtUComponent* component,
                              const char* message, void*)
{
    const char* name = component ? component->GetName() : "(none)";
    if (!name || !*name) name = "(unnamed)";
    const char* severityName = ZtUSysError::GetSeverityName(severity);
    if (severityName)
        std::fprintf(stderr, "%s: %s: %s\n", severityName, name, message ? message : "");
    else
        std::fprintf(stderr, "severity %d: %s: %s\n", static_cast<int>(severity), name,
                     message ? message : "");
}

void ZtUError::VPost(ZtUSysError::Severity severity, ZtUComponent* component, const char* format,
                     va_list args)
{
    char stackBuffer[kStackMessage];
    stackBuffer[0] = '\0';
    char* heapBuffer = nullptr;
    const char* message = stackBuffer;

    if (format) {
        // The first vsnprintf uses up args, so a second pass over the same arguments needs a copy
        // taken beforehand.
        va_list again;
        va_copy(again, args);
        int needed = std::vsnprintf(stackBuffer, sizeof stackBuffer, format, args);
        if (needed < 0) {
            stackBuffer[0] = '\0';
        } else if (static_cast<size_t>(needed) >= sizeof stackBuffer) {
            // Too long for the stack: format the whole text on the heap;
            // if that is impossible the truncated stack text is posted.
            heapBuffer = static_cast<char*>(std::malloc(static_cast<size_t>(needed) + 1));
            if (heapBuffer) {
                std::vsnprintf(heapBuffer, static_cast<size_t>(needed) + 1, format, again);
                message = heapBuffer;
            }
        }
        va_end(again);
    }

    // Taken into locals first, so a handler that calls SetHandler does not disturb the call in
    // progress.
    Handler handler = s_handler;
    void* data = s_handlerData;
    handler(severity, component, message, data);
    std::free(heapBuffer);
}

void ZtUError::Post(ZtUSysError::Severity severity, ZtUComponent* component, const char* format,
                    ...)
{
    va_list args;
    va_start(args, format);
    VPost(severity, component, format, args);
    va_end(args);
}

void ZtUError::Post(int severity, ZtUComponent* component, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    VPost(static_cast<ZtUSysError::Severity>(severity), component, format, args);
    va_end(args);
}

void ZtUError::SetHandler(Handler handler, void* data)
{
    if (handler) {
        s_handler = handler;
        s_handlerData = data;
    } else {
        s_handler = &ZtUError::DefaultHandler;
        s_handlerData = nullptr;
    }
}

ZtUError::Handler ZtUError::GetHandler() { return s_handler; }

void* ZtUError::GetHandlerData() { return s_handlerData; }

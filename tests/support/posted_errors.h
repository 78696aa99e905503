// A recorder of the diagnostics posted through ZtUError, for the tests that
// check what the library reports. While it lives it is the installed
// handler; it keeps the severity and the text of the first kMaxKept posts
// in fixed storage and counts all of them, so that it allocates nothing
// and can watch code run under a failing allocator (counting_alloc.h). The
// handler installed before is restored on destruction. Not thread-safe: one
// recorder at a time, posts from one thread.
#ifndef ZTNAV_TESTS_POSTED_ERRORS_H
#define ZTNAV_TESTS_POSTED_ERRORS_H

#include <cstddef>
#include <cstring>
#include <string>

#include "ztutil/ZtUError.h"

namespace ztnav_test {

class PostedErrors
{
public:
    static constexpr int kMaxKept = 16;
    static constexpr std::size_t kMaxText = 256;

    PostedErrors()
        : previous(ZtUError::GetHandler()),
          previousData(ZtUError::GetHandlerData())
    {
        ZtUError::SetHandler(&Record, this);
    }
    ~PostedErrors() { ZtUError::SetHandler(previous, previousData); }
    PostedErrors(const PostedErrors&) = delete;
    PostedErrors& operator=(const PostedErrors&) = delete;

    // Posts since construction (or the last Clear), of any severity.
    int Count() const { return count; }
    // Posts of severity SEVERITY_ERROR or above.
    int Errors() const { return errors; }
    // The text of post i (0 <= i < min(Count(), kMaxKept)), cut to
    // kMaxText - 1 bytes; "" for any other i.
    std::string Message(int i) const
    {
        return i >= 0 && i < count && i < kMaxKept ? std::string(texts[i]) : std::string();
    }
    int Severity(int i) const { return i >= 0 && i < count && i < kMaxKept ? severities[i] : -1; }
    void Clear() { count = errors = 0; }

private:
    static void Record(ZtUSysError::Severity severity, const ZtUComponent*, const char* message,
                       void* data)
    {
        PostedErrors* self = static_cast<PostedErrors*>(data);
        if (self->count < kMaxKept) {
            std::strncpy(self->texts[self->count], message ? message : "", kMaxText - 1);
            self->texts[self->count][kMaxText - 1] = '\0';
            self->severities[self->count] = severity;
        }
        ++self->count;
        if (severity >= ZtUSysError::SEVERITY_ERROR) ++self->errors;
    }

    ZtUError::Handler previous;
    void* previousData;
    int count = 0;
    int errors = 0;
    int severities[kMaxKept] = {};
    char texts[kMaxKept][kMaxText] = {};
};

}  // namespace ztnav_test

#endif

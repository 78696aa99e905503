// Steps of a scenario run under a failing allocator (counting_alloc.h): each
// step records whether an allocation was refused while it ran, how many
// errors were posted meanwhile, and whether an exception left it. Recording
// allocates nothing, so the steps can run while a ztalloc::Failure is
// armed; the test checks each step's outcome afterwards:
//
//     ztnav_test::PostedErrors posted;
//     ztnav_test::FailureSteps steps(&posted);
//     {
//         ztalloc::Failure failure(k);
//         steps.Run([&] { copy.emplace(source); });
//         ...
//     }
//     const auto& step = steps[0];  // step.refused, step.errors, step.escaped
#ifndef ZTNAV_TESTS_FAILURE_STEPS_H
#define ZTNAV_TESTS_FAILURE_STEPS_H

#include <cstdint>

#include "counting_alloc.h"
#include "posted_errors.h"

namespace ztnav_test {

class FailureSteps
{
public:
    struct Step
    {
        std::uint64_t refused = 0;  // allocations refused during the step
        int errors = 0;             // errors posted during the step
        bool escaped = false;       // an exception left the step
    };

    static constexpr int kMaxSteps = 64;

    explicit FailureSteps(const PostedErrors* posted)
        : posted(posted)
    {
    }

    // Runs `step`, catching whatever it throws (which the library must
    // not), and records it. Steps beyond kMaxSteps still run and are not
    // recorded.
    template <class F>
    void Run(F step)
    {
        Step s;
        const std::uint64_t refused = ztalloc::Refused();
        const int errors = posted->Errors();
        try {
            step();
        } catch (...) {
            s.escaped = true;
        }
        s.refused = ztalloc::Refused() - refused;
        s.errors = posted->Errors() - errors;
        if (count < kMaxSteps) steps[count] = s;
        ++count;
    }

    int Count() const { return count; }
    const Step& operator[](int i) const { return steps[i]; }
    // Whether any step met a refusal.
    bool AnyRefused() const
    {
        for (int i = 0; i < count && i < kMaxSteps; ++i)
            if (steps[i].refused) return true;
        return false;
    }

private:
    const PostedErrors* posted;
    Step steps[kMaxSteps];
    int count = 0;
};

}  // namespace ztnav_test

#endif

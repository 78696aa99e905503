/*
 * Reference counting in which only the outermost calls return 1.
 */
#include "ztutil/ZtUComponent.h"

int ZtUComponent::Initialise(const char* name, const char* id)
{
    if (count_++ > 0) return 0;
    name_ = name ? name : "";
    id_ = id ? id : "";
    return 1;
}

int ZtUComponent::Terminate()
{
    if (count_ <= 0) return 0;
    // From count 2: returns 0, then 1.
    return --count_ == 0 ? 1 : 0;
}

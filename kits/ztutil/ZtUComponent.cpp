/*
 * Counts nested calls so that only the outermost Initialise and its matching Terminate return 1.
 */
#include "ztutil/ZtUComponent.h"

int ZtUComponent::Initialise(const char* name, const char* id)
{
    if (m_count++ > 0)
        return 0;
    m_name = name ? name : "";
    m_id = id ? id : "";
    return 1;
}

int ZtUComponent::Terminate()
{
    if (m_count <= 0)
        return 0;
    return --m_count == 0 ? 1 : 0;
}

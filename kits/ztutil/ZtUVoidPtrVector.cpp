/*
 * Edits and searches an array of untyped pointers, checking each position or index against the
 * current bounds first.
 */
#include "ztutil/ZtUVoidPtrVector.h"

#include <functional>

void ZtUVoidPtrVector::PushBack(void* p)
{
    m_items.push_back(p);
}

ZtUVoidPtrVector::Iterator ZtUVoidPtrVector::Erase(Iterator position)
{
    Iterator begin = Begin();
    Iterator end = End();
    // std::less gives a total order even for pointers outside the array.
    std::less<Iterator> before;
    // End() itself is refused as well, since it names no element.
    if (m_items.empty() || before(position, begin) || !before(position, end))
        return end;
    const auto index = position - begin;
    m_items.erase(m_items.begin() + index);
    // Erasing invalidates iterators, so the result is rebuilt from the index: erasing 1 of 3
    // elements at index 1 returns the former index 2.
    return Begin() + index;
}

void ZtUVoidPtrVector::Erase(int index)
{
    if (index < 0 || index >= Size())
        return;
    m_items.erase(m_items.begin() + index);
}

int ZtUVoidPtrVector::Find(const void* p) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i] == p)
            return static_cast<int>(i);
    return -1;
}

void* ZtUVoidPtrVector::Get(int index) const
{
    if (index < 0 || index >= Size())
        return nullptr;
    return m_items[static_cast<size_t>(index)];
}

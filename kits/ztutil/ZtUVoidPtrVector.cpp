/*
 * Implements a pointer array whose removals and lookups check the position first, so a bad one
 * changes nothing.
 */
#include "ztutil/ZtUVoidPtrVector.h"

#include <functional>

void ZtUVoidPtrVector::PushBack(void* p) { items_.push_back(p); }

ZtUVoidPtrVector::Iterator ZtUVoidPtrVector::Erase(Iterator position)
{
    Iterator begin = Begin();
    Iterator end = End();
    // std::less gives a total order even for pointers outside the array.
    std::less<Iterator> before;
    if (items_.empty() || before(position, begin) || !before(position, end)) return end;
    // Kept as an index because erasing invalidates position: removing the second of three gives 1,
    // where the former third then sits.
    const auto index = position - begin;
    items_.erase(items_.begin() + index);
    return Begin() + index;
}

void ZtUVoidPtrVector::Erase(int index)
{
    if (index < 0 || index >= Size()) return;
    items_.erase(items_.begin() + index);
}

int ZtUVoidPtrVector::Find(const void* p) const
{
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i] == p) return static_cast<int>(i);
    return -1;
}

void* ZtUVoidPtrVector::Get(int index) const
{
    // Null can also be a stored element, so callers cannot detect a bad index by it.
    if (index < 0 || index >= Size()) return nullptr;
    return items_[static_cast<size_t>(index)];
}

// A growable array of untyped pointers, with value semantics.
//
// Used for callback lists: functions and their user data are kept in two
// parallel vectors. Iterators are plain pointers into the array; any
// PushBack or Erase invalidates them.
#ifndef ZTUTIL_ZTUVOIDPTRVECTOR_H
#define ZTUTIL_ZTUVOIDPTRVECTOR_H

#include <vector>

#include "ztutil/ZtUExport.h"

class ZTUTIL_EXPORT ZtUVoidPtrVector
{
public:
    typedef void** Iterator;              // Position of an element (a plain pointer).
    typedef void* const* ConstIterator;   // Position of an element, read-only.

    ZtUVoidPtrVector() {}  // An empty vector.
    ZtUVoidPtrVector(const ZtUVoidPtrVector&) = default;             // Copies the elements.
    ZtUVoidPtrVector& operator=(const ZtUVoidPtrVector&) = default;  // Copies the elements.

    // Appends `p` (null is a valid element).
    void PushBack(void* p);

    // Removes the element at `position` and returns the position of the
    // element that followed it. A position outside [Begin(), End()) removes
    // nothing and returns End().
    Iterator Erase(Iterator position);
    // Removes the element at `index`; an index outside 0 to Size() - 1
    // removes nothing.
    void Erase(int index);

    // Index of the first element equal to `p`, or -1.
    int Find(const void* p) const;

    // Element `index` (0 to Size() - 1); an index outside that range gives
    // null.
    void* Get(int index) const;
    void* operator[](int index) const { return Get(index); }

    // First element and one past the last; equal when the vector is empty.
    Iterator Begin() { return m_items.data(); }
    Iterator End() { return m_items.data() + m_items.size(); }
    ConstIterator Begin() const { return m_items.data(); }
    ConstIterator End() const { return m_items.data() + m_items.size(); }

    int Size() const { return static_cast<int>(m_items.size()); }  // Number of elements.
    int IsEmpty() const { return m_items.empty() ? 1 : 0; }       // Non-zero when there is no element.
    void Clear() { m_items.clear(); }                             // Removes every element.

    // Equal when both hold the same pointers in the same order.
    bool operator==(const ZtUVoidPtrVector& o) const { return m_items == o.m_items; }
    bool operator!=(const ZtUVoidPtrVector& o) const { return m_items != o.m_items; }

private:
    std::vector<void*> m_items;
};

#endif

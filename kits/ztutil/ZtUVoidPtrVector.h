/// \file
/// A growable array of untyped pointers, with value semantics.
///
/// Used for callback lists: functions and their user data are kept in two
/// parallel vectors. Iterators are plain pointers into the array; any
/// PushBack or Erase invalidates them.
#ifndef ZTUTIL_ZTUVOIDPTRVECTOR_H
#define ZTUTIL_ZTUVOIDPTRVECTOR_H

#include <vector>

#include "ztutil/ZtUExport.h"
/// A growable array of untyped pointers, with value semantics.  Used for
/// callback lists: functions and their user data are kept in two parallel
/// vectors. Iterators are plain pointers into the array; any PushBack or
/// Erase invalidates them.
class ZTUTIL_EXPORT ZtUVoidPtrVector
{
public:
    typedef void** Iterator;             ///< Position of an element (a plain pointer).
    typedef void* const* ConstIterator;  ///< Position of an element, read-only.

    ZtUVoidPtrVector() {}                                            ///< An empty vector.
    ZtUVoidPtrVector(const ZtUVoidPtrVector&) = default;             ///< Copies the elements.
    ZtUVoidPtrVector& operator=(const ZtUVoidPtrVector&) = default;  ///< Copies the elements.

    /// Appends `p` (null is a valid element).
    void PushBack(void* p);

    /// Removes the element at `position` and returns the position of the
    /// element that followed it. A position outside [Begin(), End()) removes
    /// nothing and returns End().
    Iterator Erase(Iterator position);
    /// Removes the element at `index`; an index outside 0 to Size() - 1
    /// removes nothing.
    void Erase(int index);

    /// Index of the first element equal to `p`, or -1.
    int Find(const void* p) const;

    /// Element `index` (0 to Size() - 1); an index outside that range gives
    /// null.
    void* Get(int index) const;
    /// Element `index` (0 to Size() - 1); an index outside that range gives
    /// null.
    void* operator[](int index) const { return Get(index); }

    /// First element and one past the last; equal when the vector is empty.
    Iterator Begin() { return items_.data(); }
    /// First element and one past the last; equal when the vector is empty.
    Iterator End() { return items_.data() + items_.size(); }
    /// First element and one past the last; equal when the vector is empty.
    ConstIterator Begin() const { return items_.data(); }
    /// First element and one past the last; equal when the vector is empty.
    ConstIterator End() const { return items_.data() + items_.size(); }

    int Size() const { return static_cast<int>(items_.size()); }  ///< Number of elements.
    int IsEmpty() const { return items_.empty() ? 1 : 0; }  ///< Non-zero when there is no element.
    void Clear() { items_.clear(); }                        ///< Removes every element.

    /// Equal when both hold the same pointers in the same order.
    bool operator==(const ZtUVoidPtrVector& o) const { return items_ == o.items_; }
    /// Equal when both hold the same pointers in the same order.
    bool operator!=(const ZtUVoidPtrVector& o) const { return items_ != o.items_; }

private:
    std::vector<void*> items_;
};

#endif

/*
 * Each slot holds one reference: adding or inserting retains the object, removing releases it, and
 * destruction releases whatever is left. The same object may sit in several slots and is then
 * retained once for each. Null is never stored, so a null from objectAtIndex or lastObject means
 * there is no such entry.
 */
#pragma once
// A reference-counted array that retains its entries.

#include <algorithm>
#include <vector>

#include "engine/base/Ref.h"

namespace tern {

class Array : public Ref {
public:
    static Array* create() { return createObject<Array>(); }
    bool init() { return true; }
    ~Array() override { removeAllObjects(); }

    size_t count() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    Ref* objectAtIndex(size_t i) const { return i < items_.size() ? items_[i] : nullptr; }
    // The cast is unchecked, so T must fit the entry's real type.
    template <typename T>
    T* at(size_t i) const {
        return static_cast<T*>(objectAtIndex(i));
    }
    Ref* lastObject() const { return items_.empty() ? nullptr : items_.back(); }
    bool containsObject(const Ref* object) const {
        return std::find(items_.begin(), items_.end(), object) != items_.end();
    }
    long indexOfObject(const Ref* object) const {
        auto it = std::find(items_.begin(), items_.end(), object);
        return it == items_.end() ? -1 : static_cast<long>(it - items_.begin());
    }

    void addObject(Ref* object) {
        if (!object) return;
        object->retain();
        items_.push_back(object);
    }
    void insertObject(Ref* object, size_t index) {
        if (!object) return;
        object->retain();
        // An index past the end appends.
        items_.insert(items_.begin() + static_cast<long>(std::min(index, items_.size())), object);
    }
    // Removes the first occurrence.
    void removeObject(Ref* object) {
        auto it = std::find(items_.begin(), items_.end(), object);
        if (it == items_.end()) return;
        // The slot goes first, since release() may destroy the object and run code that looks at
        // this array.
        items_.erase(it);
        object->release();
    }
    void removeObjectAtIndex(size_t i) {
        if (i >= items_.size()) return;
        Ref* object = items_[i];
        items_.erase(items_.begin() + static_cast<long>(i));
        object->release();
    }
    void removeAllObjects() {
        // With the entries moved out first, a destructor run by release() finds this array already
        // empty and cannot disturb the loop.
        std::vector<Ref*> old;
        old.swap(items_);
        for (Ref* object : old) object->release();
    }

    std::vector<Ref*>::const_iterator begin() const { return items_.begin(); }
    std::vector<Ref*>::const_iterator end() const { return items_.end(); }

private:
    std::vector<Ref*> items_;
};

}  // namespace tern

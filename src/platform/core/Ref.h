#pragma once

#include "platform/core/Object.h"

#include <type_traits>

namespace platform {

// The layout every Ref<T> shares, so reflection can treat references of any type alike.
class RefBase {
public:
    RefBase() = default;
    explicit RefBase(ObjectId id) : id_(id) {}
    ObjectId id() const { return id_; }
    Object* object() const { return ObjectTable::resolve(id_); }
    void reset() { id_ = {}; }
    explicit operator bool() const { return object() != nullptr; }

protected:
    ObjectId id_;
};

// A generation-checked reference to an entity or component. It reads as empty from the moment
// its target is asked to be destroyed, so it is the only kind of pointer kept across frames.
template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : RefBase(target ? static_cast<const Object*>(target)->id() : ObjectId{}) {}
    Ref(T& target) : Ref(&target) {}
    template <class U>
    requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : RefBase(other.id()) {}

    // Null when the target is gone. Valid only for the current frame: do not store the pointer.
    T* get() const { return static_cast<T*>(object()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }

    // A reference to the same object as a related type, empty when the object is not a U.
    template <class U>
    Ref<U> as() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.id_ == b.id_; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
};

} // namespace platform

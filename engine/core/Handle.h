#pragma once

#include "engine/core/Object.h"

#include <cstddef>
#include <type_traits>
#include <typeinfo>

// Whether `->` and `*` on an empty handle stop the program with a message
// naming the type. On in debug builds; a release build reads an empty
// handle as nullptr, as Get() does, at the cost of one compare.
#ifndef TOWNGUARD_CHECKED_HANDLES
#ifdef NDEBUG
#define TOWNGUARD_CHECKED_HANDLES 0
#else
#define TOWNGUARD_CHECKED_HANDLES 1
#endif
#endif

namespace engine {

// Prints which type a dead handle was used as, then aborts.
[[noreturn]] void FailDeadHandle(const std::type_info& type);

// A reference to another object that reads as empty from the moment Destroy
// is called on that object. Every long-lived reference between objects is
// one of these. It holds the object's id and its address: reading it costs
// one look into the id table, and copying it nothing.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) {  // NOLINT: implicit on purpose, like assigning a reference
        if (target) {
            _id = static_cast<const Object*>(target)->Id();
            _ptr = target;
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.Get())) {}

    T* Get() const { return ObjectIds::IsLive(_id) ? _ptr : nullptr; }
    explicit operator bool() const { return ObjectIds::IsLive(_id); }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    void Reset() {
        _id = ObjectId::None;
        _ptr = nullptr;
    }
    // The id of the object this handle was made for, live or not.
    ObjectId Id() const { return _id; }

    friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Handle& a, const T* b) { return a.Get() == b; }

private:
    T* Checked() const {
        T* target = Get();
#if TOWNGUARD_CHECKED_HANDLES
        if (!target) FailDeadHandle(typeid(T));
#endif
        return target;
    }

    T* _ptr = nullptr;
    ObjectId _id = ObjectId::None;
};

}  // namespace engine

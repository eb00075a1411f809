// Ref: a handle to a scene object or component that reads as null once the object is destroyed.
#pragma once
#include <memory>
#include <typeinfo>

namespace platform {

// Raises the engine's configuration error (ConfigError) for a reference used while it is empty or its
// object is gone, naming the type it refers to.
[[noreturn]] void ThrowMissingReference(const std::type_info& target);

// Every scene object owns a life token; handles keep a weak reference to it.
using LifeToken = std::shared_ptr<const int>;
using LifeWatch = std::weak_ptr<const int>;

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p, LifeWatch life) : ptr_(p), life_(std::move(life)) {}
    template <class U>
    Ref(const Ref<U>& other) : ptr_(other.raw()), life_(other.life()) {}

    T* get() const { return ptr_ && !life_.expired() ? ptr_ : nullptr; }
    // Using an empty reference is a configuration error, never a null dereference.
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }
    T& Checked() const {
        if (T* p = get()) return *p;
        ThrowMissingReference(typeid(T));
    }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }

    T* raw() const { return ptr_; }
    const LifeWatch& life() const { return life_; }

private:
    T* ptr_ = nullptr;
    LifeWatch life_;
};

// A reference that may stay empty by design (a part some objects leave out). It has no -> or *, so every
// use tests it first: if (auto* p = ref.get()) ...
template <class T>
class OptionalRef {
public:
    OptionalRef() = default;
    OptionalRef(std::nullptr_t) {}
    OptionalRef(Ref<T> ref) : ref_(std::move(ref)) {}

    T* get() const { return ref_.get(); }
    explicit operator bool() const { return ref_.get() != nullptr; }

private:
    Ref<T> ref_;
};

}  // namespace platform

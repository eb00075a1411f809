// Ref: a handle to a scene object or component that reads as null once the object is destroyed.
#pragma once
#include <memory>

namespace platform {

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
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }

    T* raw() const { return ptr_; }
    const LifeWatch& life() const { return life_; }

private:
    T* ptr_ = nullptr;
    LifeWatch life_;
};

}  // namespace platform

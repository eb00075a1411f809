// HierarchyMemo: a value per scene object worked out once in a pass over a scene that does not change during
// it (a frame's drawing, a ray cast), each object's from its parent's, instead of walking up to the root for
// every object asked about. Kept by the object's place in the hierarchy; the storage lasts from pass to pass.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace platform {

template <class T>
class HierarchyMemo {
public:
    // Starts a pass: what earlier passes worked out reads as stale.
    void Begin(const World& world) {
        world_ = &world;
        if (++pass_ == 0) {  // the counter came round
            for (Slot& s : slots_) s.pass = 0;
            pass_ = 1;
        }
        if (slots_.size() < world.objectCount()) slots_.resize(world.objectCount());
    }
    const World& world() const { return *world_; }

    // The object's value: make(object, the parent's value or null at the top) the first time it is asked for
    // in this pass, after its parent's.
    template <class F>
    const T& Get(const GameObject& object, F&& make) {
        Slot& slot = slots_[world_->HierarchyOrder(object)];
        if (slot.pass != pass_) {
            const T* parent = object.parent() ? &Get(*object.parent(), make) : nullptr;
            slot.value = make(object, parent);
            slot.pass = pass_;
        }
        return slot.value;
    }

    // A value of the object's own, not its parent's: make(object) the first time it is asked for in this pass.
    template <class F>
    const T& GetOwn(const GameObject& object, F&& make) {
        Slot& slot = slots_[world_->HierarchyOrder(object)];
        if (slot.pass != pass_) {
            slot.value = make(object);
            slot.pass = pass_;
        }
        return slot.value;
    }

private:
    struct Slot {
        std::uint32_t pass = 0;  // the pass that worked the value out
        T value{};
    };
    const World* world_ = nullptr;
    std::uint32_t pass_ = 0;
    std::vector<Slot> slots_;  // by World::HierarchyOrder; no slot moves during a pass
};

}  // namespace platform

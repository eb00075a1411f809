// HierarchyMemo: a value per scene object worked out once in a pass over a scene that does not change during
// it (a frame's drawing, a ray cast), each object's from its parent's, instead of walking up to the root for
// every object asked about. Kept by the object's place in the hierarchy; the storage lasts from pass to pass.
//
// The memo checks the scene itself rather than trusting its callers: a place is only good for the numbering
// of the hierarchy it was read under, so when the tree changed since Begin (an object made, destroyed or
// moved, a scene loaded) every value worked out so far reads as stale and the pass starts over.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/CacheCheck.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace platform {

template <class T>
class HierarchyMemo {
public:
    // The name goes into the message of a checked build when a place falls outside the slots.
    explicit HierarchyMemo(const char* name) : name_(name) {}

    // Starts a pass: what earlier passes worked out reads as stale.
    void Begin(const World& world) {
        world_ = &world;
        Restart();
    }
    const World& world() const { return *world_; }

    // The object's value: make(object, the parent's value or null at the top) the first time it is asked for
    // in this pass, after its parent's. make must not change the scene.
    template <class F>
    const T& Get(const GameObject& object, F&& make) {
        Slot& slot = SlotOf(object);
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
        Slot& slot = SlotOf(object);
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

    void Restart() {
        numbering_ = world_->HierarchyNumbering();
        if (++pass_ == 0) {  // the counter came round
            for (Slot& s : slots_) s.pass = 0;
            pass_ = 1;
        }
        if (slots_.size() < world_->objectCount()) slots_.resize(world_->objectCount());
    }

    Slot& SlotOf(const GameObject& object) {
        const std::uint32_t place = world_->HierarchyOrder(object);
        if (world_->HierarchyNumbering() != numbering_) Restart();  // the tree changed during the pass
        if (place >= slots_.size()) {
            CacheSlotOutOfRange(name_, object, place, slots_.size());
            slots_.resize(place + 1);
        }
        return slots_[place];
    }

    const char* name_;
    const World* world_ = nullptr;
    std::uint64_t numbering_ = 0;  // the hierarchy's numbering the places of this pass belong to
    std::uint32_t pass_ = 0;
    std::vector<Slot> slots_;  // by World::HierarchyOrder
};

}  // namespace platform

// HierarchyCheck: the world's hierarchy numbering set against a fresh depth-first walk of the scene. The
// caches kept by place (HierarchyMemo) trust it, so every test that changes the tree can check it.
#pragma once
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace enginetest {

// An empty string when every object in the scene is numbered by its place in the walk (all of them below
// objectCount); else what is wrong, naming the first object out of place.
inline std::string HierarchyNumberingProblem(const platform::World& world) {
    std::vector<const platform::GameObject*> stack(world.roots().rbegin(), world.roots().rend());
    std::uint32_t place = 0;
    while (!stack.empty()) {
        const platform::GameObject* o = stack.back();
        stack.pop_back();
        const std::uint32_t numbered = world.HierarchyOrder(*o);
        if (numbered != place || numbered >= world.objectCount())
            return o->Path() + " is numbered " + std::to_string(numbered) + " at place " + std::to_string(place) + " of " +
                   std::to_string(world.objectCount()) + " objects";
        ++place;
        for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(*it);
    }
    return "";
}

}  // namespace enginetest

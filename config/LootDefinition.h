// LootDefinition: one pickup of the loot catalogue: its kind, its picture and the sign shown beside it.
#pragma once
#include "config/LootType.h"
#include "platform/render/Sprite.h"

namespace thwackery {

// A default-made record (None, no sprites) stands for "no pickup".
struct LootDefinition {
    LootType lootType = LootType::None;
    platform::Sprite sprite = nullptr;
    platform::Sprite spriteSign = nullptr;

    template <class V>
    void Reflect(V& v) {
        v("lootType", lootType);
        v("sprite", sprite);
        v("spriteSign", spriteSign);
    }
};

}  // namespace thwackery

// ComponentKind: the engine's component classes the frame walks or looks up often. Each class marks its
// instances with its kind bit (derived classes keep their bases' bits), so GetComponent of these types
// tests a bit instead of casting, and the world keeps a list of the enabled ones of each listed kind.
#pragma once
#include <cstdint>

namespace platform {

using ComponentKinds = std::uint16_t;

namespace kind {
// Kinds the world lists while enabled on an active object (see World::Enabled). At most one a class.
inline constexpr int kListed = 6;
inline constexpr ComponentKinds SpriteRenderer = 1u << 0;
inline constexpr ComponentKinds ParticleSystem = 1u << 1;
inline constexpr ComponentKinds Canvas = 1u << 2;
inline constexpr ComponentKinds Graphic = 1u << 3;
inline constexpr ComponentKinds BoxCollider = 1u << 4;
inline constexpr ComponentKinds Camera = 1u << 5;
// Kinds only looked up by bit.
inline constexpr ComponentKinds SortingGroup = 1u << 6;
inline constexpr ComponentKinds Image = 1u << 7;
inline constexpr ComponentKinds Text = 1u << 8;
inline constexpr ComponentKinds Button = 1u << 9;
inline constexpr ComponentKinds SpriteMask = 1u << 10;
inline constexpr ComponentKinds Animator = 1u << 11;
}  // namespace kind

}  // namespace platform

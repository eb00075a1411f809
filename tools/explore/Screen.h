// Screen: what the current screen offers a player: the buttons a tap at their centre would press (active,
// enabled, interactable, on the screen, and not covered there by another graphic), found from the scene.
#pragma once
#include <string>
#include <vector>

namespace platform {
class World;
}

namespace explore {

// The paths of the buttons shown, in hierarchy order (World::Find reads them back).
std::vector<std::string> ShownButtons(platform::World& world);
// The scene and its shown buttons, as one line: two screens with the same key offer the same taps.
std::string ScreenKey(platform::World& world);

}  // namespace explore

// SceneDump: the scene tree as JSON: object paths, active flags, world positions (UI: screen rectangles),
// each text's text, each image's and sprite renderer's sprite, enabled flag and fill. Deterministic.
#pragma once
#include <map>
#include <string>

namespace platform {
class World;
class SceneDump {
public:
    // Pretty JSON when indent >= 0, one line when indent < 0. Scene parameters, when given, are written too.
    static std::string Write(const World& world, int indent = 1, const std::map<std::string, std::string>* parameters = nullptr);
};
}  // namespace platform

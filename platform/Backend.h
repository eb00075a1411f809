// Backend: what a back end offers the app's frame loop. The desktop (SDL2 + GL ES 2) and headless back ends implement it.
#pragma once
#include "platform/core/DrawList.h"
#include "platform/core/Input.h"

namespace platform {

class Atlas;
class Font;

// Draws a frame's draw list. Textures come from the atlas pages and the font pages.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void Render(const DrawList& list, const Atlas& atlas, const Font& font) = 0;
};

}  // namespace platform

// WorldServices: what the engine's components draw and play through, set by the app or a test fixture: the
// atlas and font the renderer and texts read, the mixer audio sources play on. Any may be unset (a test
// without content or sound), and a reader checks.
#pragma once

namespace platform {

class Atlas;
class Font;
class Mixer;

class WorldServices {
public:
    const Atlas* atlas() const { return atlas_; }
    const Font* font() const { return font_; }
    Mixer* mixer() const { return mixer_; }
    void SetAtlas(const Atlas* atlas) { atlas_ = atlas; }
    void SetFont(const Font* font) { font_ = font; }
    void SetMixer(Mixer* mixer) { mixer_ = mixer; }

private:
    const Atlas* atlas_ = nullptr;
    const Font* font_ = nullptr;
    Mixer* mixer_ = nullptr;
};

}  // namespace platform

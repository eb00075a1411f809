// FontFuzz: libFuzzer target for the baked font (content/fonts/*.font) and the PNG glyph pages inside it
// (platform::Font::LoadBaked). Each input is written as the font file of a scratch folder. Besides the
// sanitizers' findings, it aborts when a load fails without saying why, when a failed load leaves a font
// behind, or when text laid out in an accepted font names a page it lacks or reads outside its pages.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/ScratchDir.h"
#include "platform/render/Font.h"

namespace {
// Every byte from space up, a line break, a tab and a few codepoints past Latin-1.
const std::string& Sample() {
    static const std::string text = [] {
        std::string s;
        for (int c = 32; c < 127; ++c) s += static_cast<char>(c);
        return s + "\n\t\u00e9\u00d7\u2026\u20ac\u2605 \xff";
    }();
    return text;
}

bool Unit(float t) { return !(t < 0.0f) && !(t > 1.0f); }  // NaN passes: the renderer clamps what it samples
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzzing::ScratchDir dir("thwackery-font-fuzz");
    const std::filesystem::path file = dir.Write("Fuzz.font", data, size);
    platform::Font font;
    if (const platform::Status loaded = font.LoadBaked(file); !loaded) {
        if (loaded.error().empty() || font.loaded() || !font.pages().empty()) std::abort();
        return 0;
    }
    for (const platform::Font::Page& page : font.pages())
        if (page.alpha.size() != static_cast<std::size_t>(page.width) * static_cast<std::size_t>(page.height)) std::abort();
    std::vector<platform::DrawQuad> quads;
    font.Layout(Sample(), 32.0f, {0, 0, 400, 300}, platform::HAlign::Center, platform::VAlign::Middle, {}, 200.0f, quads,
                nullptr);
    for (const platform::DrawQuad& q : quads) {
        if (q.index < 0 || q.index >= static_cast<int>(font.pages().size())) std::abort();
        for (const platform::DrawVertex& v : q.v)
            if (!Unit(v.u) || !Unit(v.v)) std::abort();
    }
    (void)font.FitSize(Sample(), 40.0f, {300, 100}, true, 8.0f);
    return 0;
}

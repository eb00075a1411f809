// thwackery_sprite_sizes: plays every scene headless at 1920 x 1080 (the bot on the lawn, random taps
// elsewhere) and records, for each sprite, the largest size it is drawn at, as a factor of its own size.
// Writes the table the art build reads to rasterise each sprite no larger than it is ever drawn.
//
//   thwackery_sprite_sizes --content DIR --out content/sprites/sizes.json [--frames N] [--uses FILE]
//
// --uses also writes which sprites each scene drew, the list to keep content/sprites/pages.json by.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameSession.h"
#include "platform/core/Context.h"
#include "platform/core/Debug.h"
#include "platform/core/Storage.h"
#include "tools/ScenePlay.h"

namespace {

using platform::DrawQuad;
using platform::SpriteInfo;

struct Options {
    std::string content, out, uses;
    int frames = 3000;  // per starting point
};

// Which sprite a quad shows: the one whose page rectangle holds the centre of the quad's texture area.
const SpriteInfo* SpriteOf(const std::vector<const SpriteInfo*>& sprites, const DrawQuad& q) {
    const float u = (q.v[0].u + q.v[2].u) * 0.5f, v = (q.v[0].v + q.v[2].v) * 0.5f;
    for (const SpriteInfo* s : sprites) {
        if (s->page != q.index) continue;
        const float x = u * static_cast<float>(s->pageW), y = v * static_cast<float>(s->pageH);
        if (x >= static_cast<float>(s->x) && x <= static_cast<float>(s->x + s->texW) && y >= static_cast<float>(s->y) &&
            y <= static_cast<float>(s->y + s->texH))
            return s;
    }
    return nullptr;
}

// Screen pixels per pixel of the sprite's own size, the larger of the two axes.
float DrawnFactor(const SpriteInfo& s, const DrawQuad& q) {
    const float screenW = std::hypot(q.v[1].x - q.v[0].x, q.v[1].y - q.v[0].y);
    const float screenH = std::hypot(q.v[3].x - q.v[0].x, q.v[3].y - q.v[0].y);
    const float texelsW = std::fabs(q.v[1].u - q.v[0].u) * static_cast<float>(s.pageW);
    const float texelsH = std::fabs(q.v[3].v - q.v[0].v) * static_cast<float>(s.pageH);
    float factor = 0;
    if (texelsW > 0.5f) factor = std::max(factor, screenW / (texelsW / s.texelsPerPixel));
    if (texelsH > 0.5f) factor = std::max(factor, screenH / (texelsH / s.texelsPerPixel));
    return factor;
}

int Run(const Options& o) {
    // A fresh data folder: stored progress would change which screens the taps reach.
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "thwackery_sprite_sizes";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    platform::Storage::SetDataDir(data);
    thwackery::GameSession session(o.content);
    session.Open();
    std::vector<const SpriteInfo*> sprites;
    for (const std::string& id : session.content.atlas().ids()) sprites.push_back(session.content.atlas().Find(id));
    std::map<std::string, float> largest;
    std::map<std::string, std::set<std::string>> used;  // scene -> sprites it drew

    tools::PlayEveryScene(session, o.frames, "thwackery_sprite_sizes", nullptr, [&] {
        for (const DrawQuad& q : session.world.drawList().quads) {
            if (q.texture != platform::TextureKind::Atlas) continue;
            if (const SpriteInfo* s = SpriteOf(sprites, q)) {
                float& best = largest[s->id];
                best = std::max(best, DrawnFactor(*s, q));
                used[session.world.scenes().activeName()].insert(s->id);
            }
        }
    });

    std::ofstream out(o.out, std::ios::trunc);
    out << "{\"drawn\": {";
    bool first = true;
    for (const auto& [id, factor] : largest) {
        const int twentieths = static_cast<int>(std::ceil(factor * 20.0f - 1e-3f));  // rounded up to 0.05
        out << (first ? "\n  " : ",\n  ") << nlohmann::json(id).dump() << ": " << twentieths / 20 << "."
            << (twentieths % 20) * 5 / 10 << (twentieths % 20) * 5 % 10;
        first = false;
    }
    out << "\n}}\n";
    if (!out.flush()) {
        std::cerr << "thwackery_sprite_sizes: cannot write " << o.out << "\n";
        return 1;
    }
    if (!o.uses.empty()) {
        std::ofstream usesOut(o.uses, std::ios::trunc);
        for (const auto& [scene, ids] : used) {
            usesOut << scene << ":";
            for (const std::string& id : ids) usesOut << " " << id;
            usesOut << "\n";
        }
    }
    std::filesystem::remove_all(data);
    std::cout << "thwackery_sprite_sizes: " << largest.size() << " of " << sprites.size() << " sprites seen, table in "
              << o.out << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    platform::Context context;  // everything process-wide lives in it until the program ends
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--content") o.content = value;
        else if (flag == "--out") o.out = value;
        else if (flag == "--frames") {
            char* end = nullptr;
            o.frames = static_cast<int>(std::strtol(value.c_str(), &end, 10));
            if (*end != '\0' || o.frames <= 0) {
                std::cerr << "thwackery_sprite_sizes: --frames expects a positive number, got " << value << "\n";
                return 2;
            }
        }
        else if (flag == "--uses") o.uses = value;
        else {
            std::cerr << "thwackery_sprite_sizes: unknown flag " << flag << "\n";
            return 2;
        }
    }
    if (o.content.empty() || o.out.empty()) {
        std::cerr << "usage: thwackery_sprite_sizes --content DIR --out FILE [--frames N]\n";
        return 2;
    }
    platform::Debug::AddSink([](platform::LogLevel, const std::string&) {});
    try {
        return Run(o);
    } catch (const std::exception& e) {
        std::cerr << "thwackery_sprite_sizes: " << e.what() << "\n";
        return 1;
    }
}

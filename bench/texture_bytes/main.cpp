// thwackery_texture_bytes: plays every scene headless (tools/ScenePlay.h) and counts, frame by frame, the atlas
// pages the renderer would keep as textures (the same TextureResidency the GL back end runs) and their bytes in
// each texel set: today's pages (RGBA8, opaque pages RGB 5:6:5), ETC2 and the built ASTC set (each page in the
// block its file holds, 6x6 or 8x8; a page without one counts as its PNG would go up). Prints each scene's peak as
//   scene<TAB>fallback bytes<TAB>ETC2 bytes<TAB>ASTC bytes<TAB>pages
// one line a scene, in scene name order.
//
//   thwackery_texture_bytes --content DIR [--frames N]
#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "platform/core/Context.h"
#include "platform/core/Debug.h"
#include "platform/core/Storage.h"
#include "platform/gl/TextureBytes.h"
#include "platform/gl/TextureResidency.h"
#include "platform/render/AstcFile.h"
#include "tools/ScenePlay.h"

namespace {

using platform::PageBytes;
using platform::PageTexels;

struct PageCost {
    std::size_t fallback = 0, etc2 = 0, astc = 0;
};

// A page's bytes in each set. Opaque pages (no alpha channel, no transparent palette entry) go up as RGB 5:6:5
// or ETC2 RGB; the others need an alpha-capable format.
PageCost CostOf(const platform::AtlasPage& page) {
    int w = 0, h = 0, channels = 0;
    if (!stbi_info(page.file.string().c_str(), &w, &h, &channels))
        throw std::runtime_error("atlas page " + page.file.string() + ": cannot read its header");
    const bool opaque = channels == 1 || channels == 3;
    const std::size_t fallback = PageBytes(opaque ? PageTexels::Rgb565 : PageTexels::Rgba8, page.width, page.height);
    std::vector<uint8_t> blocks;
    int side = 0;
    std::size_t astc = fallback;
    const platform::Status read = platform::ReadAstcPage(platform::AstcFileOf(page.file), page.width, page.height, blocks, &side);
    if (!read) throw std::runtime_error(read.error());
    if (!blocks.empty()) astc = PageBytes(side == 8 ? PageTexels::Astc8x8 : PageTexels::Astc6x6, page.width, page.height);
    return {fallback, PageBytes(opaque ? PageTexels::Etc2Rgb : PageTexels::Etc2Rgba, page.width, page.height), astc};
}

struct ScenePeak {
    PageCost bytes;
    std::string pages;  // the pages resident at the fallback set's peak
};

int Run(const std::string& content, int frames) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "thwackery_texture_bytes";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    platform::Storage::SetDataDir(data);
    thwackery::GameSession session(content);
    session.Open();
    const auto& pages = session.content.atlas().pages();
    std::vector<PageCost> costs;
    for (const auto& page : pages) costs.push_back(CostOf(page));

    platform::TextureResidency residency;
    std::map<std::string, ScenePeak> peaks;
    tools::PlayEveryScene(session, frames, "thwackery_texture_bytes", nullptr, [&] {
        const platform::DrawList& list = session.world.drawList();
        residency.BeginFrame(pages.size(), list.scene);
        for (const platform::DrawQuad& q : list.quads)
            if (q.texture == platform::TextureKind::Atlas && q.index >= 0)
                residency.Drawn(static_cast<std::size_t>(q.index));
        residency.EndFrame();
        PageCost now;
        std::string names;
        for (std::size_t p = 0; p < pages.size(); ++p) {
            if (!residency.resident(p)) continue;
            now.fallback += costs[p].fallback;
            now.etc2 += costs[p].etc2;
            now.astc += costs[p].astc;
            names += (names.empty() ? "" : " ") + pages[p].file.filename().string();
        }
        ScenePeak& peak = peaks[list.scene];
        if (now.fallback > peak.bytes.fallback) peak.pages = names;
        peak.bytes.fallback = std::max(peak.bytes.fallback, now.fallback);
        peak.bytes.etc2 = std::max(peak.bytes.etc2, now.etc2);
        peak.bytes.astc = std::max(peak.bytes.astc, now.astc);
    });
    for (const auto& [scene, peak] : peaks)
        std::cout << scene << "\t" << peak.bytes.fallback << "\t" << peak.bytes.etc2 << "\t" << peak.bytes.astc << "\t"
                  << peak.pages << "\n";
    std::filesystem::remove_all(data);
    return peaks.empty() ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    platform::Context context;
    std::string content;
    int frames = 3000;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--content") {
            content = value;
        } else if (flag == "--frames") {
            char* end = nullptr;
            frames = static_cast<int>(std::strtol(value.c_str(), &end, 10));
            if (*end != '\0' || frames <= 0) {
                std::cerr << "thwackery_texture_bytes: --frames expects a positive number, got " << value << "\n";
                return 2;
            }
        } else {
            std::cerr << "thwackery_texture_bytes: unknown flag " << flag << "\n";
            return 2;
        }
    }
    if (content.empty()) {
        std::cerr << "usage: thwackery_texture_bytes --content DIR [--frames N]\n";
        return 2;
    }
    platform::Debug::AddSink([](platform::LogLevel, const std::string&) {});
    try {
        return Run(content, frames);
    } catch (const std::exception& e) {
        std::cerr << "thwackery_texture_bytes: " << e.what() << "\n";
        return 1;
    }
}

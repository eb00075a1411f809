// thwackery_frame_instructions: the frames bench/table.sh counts the instructions of under callgrind, and the
// floor they are set against.
//
//   thwackery_frame_instructions game [HOLES] [FRAMES]   the game's frames, bot playing (HOLES 0: the largest
//                                                        shipped level as it is; else a synthetic lawn)
//   thwackery_frame_instructions plain [HOLES] [FRAMES]  the floor: a plain loop doing the same updates and
//                                                        quads as one of the game's frames there
//   thwackery_frame_instructions hash SCENE [LEVEL] [FRAMES]
//                                                        a digest of every frame's draw list, bot playing,
//                                                        to check that a change keeps what is drawn
//
// Only thwackery_measured_game_frame and thwackery_measured_plain_frame are to be counted:
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect=thwackery_measured_game_frame ...
// The program prints the number of frames it measured on standard output.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchGame.h"
#include "platform/core/DrawList.h"

namespace {

// The floor: one object per component on an active object of the game's scene, each updated by an indirect
// call that moves it and runs its timer; then one quad per quad of the game's draw list, placed from its
// object's position through a camera mapping, its texture coordinates kept from the start.
struct PlainObject {
    float x = 0, y = 0, vx = 1, vy = 0.5f, timer = 0;
    void (*update)(PlainObject&, float dt) = nullptr;
};
void Move(PlainObject& o, float dt) {
    o.timer += dt;
    if (o.timer > 1) o.timer -= 1;
    o.x += o.vx * dt;
    o.y += o.vy * dt;
}
struct PlainQuad {
    std::size_t object;
    float w, h;
    platform::DrawQuad look;  // page, texture coordinates and colour
};
struct Plain {
    std::vector<PlainObject> objects;
    std::vector<PlainQuad> quads;
    platform::DrawList out;
    float scale = 100, ox = 960, oy = 540;
};

std::size_t CountComponents(const platform::GameObject& o) {
    if (!o.activeSelf()) return 0;
    std::size_t n = o.components().size();
    for (const platform::GameObject* child : o.children()) n += CountComponents(*child);
    return n;
}

Plain PlainLike(const platform::World& world) {
    Plain p;
    std::size_t components = 0;
    for (const platform::GameObject* r : world.roots()) components += CountComponents(*r);
    p.objects.resize(components);
    for (std::size_t i = 0; i < components; ++i) {
        p.objects[i].update = Move;
        p.objects[i].x = static_cast<float>(i % 40);
        p.objects[i].y = static_cast<float>(i / 40);
    }
    for (std::size_t i = 0; i < world.drawList().quads.size(); ++i) {
        const platform::DrawQuad& q = world.drawList().quads[i];
        p.quads.push_back({components ? i % components : 0, q.v[1].x - q.v[0].x, q.v[2].y - q.v[1].y, q});
    }
    p.out.quads.reserve(p.quads.size());
    return p;
}

}  // namespace

extern "C" __attribute__((noinline)) void thwackery_measured_game_frame(benchgame::Game& g, double dt) {
    g.GameFrame(dt);
}

extern "C" __attribute__((noinline)) void thwackery_measured_plain_frame(Plain& p, float dt) {
    for (PlainObject& o : p.objects) o.update(o, dt);
    p.out.reset(1920, 1080);
    for (const PlainQuad& q : p.quads) {
        const PlainObject& o = p.objects[q.object];
        const float x0 = o.x * p.scale + p.ox, y0 = o.y * p.scale + p.oy, x1 = x0 + q.w, y1 = y0 + q.h;
        platform::DrawQuad d = q.look;
        d.v[0].x = x0, d.v[0].y = y0;
        d.v[1].x = x1, d.v[1].y = y0;
        d.v[2].x = x1, d.v[2].y = y1;
        d.v[3].x = x0, d.v[3].y = y1;
        p.out.quads.push_back(d);
    }
}

namespace {

// FNV-1a over the bytes that reach the screen: everything but the emitting component.
void Digest(std::uint64_t& h, const void* bytes, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
}
std::uint64_t DrawListDigest(const platform::DrawList& list) {
    std::uint64_t h = 14695981039346656037ull;
    Digest(h, &list.screenW, sizeof list.screenW);
    Digest(h, &list.screenH, sizeof list.screenH);
    Digest(h, &list.clear, sizeof list.clear);
    for (const platform::DrawQuad& q : list.quads) {
        Digest(h, &q.texture, sizeof q.texture);
        Digest(h, &q.index, sizeof q.index);
        Digest(h, q.v, sizeof q.v);
        Digest(h, &q.color, sizeof q.color);
        Digest(h, &q.outline, sizeof q.outline);
    }
    return h;
}

int Hash(const std::string& scene, int level, int frames) {
    // A data folder of its own, fresh each run: what an earlier run saved would change the frames.
    std::string dir = (std::filesystem::temp_directory_path() / "thwackery-hash-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        std::perror("thwackery_frame_instructions: mkdtemp");
        return 1;
    }
    struct Remove {
        std::string dir;
        ~Remove() {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    } remove{dir};
    thwackery::GameSession session{THWACKERY_CONTENT_DIR};  // holds the context the data folder is set in
    platform::Storage::SetDataDir(dir);
    session.Open();
    thwackery::Bot bot{0.7f, 5};
    platform::HeadlessBackend backend;
    platform::RawInput raw;
    thwackery::SceneManagerWithParameters::SetParam("rewardKey", "noReward");
    thwackery::SceneManagerWithParameters::SetParam("level", std::to_string(level));
    platform::Random::Seed(5);
    session.world.scenes().LoadNow(scene);
    std::uint64_t all = 14695981039346656037ull;
    for (int f = 1; f <= frames; ++f) {
        double dt = 0;
        backend.NextFrame(raw, dt);
        bot.AddTo(raw, session.world, dt);
        platform::RunFrame(session.world, raw, dt);
        backend.OutputAudio(session.mixer, dt);
        const std::uint64_t h = DrawListDigest(session.world.drawList());
        Digest(all, &h, sizeof h);
        if (f % 500 == 0) std::printf("frame %d %s %zu quads %016llx\n", f, session.world.scenes().activeName().c_str(),
                                      session.world.drawList().quads.size(), static_cast<unsigned long long>(all));
    }
    std::printf("all %016llx\n", static_cast<unsigned long long>(all));
    return 0;
}

int Usage() {
    std::fprintf(stderr, "usage: thwackery_frame_instructions game|plain [HOLES] [FRAMES]\n"
                         "       thwackery_frame_instructions hash SCENE [LEVEL] [FRAMES]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string mode = argv[1];
    if (mode == "hash") {
        if (argc < 3) return Usage();
        return Hash(argv[2], argc > 3 ? std::atoi(argv[3]) : 1, argc > 4 ? std::atoi(argv[4]) : 4000);
    }
    if (mode != "game" && mode != "plain") return Usage();
    const int holes = argc > 2 ? std::atoi(argv[2]) : 0;
    const int frames = argc > 3 ? std::atoi(argv[3]) : 200;
    benchgame::Game game(holes);
    int measured = 0;
    std::size_t quads = 0;  // in the last frame measured
    if (mode == "game") {
        for (; measured < frames && !game.Ended(); ++measured) {
            double dt = 0;
            game.backend.NextFrame(game.raw, dt);
            game.bot.AddTo(game.raw, game.session.world, dt);
            thwackery_measured_game_frame(game, dt);
        }
        quads = game.session.world.drawList().quads.size();
    } else {
        Plain plain = PlainLike(game.session.world);
        for (; measured < frames; ++measured) thwackery_measured_plain_frame(plain, 1.0f / 60.0f);
        volatile float sink = plain.out.quads.empty() ? 0 : plain.out.quads.back().v[2].x;
        (void)sink;
        quads = plain.out.quads.size();
    }
    std::printf("%d frames, %d holes, level %d, %zu quads in the last\n", measured, game.holes, game.level, quads);
    return 0;
}

// thwackery_levels: writes the level list (content/settings/LevelSettings.json), the tutorial balloons
// (content/settings/TutorialsObject.json) and the level table (docs/levels.md) from the plan below, using the
// game's own formulas and the mole and difficulty assets already in content/settings.
//
//   cmake --build build --target thwackery_levels
//   build/thwackery_levels .        (the repository root; the default)
//
// It refuses to write anything when a level breaks a layout rule or its one-star target is out of reach.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "config/DifficultyObject.h"
#include "config/GameSettings.h"
#include "config/LevelSettings.h"
#include "config/MolesSettings.h"
#include "config/TutorialsObject.h"
#include "platform/core/Context.h"
#include "tools/levels/LevelEstimate.h"
#include "tools/levels/SettingsJson.h"

namespace {

using thwackery::DifficultyObject;
using thwackery::LevelDefinition;
using thwackery::LevelObjectPosition;
using thwackery::LevelObjectType;
using thwackery::LevelSettings;
using thwackery::MoleType;
using thwackery::MoleTypeDefinition;
using thwackery::MolesSettings;
using platform::Vec2;

// The lawn as the camera shows it, in world units: hole centres keep the hole, its POW and its risen mole inside
// the play area of content/settings/PlayArea.json (below the HUD, inside the screen; `--check-content` checks it),
// and the front row stays clear of the dynamite button in the bottom-right corner.
constexpr float kHoleMinX = -3.15f, kHoleMaxX = 3.15f, kHoleMinY = -1.75f, kHoleMaxY = 0.05f;
constexpr float kFrontRowY = -1.2f, kFrontRowMaxX = 2.25f;  // holes below kFrontRowY stay within +-kFrontRowMaxX
constexpr float kLawnMinX = -3.5f, kLawnMaxX = 3.5f, kLawnMinY = -2.12f, kLawnMaxY = 0.85f;  // grass, under the HUD
constexpr float kHoleSpacingX = 1.5f, kHoleSpacingY = 0.9f;
// A grass tuft (0.6 x 0.4 above its foot) stays clear of the hole, its rim (0.38 below centre) and the space
// its mole rises into (0.95 above centre).
constexpr float kGrassClearX = 0.95f, kGrassClearBelow = 0.8f, kGrassClearAbove = 1.25f;

// Rows: three rows fill the play area from top to bottom; two rows and one row sit a little in from its edges.
constexpr float kTop = 0.05f, kMiddle = -0.85f, kBottom = -1.75f;
constexpr float kUpper = -0.15f, kLower = -1.45f, kSingle = -0.75f;

// Hole layouts by name, listed top row first so that the front rows are drawn over the back rows.
const std::map<std::string, std::vector<Vec2>>& Layouts() {
    static const std::map<std::string, std::vector<Vec2>> layouts = {
        {"3-row", {{-2.2f, kSingle}, {0.0f, kSingle}, {2.2f, kSingle}}},
        {"3-valley", {{-1.6f, kUpper}, {1.6f, kUpper}, {0.0f, kLower}}},
        {"3-peak", {{0.0f, kUpper}, {-1.9f, kLower}, {1.9f, kLower}}},
        {"4-square", {{-1.6f, kUpper}, {1.6f, kUpper}, {-1.6f, kLower}, {1.6f, kLower}}},
        {"4-diamond", {{0.0f, kTop}, {-2.2f, kMiddle}, {2.2f, kMiddle}, {0.0f, kBottom}}},
        {"4-row", {{-2.7f, kSingle}, {-0.9f, kSingle}, {0.9f, kSingle}, {2.7f, kSingle}}},
        {"5-roof", {{-2.2f, kUpper}, {0.0f, kUpper}, {2.2f, kUpper}, {-1.1f, kLower}, {1.1f, kLower}}},
        {"5-dice", {{-2.2f, kTop}, {2.2f, kTop}, {0.0f, kMiddle}, {-2.2f, kBottom}, {2.2f, kBottom}}},
        {"5-bowl", {{-1.1f, kUpper}, {1.1f, kUpper}, {-2.2f, kLower}, {0.0f, kLower}, {2.2f, kLower}}},
        {"6-rows", {{-2.2f, kUpper}, {0.0f, kUpper}, {2.2f, kUpper}, {-2.2f, kLower}, {0.0f, kLower}, {2.2f, kLower}}},
        {"6-hexagon",
         {{-1.1f, kTop}, {1.1f, kTop}, {-2.2f, kMiddle}, {2.2f, kMiddle}, {-1.1f, kBottom}, {1.1f, kBottom}}},
        {"6-wide",
         {{-2.7f, kUpper}, {-0.9f, kUpper}, {0.9f, kUpper}, {2.7f, kUpper}, {-1.1f, kLower}, {1.1f, kLower}}},
        {"7-arrow",
         {{-2.2f, kTop}, {0.0f, kTop}, {2.2f, kTop}, {-1.1f, kMiddle}, {1.1f, kMiddle}, {-2.2f, kBottom},
          {2.2f, kBottom}}},
        {"7-hexagon",
         {{-1.1f, kTop}, {1.1f, kTop}, {-2.2f, kMiddle}, {0.0f, kMiddle}, {2.2f, kMiddle}, {-1.1f, kBottom},
          {1.1f, kBottom}}},
        {"7-wide",
         {{-2.7f, kUpper}, {-0.9f, kUpper}, {0.9f, kUpper}, {2.7f, kUpper}, {-1.8f, kLower}, {0.0f, kLower},
          {1.8f, kLower}}},
        {"8-hourglass",
         {{-2.2f, kTop}, {0.0f, kTop}, {2.2f, kTop}, {-1.1f, kMiddle}, {1.1f, kMiddle}, {-2.2f, kBottom},
          {0.0f, kBottom}, {2.2f, kBottom}}},
        {"8-wide",
         {{-2.7f, kUpper}, {-0.9f, kUpper}, {0.9f, kUpper}, {2.7f, kUpper}, {-2.25f, kLower}, {-0.75f, kLower},
          {0.75f, kLower}, {2.25f, kLower}}},
        {"8-pyramid",
         {{-1.1f, kTop}, {1.1f, kTop}, {-2.2f, kMiddle}, {0.0f, kMiddle}, {2.2f, kMiddle}, {-2.2f, kBottom},
          {0.0f, kBottom}, {2.2f, kBottom}}},
        {"9-grid",
         {{-2.2f, kTop}, {0.0f, kTop}, {2.2f, kTop}, {-2.2f, kMiddle}, {0.0f, kMiddle}, {2.2f, kMiddle},
          {-2.2f, kBottom}, {0.0f, kBottom}, {2.2f, kBottom}}},
        {"9-fan",
         {{-2.2f, kTop}, {0.0f, kTop}, {2.2f, kTop}, {-1.1f, kMiddle}, {1.1f, kMiddle}, {-2.25f, kBottom},
          {-0.75f, kBottom}, {0.75f, kBottom}, {2.25f, kBottom}}},
        // 4-2-3, evenly spread: the middle pair sits in the outer gaps of the top row, the front three under the
        // top row's middle gap and outer holes.
        {"9-crown",
         {{-2.7f, kTop}, {-0.9f, kTop}, {0.9f, kTop}, {2.7f, kTop}, {-1.8f, kMiddle}, {1.8f, kMiddle},
          {-2.2f, kBottom}, {0.0f, kBottom}, {2.2f, kBottom}}},
    };
    return layouts;
}

// Places where a grass tuft may go: the lawn's edges and the gaps between holes, all below the HUD.
const std::vector<Vec2>& GrassSpots() {
    static const std::vector<Vec2> spots = {
        {-3.35f, 0.5f},  {3.35f, 0.5f},   {0.0f, 0.7f},    {-3.35f, -2.05f}, {3.35f, -0.55f}, {-1.1f, 0.75f},
        {1.1f, 0.75f},   {-3.4f, -0.7f},  {-1.1f, -2.1f},  {1.1f, -2.1f},   {0.0f, -2.1f},   {-1.0f, -0.5f},
        {1.0f, -0.5f},   {0.0f, -0.45f},  {-2.0f, 0.75f},  {2.0f, 0.75f},   {-3.4f, -1.5f},  {3.45f, 0.0f},
        {-3.45f, -0.05f}, {-2.1f, -2.1f},  {2.1f, -2.1f},   {-1.65f, 0.72f}, {1.65f, 0.72f},
    };
    return spots;
}

struct Plan {
    int32_t level;
    std::string difficulty;  // asset name
    std::string layout;
    int32_t countdown;  // seconds
    float stay;         // seconds
    std::vector<std::pair<MoleType, float>> mix;
    int32_t grass;  // number of tufts
};

using M = MoleType;

// The levels. A new kind of mole comes every three levels: Dumb (1), Quaterback (4), Revezaz (7),
// Prussian (10), Thief (13), Rocker (16); after that the mixes shuffle all six.
const std::vector<Plan>& Plans() {
    static const std::vector<Plan> plans = {
        {1, "DifficultyEasy", "3-row", 20, 1.60f, {{M::Dumb, 100}}, 3},
        {2, "DifficultyEasy", "3-valley", 20, 1.55f, {{M::Dumb, 100}}, 3},
        {3, "DifficultyEasy", "3-peak", 23, 1.50f, {{M::Dumb, 100}}, 4},
        {4, "DifficultyEasy", "3-row", 23, 1.50f, {{M::Dumb, 75}, {M::Quaterback, 25}}, 3},
        {5, "DifficultyEasy", "4-square", 23, 1.45f, {{M::Dumb, 70}, {M::Quaterback, 30}}, 4},
        {6, "DifficultyEasy", "4-diamond", 26, 1.45f, {{M::Dumb, 65}, {M::Quaterback, 35}}, 4},
        {7, "DifficultyEasy", "4-square", 26, 1.40f, {{M::Dumb, 60}, {M::Quaterback, 20}, {M::Revezaz, 20}}, 3},
        {8, "DifficultyEasy", "4-row", 26, 1.40f, {{M::Dumb, 55}, {M::Quaterback, 25}, {M::Revezaz, 20}}, 4},
        {9, "DifficultyEasy", "5-roof", 26, 1.35f, {{M::Dumb, 50}, {M::Quaterback, 25}, {M::Revezaz, 25}}, 4},
        {10, "DifficultyEasy", "5-bowl", 23, 1.35f,
         {{M::Dumb, 50}, {M::Quaterback, 20}, {M::Revezaz, 20}, {M::Prussian, 10}}, 3},
        {11, "DifficultyEasy", "5-dice", 26, 1.30f,
         {{M::Dumb, 45}, {M::Quaterback, 20}, {M::Revezaz, 25}, {M::Prussian, 10}}, 4},
        {12, "DifficultyEasy", "5-roof", 26, 1.30f,
         {{M::Dumb, 40}, {M::Quaterback, 25}, {M::Revezaz, 25}, {M::Prussian, 10}}, 5},
        {13, "DifficultyNormal", "5-bowl", 31, 1.25f,
         {{M::Dumb, 40}, {M::Quaterback, 20}, {M::Revezaz, 15}, {M::Prussian, 10}, {M::Thief, 15}}, 4},
        {14, "DifficultyNormal", "5-dice", 35, 1.25f,
         {{M::Dumb, 35}, {M::Quaterback, 20}, {M::Revezaz, 15}, {M::Prussian, 10}, {M::Thief, 20}}, 4},
        {15, "DifficultyNormal", "6-rows", 35, 1.20f,
         {{M::Dumb, 35}, {M::Quaterback, 20}, {M::Revezaz, 15}, {M::Prussian, 10}, {M::Thief, 20}}, 4},
        {16, "DifficultyNormal", "6-hexagon", 35, 1.20f,
         {{M::Dumb, 30}, {M::Quaterback, 15}, {M::Revezaz, 15}, {M::Prussian, 10}, {M::Thief, 15}, {M::Rocker, 15}},
         4},
        {17, "DifficultyNormal", "6-wide", 39, 1.15f,
         {{M::Dumb, 25}, {M::Quaterback, 15}, {M::Revezaz, 15}, {M::Prussian, 10}, {M::Thief, 15}, {M::Rocker, 20}},
         4},
        {18, "DifficultyNormal", "6-rows", 39, 1.15f,
         {{M::Rocker, 25}, {M::Dumb, 20}, {M::Quaterback, 15}, {M::Revezaz, 15}, {M::Thief, 15}, {M::Prussian, 10}},
         5},
        {19, "DifficultyNormal", "7-arrow", 39, 1.10f,
         {{M::Dumb, 20}, {M::Quaterback, 20}, {M::Revezaz, 15}, {M::Prussian, 10}, {M::Thief, 15}, {M::Rocker, 20}},
         4},
        {20, "DifficultyNormal", "7-hexagon", 43, 1.10f,
         {{M::Quaterback, 25}, {M::Revezaz, 15}, {M::Prussian, 10}, {M::Thief, 25}, {M::Rocker, 25}}, 4},
        {21, "DifficultyNormal", "7-wide", 43, 1.05f,
         {{M::Dumb, 20}, {M::Quaterback, 15}, {M::Revezaz, 20}, {M::Prussian, 15}, {M::Thief, 15}, {M::Rocker, 15}},
         4},
        {22, "DifficultyNormal", "7-arrow", 43, 1.05f,
         {{M::Thief, 25}, {M::Dumb, 15}, {M::Quaterback, 20}, {M::Revezaz, 10}, {M::Prussian, 10}, {M::Rocker, 20}},
         5},
        {23, "DifficultyNormal", "7-hexagon", 47, 1.00f,
         {{M::Dumb, 20}, {M::Quaterback, 20}, {M::Revezaz, 15}, {M::Prussian, 15}, {M::Thief, 15}, {M::Rocker, 15}},
         4},
        {24, "DifficultyNormal", "8-hourglass", 47, 1.00f,
         {{M::Dumb, 15}, {M::Quaterback, 25}, {M::Revezaz, 15}, {M::Prussian, 10}, {M::Thief, 15}, {M::Rocker, 20}},
         4},
        {25, "DifficultyHard", "8-wide", 44, 1.00f,
         {{M::Dumb, 20}, {M::Quaterback, 20}, {M::Revezaz, 15}, {M::Prussian, 15}, {M::Thief, 15}, {M::Rocker, 15}},
         4},
        {26, "DifficultyHard", "8-pyramid", 44, 0.95f,
         {{M::Quaterback, 20}, {M::Dumb, 15}, {M::Revezaz, 15}, {M::Prussian, 15}, {M::Thief, 20}, {M::Rocker, 15}},
         4},
        {27, "DifficultyHard", "8-hourglass", 49, 0.95f,
         {{M::Dumb, 15}, {M::Quaterback, 15}, {M::Revezaz, 20}, {M::Prussian, 15}, {M::Thief, 15}, {M::Rocker, 20}},
         5},
        {28, "DifficultyHard", "8-wide", 49, 0.95f,
         {{M::Rocker, 25}, {M::Thief, 20}, {M::Prussian, 15}, {M::Quaterback, 20}, {M::Revezaz, 20}}, 4},
        {29, "DifficultyHard", "8-pyramid", 49, 0.90f,
         {{M::Dumb, 15}, {M::Quaterback, 20}, {M::Revezaz, 15}, {M::Prussian, 15}, {M::Thief, 20}, {M::Rocker, 15}},
         4},
        {30, "DifficultyHard", "8-hourglass", 54, 0.90f,
         {{M::Dumb, 10}, {M::Quaterback, 20}, {M::Revezaz, 15}, {M::Prussian, 20}, {M::Thief, 20}, {M::Rocker, 15}},
         4},
        {31, "DifficultyHard", "9-grid", 54, 0.90f,
         {{M::Dumb, 15}, {M::Quaterback, 20}, {M::Revezaz, 15}, {M::Prussian, 15}, {M::Thief, 20}, {M::Rocker, 15}},
         4},
        {32, "DifficultyHard", "9-fan", 54, 0.85f,
         {{M::Thief, 25}, {M::Quaterback, 20}, {M::Rocker, 20}, {M::Prussian, 15}, {M::Revezaz, 10}, {M::Dumb, 10}},
         4},
        {33, "DifficultyHard", "9-crown", 59, 0.85f,
         {{M::Dumb, 10}, {M::Quaterback, 20}, {M::Revezaz, 15}, {M::Prussian, 20}, {M::Thief, 20}, {M::Rocker, 15}},
         4},
        {34, "DifficultyHard", "9-grid", 59, 0.85f,
         {{M::Dumb, 10}, {M::Quaterback, 25}, {M::Revezaz, 15}, {M::Prussian, 15}, {M::Thief, 20}, {M::Rocker, 15}},
         5},
        {35, "DifficultyHard", "9-fan", 59, 0.80f,
         {{M::Dumb, 10}, {M::Quaterback, 20}, {M::Revezaz, 15}, {M::Prussian, 20}, {M::Thief, 20}, {M::Rocker, 15}},
         4},
        {36, "DifficultyHard", "9-crown", 60, 0.80f,
         {{M::Dumb, 10}, {M::Quaterback, 20}, {M::Revezaz, 15}, {M::Prussian, 20}, {M::Thief, 20}, {M::Rocker, 15}},
         5},
    };
    return plans;
}

bool GrassFits(Vec2 spot, const std::vector<Vec2>& holes, const std::vector<Vec2>& grass) {
    for (Vec2 h : holes) {
        const float dy = spot.y - h.y;
        if (std::fabs(spot.x - h.x) < kGrassClearX && dy > -kGrassClearBelow && dy < kGrassClearAbove) return false;
    }
    for (Vec2 g : grass)
        if (std::fabs(spot.x - g.x) < 0.8f && std::fabs(spot.y - g.y) < 0.5f) return false;
    return true;
}

// Grass first (it is drawn under the holes anyway), then the holes from the back row to the front row.
std::vector<LevelObjectPosition> BuildLayout(const Plan& plan) {
    const std::vector<Vec2>& holes = Layouts().at(plan.layout);
    const std::vector<Vec2>& spots = GrassSpots();
    std::vector<Vec2> grass;
    const size_t start = static_cast<size_t>(plan.level * 5) % spots.size();
    for (size_t i = 0; i < spots.size() && grass.size() < static_cast<size_t>(plan.grass); ++i) {
        const Vec2 spot = spots[(start + i) % spots.size()];
        if (GrassFits(spot, holes, grass)) grass.push_back(spot);
    }
    std::vector<LevelObjectPosition> layout;
    for (size_t i = 0; i < grass.size(); ++i) {
        const int kind = static_cast<int>((static_cast<size_t>(plan.level) + i) % 3);
        layout.push_back({grass[i], static_cast<LevelObjectType>(static_cast<int>(LevelObjectType::Grass1) + kind)});
    }
    for (Vec2 h : holes) layout.push_back({h, LevelObjectType::HoleAndMole});
    return layout;
}

// The layout rules; returns the broken ones.
std::vector<std::string> CheckLayout(const LevelDefinition& level) {
    std::vector<std::string> problems;
    const auto holes = level.holes();
    for (size_t i = 0; i < holes.size(); ++i) {
        const Vec2 a = holes[i].position;
        if (a.x < kHoleMinX || a.x > kHoleMaxX || a.y < kHoleMinY || a.y > kHoleMaxY)
            problems.push_back("hole " + std::to_string(i) + " off the lawn");
        if (a.y < kFrontRowY && std::fabs(a.x) > kFrontRowMaxX)
            problems.push_back("hole " + std::to_string(i) + " under the dynamite button");
        for (size_t j = i + 1; j < holes.size(); ++j) {
            const Vec2 b = holes[j].position;
            if (std::fabs(a.x - b.x) < kHoleSpacingX - 1e-4f && std::fabs(a.y - b.y) < kHoleSpacingY - 1e-4f)
                problems.push_back("holes " + std::to_string(i) + " and " + std::to_string(j) + " too close");
        }
    }
    std::vector<Vec2> holeSpots;
    for (const LevelObjectPosition& h : holes) holeSpots.push_back(h.position);
    for (const LevelObjectPosition& entry : level.levelObjectPositions) {
        if (entry.type == LevelObjectType::HoleAndMole) continue;
        const Vec2 g = entry.position;
        if (g.x < kLawnMinX || g.x > kLawnMaxX || g.y < kLawnMinY || g.y > kLawnMaxY)
            problems.push_back("grass off the lawn");
        if (!GrassFits(g, holeSpots, {})) problems.push_back("grass over a hole");
    }
    return problems;
}

struct Simulated {
    double moles = 0;     // moles that come up with at least half a second of the countdown left
    double scorable = 0;  // of them, the ones that score when punched
};

// Runs the appearance schedule of every hole many times: a first delay of 1 or 2 s, then per mole the stay
// time (0.8 s for a feint) and a whole-second pause in [minSpawnRate, maxSpawnRate).
Simulated Simulate(const LevelDefinition& level, const MolesSettings& moles) {
    uint64_t state = 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(level.level);
    auto next = [&state]() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    auto range = [&next](int lo, int hi) { return hi <= lo ? lo : lo + static_cast<int>(next() % static_cast<uint64_t>(hi - lo)); };
    auto unit = [&next]() { return static_cast<float>(next() >> 40) / static_cast<float>(1ull << 24); };
    const DifficultyObject& d = *level.difficulty;
    const double stay = thwackery::level_estimate::StaySeconds(level);
    const int runs = 2000;
    Simulated total;
    for (int run = 0; run < runs; ++run) {
        for (size_t hole = 0; hole < level.holes().size(); ++hole) {
            double t = range(1, 3);
            while (t + 0.5 < level.countdownStart) {
                const MoleTypeDefinition& kind = LevelDefinition::Choose(level.molesDefinitions, unit());
                const bool feint = moles.Find(kind.moleType).canFeint && range(0, 100) <= d.feintProbability;
                total.moles += 1;
                if (kind.moleType != MoleType::Prussian) total.scorable += 1;
                t += (feint ? 0.8 : stay) + range(d.minSpawnRate, d.maxSpawnRate);
            }
        }
    }
    total.moles /= runs;
    total.scorable /= runs;
    return total;
}

std::string KindName(MoleType type) { return std::string(platform::EnumName(type)); }

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string Fixed(double x, int digits) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", digits, x);
    return text;
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    if (!out) throw std::runtime_error("cannot write " + path.string());
    out << text;
}

}  // namespace

int main(int argc, char** argv) {
    platform::Context context;  // everything process-wide lives in it until the program ends
    try {
        const std::filesystem::path root = argc > 1 ? argv[1] : ".";
        thwackery::settings_json::AssetFolder folder(root / "content" / "settings");
        const MolesSettings& moles = folder.Load<MolesSettings>("MolesSettings");
        const auto& game = folder.Load<thwackery::GameSettings>("GameSettings");

        LevelSettings settings;
        thwackery::TutorialsObject tutorials;
        std::vector<MoleType> introduced;
        bool ok = true;
        for (const Plan& plan : Plans()) {
            LevelDefinition level;
            level.level = plan.level;
            level.countdownStart = plan.countdown;
            level.stayOutsideTime = plan.stay;
            level.difficulty = &folder.Load<DifficultyObject>(plan.difficulty);
            for (const auto& [type, chance] : plan.mix) level.molesDefinitions.push_back({type, chance});
            level.levelObjectPositions = BuildLayout(plan);
            for (const std::string& problem : CheckLayout(level)) {
                std::cerr << "level " << plan.level << ": " << problem << "\n";
                ok = false;
            }
            if (static_cast<int32_t>(level.holes().size() + static_cast<size_t>(plan.grass)) !=
                static_cast<int32_t>(level.levelObjectPositions.size()))
                std::cerr << "level " << plan.level << ": only "
                          << level.levelObjectPositions.size() - level.holes().size() << " grass tufts fit\n";
            if (level.GetTargetScore3() <= 0 ||
                thwackery::level_estimate::OneStarShare(level) > thwackery::level_estimate::kMaxOneStarShare) {
                std::cerr << "level " << plan.level << ": one-star target " << level.GetTargetScore()
                          << " is out of reach (share " << thwackery::level_estimate::OneStarShare(level) << ")\n";
                ok = false;
            }
            for (const auto& [type, chance] : plan.mix) {
                (void)chance;
                if (std::find(introduced.begin(), introduced.end(), type) != introduced.end()) continue;
                introduced.push_back(type);
                const std::string id = "tutorial/balloon_" + Lower(KindName(type));
                tutorials.tutorials.push_back({plan.level, folder.SpriteById(id)});
            }
            settings.levels.push_back(std::move(level));
        }
        if (!ok) return 1;

        auto nameOf = [&folder](const void* asset) { return folder.NameOf(asset); };
        thwackery::settings_json::Writer writer(nameOf);
        WriteFile(root / "content" / "settings" / "LevelSettings.json", thwackery::settings_json::Format(writer.Write(settings)) + "\n");
        WriteFile(root / "content" / "settings" / "TutorialsObject.json", thwackery::settings_json::Format(writer.Write(tutorials)) + "\n");

        std::ostringstream md;
        md << "# Levels\n\n"
              "Generated by `tools/levels` (see the header of `tools/levels/main.cpp`), together with "
              "`content/settings/LevelSettings.json` and `TutorialsObject.json`, from the level plan in the "
              "generator and the assets `MolesSettings`, `GameSettings` and the three difficulties. The targets "
              "and punch budgets are computed by the game's own `LevelDefinition`. Do not edit the table or the "
              "two files by hand: change the plan and run the generator again.\n\n";
        md << "## How a level is balanced\n\n"
              "- Targets: T3 = ((countdown - maxSpawnRate) / maxSpawnRate) x holes, integer division; "
              "T1 = T3 / 2 wins the level; T2 = floor(T1 x 1.5).\n"
              "- Punches: the budget is what it takes to kill T3 moles of the mix, each kind in proportion to its "
              "chance (a Quaterback counts twice). Reaching T1 needs about half of it, which leaves room for misses "
              "and for a few Prussians punched by mistake.\n"
              "- Moles: M = holes x countdown / (stay + average pause + 1.5) is a cautious count of the moles that "
              "come up (the 1.5 s stands for the first delay, the rise and the player's reaction). "
              "A level is only accepted when T1 is at most "
           << Fixed(thwackery::level_estimate::kMaxOneStarShare * 100, 0)
           << "% of the scorable part of M (everything but Prussians) and T3 is above 0. "
              "The column \"sim.\" is the mean number of moles of a simulated run of the holes' schedule "
              "(first delay 1-2 s, then stay or 0.8 s for a feint, then a whole-second pause), which is what a "
              "player really sees: the one-star target asks for well under half of them.\n"
              "- Kinds: a new kind of mole comes every three levels, each with its tutorial balloon: "
              "Dumb (1), Quaterback (4), Revezaz (7), Prussian (10), Thief (13), Rocker (16). "
              "Stay times fall from 1.6 s to 0.8 s; holes grow from 3 to 9.\n"
              "- Lawn: every hole, with its POW and its mole at its highest, lies inside the play area of "
              "`content/settings/PlayArea.json` (below the HUD, inside the screen at 16:9), which "
              "`thwackery --check-content` checks; rows sit at three heights (two or one on the smaller lawns), "
              "the front row clear of the dynamite button, and grass tufts stay out of the holes and under the HUD.\n\n";
        md << "## Difficulties\n\n| Asset | spawn pause (s) | max (divisor) | feint | Revezaz good / bad |\n"
              "|---|---|---|---|---|\n";
        for (const char* name : {"DifficultyEasy", "DifficultyNormal", "DifficultyHard"}) {
            const DifficultyObject& d = folder.Load<DifficultyObject>(name);
            md << "| " << name << " | " << d.minSpawnRate << " to " << d.maxSpawnRate - 1 << " | " << d.maxSpawnRate
               << " | " << d.feintProbability + 1 << "% | " << d.revezazRewardProbability + 1 << "% / "
               << d.revezazPunishmentProbability << "% |\n";
        }
        // Moles that come up during one combo window, and where the two power-ups come within reach.
        auto molesPerWindow = [&game](const LevelDefinition& level) {
            return static_cast<double>(level.holes().size()) * game.comboTime /
                   (thwackery::level_estimate::StaySeconds(level) +
                    thwackery::level_estimate::AveragePause(*level.difficulty));
        };
        std::vector<int32_t> gloveLevels, dynamiteLevels;
        for (const LevelDefinition& level : settings.levels) {
            if (molesPerWindow(level) > game.goldenGloveCombo + 1) gloveLevels.push_back(level.level);
            if (molesPerWindow(level) > game.dynamiteCombo + 1) dynamiteLevels.push_back(level.level);
        }
        auto describe = [&settings](const std::vector<int32_t>& levels) {
            if (levels.empty()) return std::string("no level");
            std::string text = std::to_string(levels.size()) + " of " + std::to_string(settings.levels.size()) +
                               " levels, from level " + std::to_string(levels.front());
            return text;
        };
        md << "\n## Combos\n\n"
              "GameSettings: comboTime " << game.comboTime << " s, goldenGloveCombo " << game.goldenGloveCombo
           << ", dynamiteCombo " << game.dynamiteCombo << ", showAdEveryXLevels " << game.showAdEveryXLevels
           << " (an interstitial after every third level).\n\n"
              "A combo window opens with a scoring hit, which is not counted, and lasts comboTime seconds from that "
              "hit. The golden glove needs goldenGloveCombo more scoring hits inside one window, so "
           << game.goldenGloveCombo + 1 << " moles hit within " << game.comboTime
           << " s. Its grant sets the counter back to 0, and while it is on the counter is no longer reset at "
              "goldenGloveCombo, so the dynamite needs dynamiteCombo counted hits in one later window while the "
              "glove is on: "
           << game.dynamiteCombo + 1 << " moles hit within " << game.comboTime
           << " s. The glove lasts half the level's countdown, which leaves room for several such windows.\n\n"
              "The column \"moles/window\" of the table is holes x comboTime / (stay + average pause), the moles "
              "that come up during one window. The golden glove is within reach where it is above "
           << game.goldenGloveCombo + 1 << ": " << describe(gloveLevels)
           << " (on the smaller lawns before that a player must catch the moles that are already up when the "
              "window opens). The dynamite is within reach where it is above "
           << game.dynamiteCombo + 1 << ": " << describe(dynamiteLevels)
           << ". Longer windows or lower thresholds would hand out the glove on the first levels, where it "
              "doubles a score that is meant to be earned; higher ones would keep the dynamite out of the Normal "
              "levels altogether.\n\n";
        md << "## Table\n\n"
              "| Level | Difficulty | Holes | Countdown (s) | Stay (s) | T1 | T2 | T3 | Punches | M | T1 / scorable M "
              "| sim. | moles/window | Kinds (chance %) |\n"
              "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
        for (const LevelDefinition& level : settings.levels) {
            const Simulated sim = Simulate(level, moles);
            const DifficultyObject& d = *level.difficulty;
            const double window = static_cast<double>(level.holes().size()) * game.comboTime /
                                  (thwackery::level_estimate::StaySeconds(level) + thwackery::level_estimate::AveragePause(d));
            std::string kinds;
            for (const MoleTypeDefinition& m : level.molesDefinitions) {
                if (!kinds.empty()) kinds += ", ";
                kinds += KindName(m.moleType) + " " + Fixed(m.chance, 0);
            }
            md << "| " << level.level << " | " << platform::EnumName(d.type) << " | " << level.holes().size() << " | "
               << level.countdownStart << " | " << Fixed(level.stayOutsideTime, 2) << " | " << level.GetTargetScore()
               << " | " << level.GetTargetScore2() << " | " << level.GetTargetScore3() << " | "
               << level.GetInitialPunches(moles) << " | " << Fixed(thwackery::level_estimate::EstimatedMoles(level), 1)
               << " | " << Fixed(thwackery::level_estimate::OneStarShare(level), 2) << " | " << Fixed(sim.moles, 1)
               << " | " << Fixed(window, 1) << " | " << kinds << " |\n";
        }
        md << "\n## Tutorials\n\n";
        for (const thwackery::Tutorial& t : tutorials.tutorials)
            md << "- level " << t.level << ": `" << t.balloon->id << "`\n";
        std::filesystem::create_directories(root / "docs");
        WriteFile(root / "docs" / "levels.md", md.str());
        std::cout << "wrote " << settings.levels.size() << " levels and " << tutorials.tutorials.size()
                  << " tutorials\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "levelgen: " << e.what() << "\n";
        return 2;
    }
}
